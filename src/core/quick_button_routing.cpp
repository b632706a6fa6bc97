/*
 * Connects the quick buttons and the auto-speed gauge to the rest of the engine.
 * InstallQuickButtons fills the button hooks with lambdas that reach the play modes, saving and
 * the menu queue. It also gives the compositor a redraw function and a window overlay. The
 * remaining functions pass the current pointer and button state on to the menus code.
 */
#include "core/quick_button_routing.h"

#include "core/dialog_openers.h"
#include "core/engine_state.h"
#include "core/input.h"
#include "core/menu_commands.h"
#include "menus/auto_gauge.h"
#include "menus/quick_buttons.h"
#include "platform/input_event.h"
#include "save/save_game.h"
#include "text/text_window.h"

namespace vellum {

void InstallQuickButtons(EngineState& state) {
    QuickButtonHooks& hooks = state.quickButtons.hooks;
    // Every hook captures state by reference, so state must outlive the hooks.
    hooks.startSkip = [&state] { StartSkip(state); };
    hooks.stopSkip = [&state] { StopSkip(state); };
    hooks.hideTextWindow = [&state] { HideTextWindow(state); };
    // The quick save hook checks SavingAllowed itself, so the button cannot save where the Q key
    // could not.
    hooks.quickSave = [&state] {
        if (SavingAllowed(state)) QuickSave(state);
    };
    // The backlog is queued as a menu item rather than opened inside the click.
    hooks.openBacklog = [&state] { QueueMenuItem(state, MenuItemId::N4); };
    // The configuration screen slides in: it opens at the next idle pass,
    // outside the click that asked for it.
    hooks.openSettings = [&state] { QueueMenuItem(state, MenuItemId::N13); };
    state.compositor.redrawButtons = [&state](int mode) { RedrawQuickButtons(state, mode); };
    // Each composed window gets the buttons drawn into the back buffer as an overlay.
    state.compositor.windowOverlays.push_back([&state] { RedrawQuickButtons(state, kRedrawBackBuffer); });
}

void LoadQuickButtons(EngineState& state) {
    LoadQuickButtonPictures(state, state.quickButtons);
}

void RedrawQuickButtons(EngineState& state, int mode) {
    RedrawQuickButtons(state.menusContext, state.quickButtons, mode);
}

bool GaugeTakesClick(EngineState& state) {
    const RunState& run = state.run;
    // The gauge answers only while auto mode runs, skip is off and the text window shows.
    if (run.AutoSpeed == 0 || run.SkipMode != 0 || !TextWindowShown(state)) return false;
    return GaugeClick(state, state.quickButtons, state.input.mouseX, state.input.mouseY);
}

bool QuickButtonsTakeClick(EngineState& state) {
    // Hover is first updated at the click position, so the button acted on is the one under the
    // pointer even without a prior move.
    QuickButtonHover(state, state.quickButtons, state.input.mouseX, state.input.mouseY);
    return QuickButtonAction(state, state.quickButtons);
}

void QuickButtonsPointerMoved(EngineState& state, int x, int y) {
    const RunState& run = state.run;
    const bool choice =
        run.InteractionKind == kInteractionChoice || run.InteractionKind == kInteractionChoiceFullText;
    // Hover follows the pointer when there is no interaction and no skip, or during either kind of
    // choice whether or not skip runs.
    if ((run.InteractionKind == kInteractionNone && run.SkipMode == 0) || choice)
        QuickButtonHover(state, state.quickButtons, x, y);
}

void QuickButtonsReleased(EngineState& state) {
    ReleaseQuickButtons(state, state.quickButtons);
}

void QuickButtonsKey(EngineState& state, int key) {
    if (key == kKeyUp) QuickButtonKey(state, state.quickButtons, kButtonWindowUp);
    if (key == kKeyDown) QuickButtonKey(state, state.quickButtons, kButtonWindowDown);
}

}  // namespace vellum
