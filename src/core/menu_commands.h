#pragma once
#include <string_view>

#include "menus/menu_items.h"

namespace vellum {

struct EngineState;

// The menus as the core drives them: what each item does, the pop-up menus
// opening, the enabling kept up to date, and the actions that wait for the
// next idle pass, so that none of them runs inside a running effect.

// Saving is allowed: the script permits it (S000 at most 0, S028 not 0) and
// no screen of the engine's own covers the story. The keys also need play.
bool SavingAllowed(const EngineState& state);

// Recomputes which items are enabled from the run state.
void RefreshMenus(EngineState& state);

// The right-button pop-up opens at the pointer, with its play items enabled.
void OpenPopupMenu(EngineState& state);

// The player chose an item; it runs at the next idle pass.
void QueueMenuItem(EngineState& state, MenuItemId id);
// The `menu` input line: the first enabled, visible item with this caption
// (UTF-8) is chosen; none is logged and ignored.
void ChooseMenuByCaption(EngineState& state, std::string_view caption);

// The player chose the item numbered `id` in the window's menus: it runs at
// the next idle pass when it may be chosen now.
void ChooseMenuItem(EngineState& state, int id);

// Hands the menus to the window when they changed since it last had them.
void PublishMenus(EngineState& state);

// The idle pass: runs what was chosen or answered since the last one.
void RunPendingActions(EngineState& state);

}  // namespace vellum
