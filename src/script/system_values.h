#pragma once
#include <cstdint>

namespace vellum {

struct EngineState;

// System values (S n) whose assignment does more than store a number.
constexpr int kSavePermissionValue = 0;  // S000: assigning it refreshes the menus
constexpr int kAutoSpeedValue = 26;      // S026 is AutoSpeed itself
constexpr int kStoryControlsValue = 28;  // S028: assigning it refreshes the menus

// Element access to the one array that holds V (0...999), S (2000...2999) and
// G (3000...3009). Every script read and write goes through these, so that
// the system values that are engine state stay one value: element 2026 is
// RunState::AutoSpeed. Elements outside the array read 0 and ignore writes.
std::int32_t ReadValueElement(const EngineState& state, int element);
void StoreValueElement(EngineState& state, int element, std::int32_t value);

// S n, with the side effects of an assignment (n outside 0...999: nothing).
std::int32_t ReadSystemValue(const EngineState& state, int n);
void StoreSystemValue(EngineState& state, int n, std::int32_t value);

}  // namespace vellum
