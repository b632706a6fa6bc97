#pragma once
#include "menus/menu_items.h"

namespace vellum {

struct EngineState;

// The play modes the player switches (skip, auto, the hidden text window),
// the right-button action, and the screens the story opens at the player's
// word (backlog, page review, panic picture).

// The play settings that input works with (the right button, the wheel,
// Ctrl and Shift, clicks over voices, typed text), taken from the store
// again after the settings changed.
void ApplyInputSettings(EngineState& state);

// Saving is allowed: the script permits it (S000 at most 0, S028 not 0) and
// no screen of the engine's own covers the story. The keys also need play.
bool SavingAllowed(const EngineState& state);
// The player chose a menu item (or a key or button that stands for one); it
// runs at the next idle pass, never inside an effect.
void QueueMenuItem(EngineState& state, MenuItemId id);
// The right-button pop-up opens at the pointer, with its play items enabled.
void OpenPopupMenu(EngineState& state);

void StartSkip(EngineState& state);
void StopSkip(EngineState& state);
void StartAuto(EngineState& state);
// Space: auto mode on at the remembered speed, or off remembering it.
void ToggleAutoBySpace(EngineState& state);
// Shift in play: skip ends and auto mode toggles.
void ToggleAutoByShift(EngineState& state);
// Ctrl in play: skip starts (auto ends), or ends.
void ToggleSkipByCtrl(EngineState& state);
// The player's right-button assignment (RC_MODE); also Tab.
void RightButtonAction(EngineState& state);
// Hides the text window (only while S028 allows it) and shows it again.
void HideTextWindow(EngineState& state);
void RestoreTextWindow(EngineState& state);
// A click or a wheel turn toward the player on a wait ends it.
void EndWait(EngineState& state);

// The "ログ" item, Backspace, the wheel and the quick button: the backlog
// screen, with the backlog button lit while it opens.
void OpenBacklogByPlayer(EngineState& state);
// The wheel turned away from the player in play: the page review, or the
// backlog screen when the player chose it for the wheel.
void WheelUpInPlay(EngineState& state);
// The Left key in play.
void EnterPageReview(EngineState& state);
// The right-button action that shows the panic picture.
void ShowPanic(EngineState& state);

// The quick buttons and the gauge in one of the QuickButtonRedraw modes.
void RedrawQuickButtons(EngineState& state, int mode);

}  // namespace vellum
