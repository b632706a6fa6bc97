/*
 * Keeps at most one modal dialog in state.dialogs. OpenDialog fills the slot and sets Busy and
 * MenuLock when its options ask for them. Queued actions and keys wait until RunDialogActions runs
 * them; it closes a finished dialog and clears those flags again. Publish sends the dialog's view
 * to the platform host only when the view changed, and an empty view when no dialog is open. The
 * serial rises with each opening, so two dialogs with equal views still differ when published.
 */
#include "core/dialog_commands.h"

#include "base/log.h"
#include "core/engine_state.h"
#include "core/menu_commands.h"
#include "core/startup.h"
#include "platform/dialog_host.h"
#include "platform/input_event.h"

namespace vellum {

namespace {

void Publish(EngineState& state) {
    DialogSlot& slot = state.dialogs;
    // Only an open dialog's view is stamped with the serial; a view equal to the last one
    // published is not sent again.
    DialogView view = slot.open ? slot.open->view() : DialogView{};
    if (slot.open) view.serial = slot.serial;
    if (slot.published && *slot.published == view) return;
    if (DialogHost* host = state.platform.dialogs) host->ShowDialog(view);
    // The view is recorded as published whether or not a host is attached.
    slot.published = std::move(view);
}

void CloseFinished(EngineState& state) {
    DialogSlot& slot = state.dialogs;
    // The dialog is moved out of the slot before Finish runs, so DialogOpen is false during it;
    // inputs still queued are dropped.
    std::unique_ptr<Dialog> dialog = std::move(slot.open);
    slot.pending.clear();
    dialog->Finish();
    if (slot.options.busy) state.run.Busy = false;
    if (slot.options.menuLock) state.run.MenuLock = false;
    RefreshMenus(state);
}

}  // namespace

bool DialogOpen(const EngineState& state) {
    return state.dialogs.open != nullptr;
}

bool OpenDialog(EngineState& state, std::unique_ptr<Dialog> dialog, const DialogOptions& options) {
    DialogSlot& slot = state.dialogs;
    // A second dialog, or a null one, is refused and logged.
    if (slot.open || !dialog) {
        LogDebug("dialog: \"" + (dialog ? dialog->view().caption : "") + "\" not opened: another is open");
        return false;
    }
    slot.open = std::move(dialog);
    slot.options = options;
    slot.pending.clear();
    ++slot.serial;
    if (options.busy) state.run.Busy = true;
    if (options.menuLock) state.run.MenuLock = true;
    // Popups are closed and pending keys dropped, so keys typed before the dialog opened do not
    // reach it.
    state.menus.popupOpen = false;
    state.menus.buttonPopupOpen = false;
    if (state.platform.events) state.platform.events->DiscardPendingKeys();
    RefreshMenus(state);
    Publish(state);
    return true;
}

void QueueDialogAction(EngineState& state, const DialogAction& action) {
    if (!DialogOpen(state)) return;
    // An action entry carries key 0, and a key entry carries no action.
    state.dialogs.pending.push_back({action, 0});
}

void QueueDialogKey(EngineState& state, int key) {
    if (!DialogOpen(state)) return;
    state.dialogs.pending.push_back({std::nullopt, key});
}

void ActOnDialogLine(EngineState& state, std::string_view line) {
    if (!DialogOpen(state)) {
        LogDebug("dialog: no dialog is open for \"" + std::string(line) + "\"");
        return;
    }
    std::string why;
    // The line is matched against the current view; when no action fits, the reason is logged.
    if (const auto action = ActionForLine(state.dialogs.open->view(), line, why))
        QueueDialogAction(state, *action);
    else
        LogDebug("dialog: " + why);
}

void RunDialogActions(EngineState& state) {
    DialogSlot& slot = state.dialogs;
    if (slot.open) {
        // Taken whole first: an action may open the way to more input.
        std::vector<DialogSlot::Input> inputs = std::move(slot.pending);
        // The moved-from vector is cleared, so inputs queued by these actions wait for the next
        // call.
        slot.pending.clear();
        for (const DialogSlot::Input& input : inputs) {
            if (input.action)
                slot.open->Act(*input.action);
            else
                slot.open->Key(input.key);
            // Inputs after the one that closed the dialog are not run.
            if (slot.open->closed()) break;
        }
        if (slot.open->closed()) CloseFinished(state);
        // The settings dialog changes what input works with.
        if (!inputs.empty()) ApplyInputSettings(state);
    }
    // Published on every call, so a dialog that has just closed is shown as an empty view.
    Publish(state);
}

std::string OpenDialogCaption(const EngineState& state) {
    return state.dialogs.open ? state.dialogs.open->view().caption : std::string();
}

}  // namespace vellum
