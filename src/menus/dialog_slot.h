#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/screen.h"
#include "menus/dialog.h"
#include "sound/sound_state.h"

namespace vellum {

struct MenusContext;

// How a dialog holds the game while it is open.
struct DialogOptions {
    bool busy = true;       // the script and the timer's story work wait
    bool menuLock = false;  // the menus are disabled
    // The window the sounds count as active while the dialog is open and the
    // game has the focus: the settings and save/load dialogs let some sounds
    // through, any other dialog none.
    ActiveWindow window = ActiveWindow::Other;
};

// The one dialog that may be open, and what the player did to it since the
// last idle pass: actions and keys are applied there, never inside a running
// effect, so a dialog may save, load or redraw the stage.
struct DialogSlot {
    struct Input {
        std::optional<DialogAction> action;  // else a key
        int key = 0;
    };
    std::unique_ptr<Dialog> open;
    DialogOptions options;
    std::vector<Input> pending;
    int serial = 0;
    std::optional<DialogView> published;  // what the window has
};

bool DialogOpen(const DialogSlot& slot);

// Opens `dialog` unless another is open: sets Busy and MenuLock as asked,
// drops the keys typed before it and hands it to the window. Returns whether
// it opened.
bool OpenDialog(MenusContext& context, std::unique_ptr<Dialog> dialog, const DialogOptions& options);

// The player's action on the open dialog, from the window.
void QueueDialogAction(DialogSlot& slot, const DialogAction& action);
// The `dialog` input line: "<caption> [value]" on the open dialog; a
// caption that names no shown, enabled control is logged and ignored.
void ActOnDialogLine(DialogSlot& slot, std::string_view line);
// A key while a dialog owns the keyboard.
void QueueDialogKey(DialogSlot& slot, int key);

// The idle pass: applies what came since the last one, closes the dialog
// when it asked to (its Finish, then Busy and MenuLock as they were before)
// and hands the window the changed view.
void RunDialogActions(MenusContext& context);

// The caption of the open dialog (UTF-8), "" when none.
std::string OpenDialogCaption(const DialogSlot& slot);

// The open dialog on the screen stack: it owns the keyboard, and the stage
// under it takes nothing. Letting Ctrl go still ends the skipping it started.
class DialogSlotScreen final : public Screen {
  public:
    explicit DialogSlotScreen(MenusContext& context) : context_(context) {}
    const char* Name() const override { return "dialog"; }
    bool IsOpen() const override;
    bool LocksMenus() const override;
    // What the player did to the dialog since the last pass is applied here.
    IdleOutcome IdlePass(std::uint64_t passStartMs) override;
    bool ButtonDown(bool) override { return true; }
    bool ButtonUp(bool) override { return true; }
    bool PointerMoved(int, int) override { return true; }
    bool Wheel(int) override { return true; }
    bool KeyDown(int key) override;
    bool KeyPress(char32_t) override { return true; }

  private:
    MenusContext& context_;
};

}  // namespace vellum
