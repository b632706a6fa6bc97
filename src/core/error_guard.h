#pragma once
#include <exception>
#include <string_view>

namespace vellum {

struct EngineState;

// What a window system does with an exception that escapes a handler: the
// run goes on. It is logged with what was running (the kind of step, the
// script and its line), shown in a message box captioned "Error!" with the
// reason, and the engine carries on with the next idle pass; the player's
// data is written at the orderly end as always.
void ReportEscapedException(EngineState& state, std::string_view step, std::exception_ptr escaped);

// False when an exception escaped the step (and was reported).
template <class Step>
bool RunGuarded(EngineState& state, std::string_view stepName, Step&& step) {
    try {
        step();
        return true;
    } catch (...) {
        ReportEscapedException(state, stepName, std::current_exception());
        return false;
    }
}

}  // namespace vellum
