/*
 * Implements the interfaces that lower layers call back into: the engine host, the quick button
 * actions and the screen host. Each forwards to free functions on the EngineState it holds by
 * reference, so that state must outlive these objects.
 */
#include "core/core_hosts.h"

#include "core/engine_state.h"
#include "core/main_window.h"
#include "core/menu_actions.h"
#include "core/output_paths.h"
#include "core/play_modes.h"
#include "save/save_game.h"
#include "text/page_review.h"

namespace vellum {

void CoreEngineHost::Pump() {
    // The vellum:: qualifier reaches the free function rather than this member of the same name.
    vellum::Pump(state_);
}

void CoreEngineHost::RequestClose() {
    vellum::RequestClose(state_);
}

void CoreEngineHost::StopSkip() {
    vellum::StopSkip(state_);
}

void CoreEngineHost::MenusChanged() {
    // The menus are rebuilt before they are published.
    RefreshMenus(state_);
    PublishMenus(state_);
}

void CoreEngineHost::ScreensChanged() {
    // The stack follows its screens before the active window is updated from it.
    state_.screenStack.Follow();
    UpdateActiveWindow(state_);
}

void CoreEngineHost::SettingsChanged() {
    ApplyInputSettings(state_);
}

void CoreEngineHost::RedrawQuickButtons() {
    vellum::RedrawQuickButtons(state_, kRedrawWindow);
}

std::string CoreEngineHost::SaveDirectory() const {
    return vellum::SaveDirectory(state_);
}

bool CoreEngineHost::WindowClosed() const {
    return state_.window.closed;
}

void CoreQuickButtonActions::StartSkip() {
    vellum::StartSkip(state_);
}

void CoreQuickButtonActions::StopSkip() {
    vellum::StopSkip(state_);
}

void CoreQuickButtonActions::HideTextWindow() {
    vellum::HideTextWindow(state_);
}

void CoreQuickButtonActions::QuickSave() {
    // The quick save button does nothing while SavingAllowed is false.
    if (SavingAllowed(state_)) vellum::QuickSave(state_);
}

void CoreQuickButtonActions::OpenBacklog() {
    // The backlog is queued as menu item N4 rather than opened inside the button's click.
    QueueMenuItem(state_, MenuItemId::N4);
}

// The configuration screen slides in: it opens at the next idle pass,
// outside the click that asked for it.
void CoreQuickButtonActions::OpenSettings() {
    QueueMenuItem(state_, MenuItemId::N13);
}

void CoreQuickButtonActions::PageReview(bool forward) {
    if (forward)
        ShowNewerPage(state_);
    else
        ShowOlderPage(state_);
}

StagePoint CoreScreenHost::Pointer() const {
    return {state_.input.mouseX, state_.input.mouseY};
}

void CoreScreenHost::QuickButtonsHover(int x, int y) {
    QuickButtonHover(state_.menusContext, state_.quickButtons, x, y);
}

bool CoreScreenHost::QuickButtonsTakeClick() {
    // Hover is updated to the current pointer first, so the action uses the button under the
    // pointer even without a previous move.
    QuickButtonHover(state_.menusContext, state_.quickButtons, state_.input.mouseX, state_.input.mouseY);
    return QuickButtonAction(state_.menusContext, state_.quickButtons, state_.quickButtonActions);
}

void CoreScreenHost::ResetQuickButtonHover() {
    state_.quickButtons.hoveredButton = kButtonNone;
}

}  // namespace vellum
