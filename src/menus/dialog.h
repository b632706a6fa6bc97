#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/dialog_host.h"

namespace vellum {

class TextCodec;

// Shown at a text field that was sent characters the game's code page
// cannot hold (UTF-8).
inline constexpr std::string_view kRefusedTextNote = "この文字は使えません";

// A modal dialog's logic, the same in the window and headless: it keeps the
// view the host draws and changes it as the player acts. The core opens it,
// feeds it the player's actions at the idle pass and drops it once closed.
class Dialog {
  public:
    virtual ~Dialog() = default;
    const DialogView& view() const { return view_; }
    bool closed() const { return closed_; }

    // One action of the player on a control of this dialog.
    virtual void Act(const DialogAction& action) = 0;
    // Runs once after the dialog closed, whatever closed it.
    virtual void Finish() {}

    // Keys while the dialog owns the keyboard: Enter presses the default
    // button, Escape closes, Up and Down move the selection of the first
    // table.
    void Key(int key);

  protected:
    DialogControl& Control(int id);
    const DialogControl& Control(int id) const;
    void Close();

    DialogView view_;

  private:
    bool closed_ = false;
};

// The action a scripted `dialog <caption> [value]` line stands for on the
// open dialog, or nothing with the reason in `why`. The caption names a
// visible control on the shown page (or a page's tab); the value is read as
// the control's kind takes it: none for a button or tab, the text for a text
// field, on|off for a check box, an option's caption, a number, or the first
// column of a table's row.
std::optional<DialogAction> ActionForLine(const DialogView& view, std::string_view caption,
                                          std::string_view value, std::string& why);
// The same for the line's whole text, "<caption> [value]": captions may hold
// blanks, so the longest leading words that name a control are its caption.
std::optional<DialogAction> ActionForLine(const DialogView& view, std::string_view line, std::string& why);

// A text field's UTF-8 text in the game's code page, cut on a character
// boundary to `maxBytes` (0: no limit); nothing when a character has no
// code page 932 form.
std::optional<std::string> FieldTextToGame(TextCodec& codec, std::string_view utf8, int maxBytes);

}  // namespace vellum
