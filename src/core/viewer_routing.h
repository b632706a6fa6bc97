#pragma once
#include <cstdint>
#include <string_view>

namespace vellum {

struct EngineState;

// Where the engine meets the picture and scene viewer: its lists at start-up,
// RunMode 6's row of the run-mode table, the pointer, and the end of a scene
// replay from the script or the menus.

// Start-up: the picture list and the scene list from the "view" file.
void LoadViewerLists(EngineState& state);

// The `viewer` command: opens the view (nothing opens for a view the file lacks).
void OpenViewer(EngineState& state, std::string_view name);

// RunMode 6's idle pass and button presses, and the pointer over the view.
bool ViewerIdle(EngineState& state, std::uint64_t passStartMs);
void ViewerMouseDown(EngineState& state, bool left);
void ViewerPointerMoved(EngineState& state, int x, int y);

// `exit`, `vend` and `end` at depth 0: while a scene of the viewer replays,
// it ends and the viewer comes back. False when no such replay runs.
bool EndSceneReplayByScript(EngineState& state);
// The menus' "回想終了" during such a replay: the voice and the looping
// effect stop too. False when no such replay runs.
bool EndSceneReplayByMenu(EngineState& state);

}  // namespace vellum
