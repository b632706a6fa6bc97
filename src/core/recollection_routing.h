#pragma once
#include <cstdint>

namespace vellum {

struct EngineState;

// Where the engine meets the recollection screen (RunMode 8) and the scenes
// it replays (ReplayContext 2).

// Once, when the engine is built: loaded scripts unlock their scenes.
void InstallRecollectionScreen(EngineState& state);
// Start-up: the scene list.
void LoadRecollectionData(EngineState& state);
// `kaisou`.
void OpenRecollectionScreen(EngineState& state);

// RunMode 8's row of the run-mode table.
bool RecollectionIdle(EngineState& state, std::uint64_t passStartMs);
void RecollectionTimer(EngineState& state);
void RecollectionMouseDown(EngineState& state, bool left);
void RecollectionMouseUp(EngineState& state, bool left);
void RecollectionPointerMoved(EngineState& state, int x, int y);

// `exit`, `vend` and `end` at depth 0: in a recollection scene the next
// scene follows (or the screen); true when it was one.
bool EndRecollectionScene(EngineState& state);
// "次シーンへ" (nextScene) and "回想終了" while a recollection scene runs.
void RecollectionMenuItem(EngineState& state, bool nextScene);

}  // namespace vellum
