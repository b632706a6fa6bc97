#pragma once
#include <string_view>

namespace vellum {

struct EngineState;

// What the script engine asks of the viewer, recollection and staff roll.

// `viewer`: open the CG/scene viewer.
void CommandViewer(EngineState& state, std::string_view args);
// `roll`: run a staff roll.
void CommandRoll(EngineState& state, std::string_view args);
// `sroll`: scrolling staff roll.
void CommandSroll(EngineState& state, std::string_view args);
// `kaisou`: open the recollection screen.
void CommandKaisou(EngineState& state, std::string_view args);
// `cgfull`: mark every CG of the CG list as seen.
void CommandCgfull(EngineState& state, std::string_view args);
// `end`, `exit`, `vend` in a scene replay of the viewer.
void EndSceneReplay(EngineState& state);
// `end`, `exit`, `vend` in a recollection replay.
void NextRecollectionScene(EngineState& state);

}  // namespace vellum
