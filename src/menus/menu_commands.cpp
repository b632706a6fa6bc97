/*
 * Both commands only write a debug log line, and config adds its arguments to it; neither reads or
 * changes the engine state.
 */
#include "menus/menu_commands.h"

#include <string>

#include "core/engine_state.h"
#include "core/log.h"

namespace vellum {

void ShowNameEntry(EngineState&) {
    logDebug("setname: not built yet");
}

void CommandConfig(EngineState&, std::string_view args) {
    logDebug(std::string("config: not built yet: ") + std::string(args));
}

}  // namespace vellum
