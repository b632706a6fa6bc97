#pragma once
#include <cstdint>

namespace vellum {

struct EngineState;

// Where the player's input meets the selection tree (InteractionKind 6 in
// play) and the map screen (RunMode 4), and the map's row of the run-mode table.

// Once, when the engine is built: the date panel's painter.
void InstallMapScreens(EngineState& state);
// Start-up: the trees, the map's places, icons and first date picture.
void LoadMapScreenData(EngineState& state);

// A click in play while the tree is open: the left button (once the click
// debounce has run out) and the right button both decide. True when the
// tree took the click.
bool SelectionTreeTakesClick(EngineState& state, bool left);
// The decision on the open tree.
void SelectionTreeDecide(EngineState& state);
// The pointer moved: the map screen or the open tree follows it.
void MapScreensPointerMoved(EngineState& state, int x, int y);

// RunMode 4's idle pass and button presses.
bool MapIdle(EngineState& state, std::uint64_t passStartMs);
void MapMouseDown(EngineState& state, bool left);

}  // namespace vellum
