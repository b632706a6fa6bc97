/*
 * Both commands only log their arguments at debug level, prefixed with the command name; the
 * engine state is left untouched.
 */
#include "save/save_commands.h"

#include <string>

#include "core/engine_state.h"
#include "core/log.h"

namespace vellum {

void CommandLoad(EngineState&, std::string_view args) {
    logDebug(std::string("load: not built yet: ") + std::string(args));
}

void CommandSave(EngineState&, std::string_view args) {
    logDebug(std::string("save: not built yet: ") + std::string(args));
}

}  // namespace vellum
