#pragma once
#include <string_view>

namespace vellum {

struct EngineState;

// What the script engine asks of the stage layers and their presentation.

// `gra`: background, character or colour fill, with an optional transition kind.
void CommandGra(EngineState& state, std::string_view args);
// `grb`: as `gra`, prepared without showing.
void CommandGrb(EngineState& state, std::string_view args);
// `clrb`: clear the character layer.
void CommandClrb(EngineState& state, std::string_view args);
// `spr` and `char`: up to five character names and a transition kind.
void CommandSpr(EngineState& state, std::string_view args);
// `ptset`: draw a piece of the parts sheet.
void CommandPtset(EngineState& state, std::string_view args);
// `partsload`: load the parts sheets.
void CommandPartsload(EngineState& state, std::string_view args);
// `bg`: set the background layer.
void CommandBg(EngineState& state, std::string_view args);
// `fix`: take the picture on the screen as the stage.
void CommandFix(EngineState& state, std::string_view args);
// `direct`: draw a picture straight to the screen and wait.
void CommandDirect(EngineState& state, std::string_view args);
// `ovr`: the overlay layer.
void CommandOvr(EngineState& state, std::string_view args);
// `sprmv`: character positions and movement ("INIT" resets them).
void CommandSprmv(EngineState& state, std::string_view args);
// `wipeset`: load the wipe pattern picture.
void CommandWipeset(EngineState& state, std::string_view args);
// The clrb inline tag: clear as `clrb`, then run a screen transition.
void InlineTagClrb(EngineState& state, std::string_view args);
// RebuildBackBuffer, for the layout switch of `mode`.
void ScriptRebuildBackBuffer(EngineState& state);
// ShowStage with a transition kind, for `mode` and `fadein`.
void ScriptShowStage(EngineState& state, int transitionKind);

}  // namespace vellum
