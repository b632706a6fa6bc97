/*
 * Turns menu choices, prompt answers and script click actions into work done at the idle pass.
 * Choosing only queues. RunPendingActions then runs, in order, the configuration screen's
 * requests, one click action, one prompt answer and one menu item, and then refreshes and
 * publishes the menus. RefreshMenus gathers run-state conditions for the menu module. PublishMenus
 * sends the window a view only when it differs from the last one sent.
 */
#include "core/menu_actions.h"

#include "base/log.h"
#include "choices/choice_decision.h"
#include "choices/selection_tree.h"
#include "core/dialog_openers.h"
#include "core/engine_state.h"
#include "core/play_modes.h"
#include "extras/scene_replay.h"
#include "graphics/screen_mode.h"
#include "menus/title.h"
#include "menus/yes_no_prompt.h"
#include "platform/menu_host.h"
#include "save/save_game.h"
#include "script/script_flow.h"
#include "script/system_values.h"
#include "settings/settings_store.h"
#include "sound/sound_channels.h"
#include "sound/voice_control.h"

namespace vellum {
namespace {

using enum MenuItemId;

// The button bar's pop-up opens under its first button, lower by the menu
// bar's height in a window.
constexpr int kButtonPopupX = 4, kButtonPopupY = 21, kMenuBarHeight = 19;

void StopSkipAndAuto(EngineState& state) {
    StopSkip(state);
    state.run.AutoSpeed = 0;
}

void OpenButtonPopup(EngineState& state) {
    // Ignored while Busy. The pop-up's Y is 21, or 21 + 19 = 40 in window mode, below the menu
    // bar.
    if (state.run.Busy) return;
    StopSkipAndAuto(state);
    MenuState& menus = state.menus;
    menus.buttonPopupOpen = true;
    menus.buttonPopupX = kButtonPopupX;
    menus.buttonPopupY = kButtonPopupY + (state.screen.SMode == kScreenWindow ? kMenuBarHeight : 0);
}

void BackToWindowMode(EngineState& state) {
    // The mode is applied before only SMode is stored; a failed write is logged and the mode stays
    // switched.
    ApplyScreenModeSetting(state, kScreenWindow);
    state.settings.SMode = kScreenWindow;
    if (!WriteSettings(state.settings, *state.platform.settingsBackend, {"SMode"}))
        LogWarn("cannot store the setting SMode");
}

// What choosing each item does.
void RunMenuItem(EngineState& state, MenuItemId id) {
    // An item of the right-button pop-up closes it; a child of SpeedButton1 closes the button
    // pop-up, while SpeedButton1 itself, which opens it, does not.
    if (ItemOf(state.menus, id).place == MenuPlace::Popup) state.menus.popupOpen = false;
    if (ItemOf(state.menus, id).parent == SpeedButton1 && id != SpeedButton1)
        state.menus.buttonPopupOpen = false;
    // Several ids share one action. Save items check SavingAllowed again at run time. N26 and
    // SpeedButton2 respect Busy and stop skip and auto, while N13 opens the settings directly. N12
    // does nothing.
    switch (id) {
        case SM01:
            return StartAuto(state);
        case SM02:
            return StartSkip(state);
        case SM04:
            return HideTextWindow(state);
        case SM05:
            return PlaySystemSound(state, state.sound.lastVoice);
        case N5:
            return OpenYesNoPrompt(state, kQuickLoadQuestion, kPromptQuickLoad);
        case N8:
            if (SavingAllowed(state)) QuickSave(state);
            return;
        case N17:
        case N15:
        case N7:
            return OpenYesNoPrompt(state, kReturnToTitleQuestion, kPromptReturnToTitle);
        case N18:
        case N14:
        case N6:
            return state.host.RequestClose();
        case SpeedButton1:
            return OpenButtonPopup(state);
        case SpeedButton5:
            return BackToWindowMode(state);
        case N26:
        case SpeedButton2:
            if (state.run.Busy) return;
            StopSkipAndAuto(state);
            return OpenSettings(state);
        case N13:
            return OpenSettings(state);
        case N4:
            return OpenBacklogByPlayer(state);
        case N9:
        case N20:
        case SpeedButton4:
            return OpenSaveLoadDialog(state, false);
        case N10:
        case N21:
        case SpeedButton3:
            if (SavingAllowed(state)) OpenSaveLoadDialog(state, true);
            return;
        case N1:
        case N2:
        case N19:
            // N1 passes true, N2 and N19 false.
            return SceneReplayMenuItem(state.sceneReplayContext, id == N1);
        case N12:
            return;
    }
}

// Back to the title: the hidden window's picture, the open choice menu,
// click map and selection tree go with the story.
void BackToTitle(EngineState& state) {
    // The kept picture is dropped first, and the tree is closed only while one is open.
    state.input.keptBackBuffer = Surface();
    CloseChoicesForTitle(state.choicesContext);
    if (state.run.InteractionKind == kInteractionSelectionTree) CloseTree(state.mapScreensContext);
    ReturnToTitle(state);
}

// A pending click action (S056) set by the script, taken by the click that
// came: its work waits for the idle pass.
void RunClickAction(EngineState& state, int action) {
    // The prompt closes whatever the action; the jump takes its label from string variable 8.
    ClosePrompt(state);
    if (action == kClickActionReturnToTitle)
        BackToTitle(state);
    else if (action == kClickActionJumpToLabel)
        JumpToLabel(state, NameView(state.vars.strings[8]));
}

void RunPromptAnswer(EngineState& state, int kind) {
    if (kind == kPromptQuickLoad)
        QuickLoad(state);
    else if (kind == kPromptReturnToTitle)
        BackToTitle(state);
}

}  // namespace

void RefreshMenus(EngineState& state) {
    // The full-screen button bar goes with full screen, wherever the pointer is.
    if (!state.screen.FullScreenMode) state.menus.buttonBarShown = false;
    MenuConditions conditions;
    conditions.menuLock = state.run.MenuLock;
    conditions.backgroundAnimation = state.animation.background.Running();
    conditions.savePermission = state.vars.S(kSavePermissionValue);
    conditions.storyControls = state.vars.S(kStoryControlsValue);
    conditions.sceneReplay = state.script.ReplayContext != 0;
    conditions.mainItemsVisible = state.screen.menuItemsVisible;
    vellum::RefreshMenus(state.menus, conditions);
}

void ChooseMenuByCaption(EngineState& state, std::string_view caption) {
    // Refreshing first lets the lookup see the current enabling.
    RefreshMenus(state);
    const auto id = FindChoosableItem(state.menus, caption);
    if (!id) {
        LogDebug("menu: no enabled item \"" + std::string(caption) + "\"");
        return;
    }
    QueueMenuItem(state, *id);
}

void ChooseMenuItem(EngineState& state, int id) {
    // Out-of-range ids are dropped before any lookup; an item that opens a submenu, is disabled or
    // hidden, or has a disabled parent is logged and not queued.
    if (id < 0 || std::size_t(id) >= kMenuItemCount) return;
    RefreshMenus(state);
    const MenuItem& item = ItemOf(state.menus, MenuItemId(id));
    if (item.opensSubmenu || !item.enabled || !ItemVisible(state.menus, item) ||
        !ItemOf(state.menus, item.parent).enabled) {
        LogDebug("menu: \"" + std::string(item.caption) + "\" cannot be chosen now");
        return;
    }
    QueueMenuItem(state, item.id);
}

void PublishMenus(EngineState& state) {
    MenuHost& host = *state.platform.menus;
    // Hosts that do not draw menus get nothing. The menu bar never shows in full screen. The view
    // is sent only when it differs from the last published one, which it then replaces.
    if (!host.DrawsMenus()) return;
    const MenuState& menus = state.menus;
    MenuView view;
    for (const MenuItem& item : menus.items) {
        MenuEntryView entry;
        entry.id = int(item.id);
        entry.caption = std::string(item.caption);
        entry.menu = item.place == MenuPlace::Bar     ? MenuEntryView::Menu::Bar
                     : item.place == MenuPlace::Popup ? MenuEntryView::Menu::Popup
                                                      : MenuEntryView::Menu::Buttons;
        entry.parent = int(item.parent);
        entry.separatorBefore = item.separatorBefore;
        entry.opensSubmenu = item.opensSubmenu;
        entry.enabled = item.enabled;
        entry.visible = item.visible;
        view.entries.push_back(std::move(entry));
    }
    view.menuBarShown = !state.screen.FullScreenMode && MenuBarShown(menus);
    view.popupOpen = menus.popupOpen;
    view.popupX = menus.popupX;
    view.popupY = menus.popupY;
    view.buttonBarShown = menus.buttonBarShown;
    view.buttonPopupOpen = menus.buttonPopupOpen;
    view.buttonPopupX = menus.buttonPopupX;
    view.buttonPopupY = menus.buttonPopupY;
    if (state.menus.published && *state.menus.published == view) return;
    host.ShowMenus(view);
    state.menus.published = std::move(view);
}

void RunPendingActions(EngineState& state) {
    InputState& input = state.input;
    RunConfigScreenRequests(state);
    // std::exchange clears each slot before its action runs, so anything queued while an action
    // runs waits for the next pass.
    if (const int action = std::exchange(input.pendingClickAction, 0)) RunClickAction(state, action);
    if (const int kind = state.screens.prompt.TakeAnswer()) RunPromptAnswer(state, kind);
    if (const auto id = std::exchange(input.chosenMenuItem, std::nullopt)) RunMenuItem(state, *id);
    RefreshMenus(state);
    PublishMenus(state);
}

}  // namespace vellum
