#pragma once

namespace vellum {

struct EngineState;

// Enables and disables the menu items and bar buttons for the current state.
void RefreshMenus(EngineState& state);
// The right-button pop-up menu at a stage position, and closing it.
void OpenPopupMenu(EngineState& state, int x, int y);
void ClosePopupMenu(EngineState& state);

}  // namespace vellum
