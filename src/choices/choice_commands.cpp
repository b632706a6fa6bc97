/*
 * Receives the script's select, clickmap, switch, seltree, map and chgprm commands. Each of the
 * six only writes its name to the debug log, with its arguments where it has text ones, and leaves
 * the engine state untouched.
 */
#include "choices/choice_commands.h"

#include <string>

#include "core/engine_state.h"
#include "core/log.h"

namespace vellum {

void CommandSelect(EngineState&, std::string_view args) {
    logDebug(std::string("select: not built yet: ") + std::string(args));
}

void CommandClickmap(EngineState&, std::string_view args) {
    logDebug(std::string("clickmap: not built yet: ") + std::string(args));
}

void CommandSwitch(EngineState&, std::string_view args) {
    logDebug(std::string("switch: not built yet: ") + std::string(args));
}

// seltree gets a level number rather than text, so only the command name is logged.
void CommandSeltree(EngineState&, int) {
    logDebug("seltree: not built yet");
}

void CommandMap(EngineState&, std::string_view args) {
    logDebug(std::string("map: not built yet: ") + std::string(args));
}

void CommandChgprm(EngineState&, std::string_view args) {
    logDebug(std::string("chgprm: not built yet: ") + std::string(args));
}

}  // namespace vellum
