/*
 * Keeps the single open dialog in the menus context, queues the player's actions and keys, and
 * applies them only at the idle pass. OpenDialog sets Busy as asked, closes the popups, drops
 * pending keys and publishes the view. DialogSlotScreen's IdlePass runs RunDialogActions unless an
 * effect is pumping; that applies the queue, closes a finished dialog and publishes again. Publish
 * sends the view to the platform only when it differs from the last copy sent.
 */
#include "menus/dialog_slot.h"

#include "base/log.h"
#include "menus/menu_items.h"
#include "menus/menus_context.h"
#include "platform/dialog_host.h"
#include "platform/input_event.h"
#include "platform/platform_services.h"
#include "text/text_context.h"

namespace vellum {

namespace {

void Publish(MenusContext& context) {
    DialogSlot& slot = context.dialogs;
    // With no dialog open, an empty view is published so the window drops what it showed. The
    // serial makes two dialogs with equal views differ.
    DialogView view = slot.open ? slot.open->view() : DialogView{};
    if (slot.open) view.serial = slot.serial;
    if (slot.published && *slot.published == view) return;
    TextContext& text = context;
    text.platform.dialogs->ShowDialog(view);
    slot.published = std::move(view);
}

void CloseFinished(MenusContext& context) {
    DialogSlot& slot = context.dialogs;
    // The slot is emptied and its queue cleared before Finish runs, so Finish sees no open dialog.
    std::unique_ptr<Dialog> dialog = std::move(slot.open);
    slot.pending.clear();
    dialog->Finish();
    TextContext& text = context;
    if (slot.options.busy) text.run.Busy = false;
    text.host.ScreensChanged();
}

}  // namespace

bool DialogOpen(const DialogSlot& slot) {
    return slot.open != nullptr;
}

bool OpenDialog(MenusContext& context, std::unique_ptr<Dialog> dialog, const DialogOptions& options) {
    DialogSlot& slot = context.dialogs;
    TextContext& text = context;
    if (slot.open || !dialog) {
        LogDebug("dialog: \"" + (dialog ? dialog->view().caption : "") + "\" not opened: another is open");
        return false;
    }
    slot.open = std::move(dialog);
    slot.options = options;
    slot.pending.clear();
    // Each opened dialog gets a new serial, which goes out with every view it publishes.
    ++slot.serial;
    if (options.busy) text.run.Busy = true;
    context.menus.popupOpen = false;
    context.menus.buttonPopupOpen = false;
    // Keys typed before the dialog opened must not reach it.
    text.platform.events->DiscardPendingKeys();
    text.host.ScreensChanged();
    Publish(context);
    return true;
}

void QueueDialogAction(DialogSlot& slot, const DialogAction& action) {
    if (!DialogOpen(slot)) return;
    // Input arriving with no dialog open is dropped.
    slot.pending.push_back({action, 0});
}

void QueueDialogKey(DialogSlot& slot, int key) {
    if (!DialogOpen(slot)) return;
    slot.pending.push_back({std::nullopt, key});
}

void ActOnDialogLine(DialogSlot& slot, std::string_view line) {
    if (!DialogOpen(slot)) {
        LogDebug("dialog: no dialog is open for \"" + std::string(line) + "\"");
        return;
    }
    std::string why;
    if (const auto action = ActionForLine(slot.open->view(), line, why))
        QueueDialogAction(slot, *action);
    else
        LogDebug("dialog: " + why);
}

void RunDialogActions(MenusContext& context) {
    DialogSlot& slot = context.dialogs;
    if (slot.open) {
        // Taken whole first: an action may open the way to more input.
        std::vector<DialogSlot::Input> inputs = std::move(slot.pending);
        slot.pending.clear();
        for (const DialogSlot::Input& input : inputs) {
            if (input.action)
                slot.open->Act(*input.action);
            else
                slot.open->Key(input.key);
            // Inputs after the one that closed the dialog are dropped with it.
            if (slot.open->closed()) break;
        }
        if (slot.open->closed()) CloseFinished(context);
        // The settings dialog changes what input works with.
        TextContext& text = context;
        if (!inputs.empty()) text.host.SettingsChanged();
    }
    // Runs even with no dialog open, so a close reaches the window.
    Publish(context);
}

std::string OpenDialogCaption(const DialogSlot& slot) {
    return slot.open ? slot.open->view().caption : std::string();
}

bool DialogSlotScreen::IsOpen() const {
    return DialogOpen(context_.dialogs);
}

bool DialogSlotScreen::LocksMenus() const {
    return context_.dialogs.options.menuLock;
}

IdleOutcome DialogSlotScreen::IdlePass(std::uint64_t) {
    TextContext& text = context_;
    // Skipped while an effect is pumping; the queue then waits for a later pass.
    if (!text.run.EffectPumping) RunDialogActions(context_);
    // PassOn lets the screens below still run their idle work.
    return IdleOutcome::PassOn;
}

bool DialogSlotScreen::KeyDown(int key) {
    // Every key is queued and swallowed, so the stage under the dialog gets none.
    QueueDialogKey(context_.dialogs, key);
    return true;
}

}  // namespace vellum
