#include "script/system_values.h"

#include "core/engine_state.h"
#include "core/menus.h"

namespace vellum {

std::int32_t ReadValueElement(const EngineState& state, int element) {
    if (element < 0 || element >= kValueElementCount) return 0;
    if (element == kSystemBase + kAutoSpeedValue) return state.run.AutoSpeed;
    return state.vars.values[std::size_t(element)];
}

void StoreValueElement(EngineState& state, int element, std::int32_t value) {
    if (element < 0 || element >= kValueElementCount) return;
    state.vars.values[std::size_t(element)] = value;
    switch (element - kSystemBase) {
        case kAutoSpeedValue:
            state.run.AutoSpeed = value;
            break;
        case kSavePermissionValue:
        case kStoryControlsValue:
            RefreshMenus(state);
            break;
        default:
            break;
    }
}

std::int32_t ReadSystemValue(const EngineState& state, int n) {
    if (n < 0 || n >= kValueCount) return 0;
    return ReadValueElement(state, kSystemBase + n);
}

void StoreSystemValue(EngineState& state, int n, std::int32_t value) {
    if (n < 0 || n >= kValueCount) return;
    StoreValueElement(state, kSystemBase + n, value);
}

}  // namespace vellum
