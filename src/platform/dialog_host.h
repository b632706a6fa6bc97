#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vellum {

enum class ControlKind {
    Label,        // text only
    Button,       // pressed
    TextField,    // one line of text
    CheckBox,     // on or off
    RadioGroup,   // one of `options`
    DropDown,     // one of `options`, in a closed list
    Slider,       // a number between minimum and maximum
    NumberField,  // a number between minimum and maximum, typed or stepped
    Table,        // rows of columns; one row selected
    Swatch,       // a colour shown
};

// One control of a dialog as the engine has it now. Texts are UTF-8.
struct DialogControl {
    int id = 0;  // handed back in the actions on this control
    ControlKind kind = ControlKind::Label;
    std::string caption;  // a button's text, a field's or group's label
    int page = -1;        // the tab page it sits on; -1 on every page (or no tabs)
    bool enabled = true;
    bool visible = true;
    bool sameLine = false;   // placed to the right of the control before it
    bool isDefault = false;  // a button that Enter presses
    int width = 0;           // preferred width in dialog pixels, 0 for the host's choice

    std::string text;  // a text field's contents
    std::string note;  // a short message shown at the control (a refused text)
    int maxBytes = 0;  // a text field's limit in the game's bytes, 0 for none

    bool checked = false;
    int value = 0;  // slider and number value; option or row index (-1 none)
    int minimum = 0, maximum = 0;
    bool vertical = false;  // a slider that stands upright
    int optionColumns = 1;  // a radio group's options per line
    std::vector<std::string> options;

    std::vector<std::string> columns;  // a table's headers
    std::vector<int> columnWidths;
    std::vector<std::vector<std::string>> rows;
    int sortColumn = -1;  // shown with an arrow; -1 unsorted
    bool sortDescending = false;

    std::uint32_t colour = 0;  // a swatch's 0xRRGGBB

    static DialogControl Make(int id, ControlKind kind, std::string caption, int page = -1) {
        DialogControl control;
        control.id = id;
        control.kind = kind;
        control.caption = std::move(caption);
        control.page = page;
        return control;
    }
    bool operator==(const DialogControl&) const = default;
};

// An open dialog as the host draws it: a modal window over the stage.
struct DialogView {
    bool open = false;
    int serial = 0;                  // changes each time a dialog opens, so the host resets its widgets
    std::string caption;             // the window's title
    int width = 0, height = 0;       // client size in dialog pixels
    std::vector<std::string> pages;  // tab captions; empty for no tabs
    int page = 0;
    std::vector<DialogControl> controls;
    bool operator==(const DialogView&) const = default;
};

// What the player did to a control. The host reports it through the event
// source (InputEvent::Type::DialogActed); the engine applies it at its next
// idle pass and hands the host the changed view.
struct DialogAction {
    enum class Kind {
        Press,        // a button
        Text,         // a text field's new text (`text`)
        Check,        // a check box: `number` 1 on, 0 off
        Option,       // a radio group or drop-down: option `number`
        Number,       // a slider or number field: `number`
        Row,          // a table: row `number` selected
        ActivateRow,  // a table: row `number` double-clicked
        SortBy,       // a table: header `number` clicked
        Page,         // the tab page `number` chosen
        Close,        // the window closed (Escape, its close box)
    };
    Kind kind = Kind::Press;
    int control = 0;
    int number = 0;
    std::string text;
    bool ongoing = false;  // a slider still being dragged: the value is shown, not yet kept

    static DialogAction On(Kind kind, int control = 0, int number = 0) {
        DialogAction action;
        action.kind = kind;
        action.control = control;
        action.number = number;
        return action;
    }
    bool operator==(const DialogAction&) const = default;
};

// The window's dialogs. The engine hands over the open dialog whenever it
// changes (a closed view when none is open); the host draws it without
// blocking the engine and reports what the player does as DialogActed
// events.
class DialogHost {
  public:
    virtual ~DialogHost() = default;
    virtual void ShowDialog(const DialogView& view) = 0;
};

// The host of a run without a window: nothing is drawn. The dialogs still
// work, through the `dialog` input lines.
class NullDialogHost final : public DialogHost {
  public:
    static NullDialogHost& Instance() {
        static NullDialogHost instance;
        return instance;
    }
    void ShowDialog(const DialogView&) override {}
};

}  // namespace vellum
