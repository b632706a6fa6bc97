/*
 * Receives the stage-layer commands and hooks of the script engine. Each handler here only writes
 * one debug log line naming the command, followed by the argument text where it takes one, and
 * leaves the engine state unchanged.
 */
#include "graphics/stage_commands.h"

#include <string>

#include "core/engine_state.h"
#include "core/log.h"

namespace vellum {

void CommandGra(EngineState&, std::string_view args) {
    // The argument text is appended after the command name exactly as received, with no parsing.
    logDebug(std::string("gra: not built yet: ") + std::string(args));
}

void CommandGrb(EngineState&, std::string_view args) {
    logDebug(std::string("grb: not built yet: ") + std::string(args));
}

void CommandClrb(EngineState&, std::string_view args) {
    logDebug(std::string("clrb: not built yet: ") + std::string(args));
}

void CommandSpr(EngineState&, std::string_view args) {
    logDebug(std::string("spr: not built yet: ") + std::string(args));
}

void CommandPtset(EngineState&, std::string_view args) {
    logDebug(std::string("ptset: not built yet: ") + std::string(args));
}

void CommandPartsload(EngineState&, std::string_view args) {
    logDebug(std::string("partsload: not built yet: ") + std::string(args));
}

void CommandBg(EngineState&, std::string_view args) {
    logDebug(std::string("bg: not built yet: ") + std::string(args));
}

void CommandFix(EngineState&, std::string_view args) {
    logDebug(std::string("fix: not built yet: ") + std::string(args));
}

void CommandDirect(EngineState&, std::string_view args) {
    logDebug(std::string("direct: not built yet: ") + std::string(args));
}

void CommandOvr(EngineState&, std::string_view args) {
    logDebug(std::string("ovr: not built yet: ") + std::string(args));
}

void CommandSprmv(EngineState&, std::string_view args) {
    logDebug(std::string("sprmv: not built yet: ") + std::string(args));
}

void CommandWipeset(EngineState&, std::string_view args) {
    logDebug(std::string("wipeset: not built yet: ") + std::string(args));
}

void InlineTagClrb(EngineState&, std::string_view args) {
    logDebug(std::string("[clrb]: not built yet: ") + std::string(args));
}

// The two script hooks log only their name: neither the state nor the transition kind appears in
// the message.
void ScriptRebuildBackBuffer(EngineState&) {
    logDebug("RebuildBackBuffer: not built yet");
}

void ScriptShowStage(EngineState&, int) {
    logDebug("ShowStage: not built yet");
}

}  // namespace vellum
