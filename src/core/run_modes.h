#pragma once
#include <cstdint>

namespace vellum {

struct EngineState;

// What one run mode does with the idle pass, the timer tick and the player's
// input. The frame loop and the input routing look the mode up here, so a new
// screen is one row; a missing handler means the mode ignores that event.
struct RunModeRoute {
    int mode = 0;
    // One idle pass; true when it already slept (auto mode paces the script).
    bool (*idle)(EngineState&, std::uint64_t passStartMs) = nullptr;
    void (*timer)(EngineState&) = nullptr;
    void (*mouseDown)(EngineState&, bool leftButton) = nullptr;
    void (*mouseUp)(EngineState&, bool leftButton) = nullptr;
    void (*wheel)(EngineState&, int delta) = nullptr;
    void (*keyDown)(EngineState&, int key) = nullptr;
};

// The route of `runMode`; a mode without a row gets an empty route.
const RunModeRoute& RouteOf(int runMode);

}  // namespace vellum
