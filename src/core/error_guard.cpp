/*
 * Reports an exception that escaped an engine step. It turns the exception into a reason, logs the
 * reason with the running script's name and line, and shows it in a message box. A failure while
 * showing the box is only logged, so it does not escape the report.
 */
#include "core/error_guard.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>

#include "base/game_text.h"
#include "base/log.h"
#include "core/engine_state.h"
#include "platform/message_box.h"

namespace vellum {
namespace {

constexpr const char* kErrorCaption = "Error!";

// Rethrowing is the only portable way to look inside an exception_ptr; the catch-all covers thrown
// values not derived from std::exception.
std::string Reason(std::exception_ptr escaped) {
    try {
        std::rethrow_exception(escaped);
    } catch (const std::bad_alloc&) {
        return "out of memory";
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "an unknown error";
    }
}

// "script main, line 12", counted from the start of the line being run.
std::string RunningScript(const EngineState& state) {
    const ScriptBuffer& script = state.script;
    const std::string name = GameTextToUtf8(state.platform, NameView(script.currentName));
    if (name.empty()) return "no script";
    const auto end = script.main.begin() + std::clamp(script.lineStart, 0, script.length);
    const auto line = 1 + std::count(script.main.begin(), end, std::uint8_t('\n'));
    return "script " + name + ", line " + std::to_string(line);
}

}  // namespace

void ReportEscapedException(EngineState& state, std::string_view step, std::exception_ptr escaped) {
    const std::string reason = Reason(escaped);
    LogError("an error escaped the " + std::string(step) + " (" + RunningScript(state) + "): " + reason);
    try {
        state.platform.messageBox->Ask(reason, kErrorCaption, MessageButtons::Ok, {});
    } catch (...) {
        LogError("the error could not be shown");
    }
}

}  // namespace vellum
