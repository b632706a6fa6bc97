/*
 * Script command handlers for the viewer, the two staff rolls, the recollection screen and the CG
 * list, plus two replay end hooks. Each one only writes a debug log line naming itself, with the
 * command's arguments where it takes them, and leaves the engine state untouched.
 */
#include "extras/extras_commands.h"

#include <string>

#include "core/engine_state.h"
#include "core/log.h"

namespace vellum {

void CommandViewer(EngineState&, std::string_view args) {
    logDebug(std::string("viewer: not built yet: ") + std::string(args));
}

void CommandRoll(EngineState&, std::string_view args) {
    logDebug(std::string("roll: not built yet: ") + std::string(args));
}

void CommandSroll(EngineState&, std::string_view args) {
    logDebug(std::string("sroll: not built yet: ") + std::string(args));
}

void CommandKaisou(EngineState&, std::string_view args) {
    logDebug(std::string("kaisou: not built yet: ") + std::string(args));
}

void CommandCgfull(EngineState&, std::string_view args) {
    logDebug(std::string("cgfull: not built yet: ") + std::string(args));
}

void EndSceneReplay(EngineState&) {
    logDebug("end scene replay: not built yet");
}

void NextRecollectionScene(EngineState&) {
    logDebug("next recollection scene: not built yet");
}

}  // namespace vellum
