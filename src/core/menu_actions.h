#pragma once
#include <string_view>

#include "menus/menu_items.h"

namespace vellum {

struct EngineState;

// The menus as the core drives them: what each item does, the pop-up menus
// opening, the enabling kept up to date, and the actions that wait for the
// next idle pass, so that none of them runs inside a running effect.

// Recomputes which items are enabled from the run state.
void RefreshMenus(EngineState& state);

// The `menu` input line: the first enabled, visible item with this caption
// (UTF-8) is chosen; none is logged and ignored.
void ChooseMenuByCaption(EngineState& state, std::string_view caption);

// The player chose the item numbered `id` in the window's menus: it runs at
// the next idle pass when it may be chosen now.
void ChooseMenuItem(EngineState& state, int id);

// Hands the menus to the window when they changed since it last had them.
void PublishMenus(EngineState& state);

// The idle pass: runs what was chosen or answered since the last one (the
// configuration screen's requests first), then shows the menus as they are now.
void RunPendingActions(EngineState& state);

}  // namespace vellum
