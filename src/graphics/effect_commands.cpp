/*
 * Each entry point here takes one of the script engine's effect or animation commands and only
 * writes a debug log line; the `special` ones log just the command, the rest add their raw
 * argument text, and none reads or changes the engine state.
 */
#include "graphics/effect_commands.h"

#include <string>

#include "core/engine_state.h"
#include "core/log.h"

namespace vellum {

void CommandSpecialEffect(EngineState&, char) {
    logDebug("special: not built yet");
}

void DrawCompletionRate(EngineState&, int) {
    logDebug("special 6: not built yet");
}

void CommandShake(EngineState&, std::string_view args) {
    logDebug(std::string("shake: not built yet: ") + std::string(args));
}

void CommandScroll(EngineState&, std::string_view args) {
    logDebug(std::string("scroll: not built yet: ") + std::string(args));
}

void CommandEffect(EngineState&, std::string_view args) {
    logDebug(std::string("effect: not built yet: ") + std::string(args));
}

void CommandBgAnim(EngineState&, std::string_view args) {
    logDebug(std::string("bg_anim: not built yet: ") + std::string(args));
}

// `anim` and `animq` log the same line, since the enlarged flag is not read.
void CommandAnim(EngineState&, std::string_view args, bool) {
    logDebug(std::string("anim: not built yet: ") + std::string(args));
}

void CommandObj(EngineState&, std::string_view args) {
    logDebug(std::string("obj_: not built yet: ") + std::string(args));
}

void CommandManpu(EngineState&, std::string_view args) {
    logDebug(std::string("manpu: not built yet: ") + std::string(args));
}

// Taking EngineState makes this an overload separate from the GraphicsContext `CommandEfxanim` in
// effect_animation.cpp, which plays the frames.
void CommandEfxanim(EngineState&, std::string_view args) {
    logDebug(std::string("efxanim: not built yet: ") + std::string(args));
}

}  // namespace vellum
