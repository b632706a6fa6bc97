/*
 * Turns scripted dialog lines into player actions and gives every dialog its keyboard handling and
 * control lookup. The line overload of ActionForLine picks the longest leading words that name a
 * shown control or a page tab. It hands them to the caption overload, which tries each matching
 * control in turn and has ActionOn read the value by the control's kind. Key turns Escape, Enter
 * and Up/Down into actions passed to the dialog's own Act, and FieldTextToGame converts field text
 * to the game's code page.
 */
#include "menus/dialog.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "base/shift_jis.h"
#include "platform/input_event.h"
#include "platform/text_codec.h"

namespace vellum {

namespace {

// The whole text must be an integer: "12a", "" and " 12" give nothing, since from_chars takes no
// blanks or trailing characters.
std::optional<int> ParseNumber(std::string_view text) {
    int n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return n;
}

// Exact, case-sensitive match; the first equal entry wins, and -1 means none.
int IndexOf(const std::vector<std::string>& options, std::string_view caption) {
    for (std::size_t i = 0; i < options.size(); ++i)
        if (options[i] == caption) return int(i);
    return -1;
}

// A page below 0 puts the control on every page.
bool Shown(const DialogView& view, const DialogControl& control) {
    return control.visible && (control.page < 0 || control.page == view.page);
}

// Starts as a Press on the control's id, then changes kind and number to fit the control. A value
// the kind cannot read leaves the switch and sets the "has no value" reason, for example "yes" on
// a check box.
std::optional<DialogAction> ActionOn(const DialogControl& control, std::string_view value, std::string& why) {
    using K = DialogAction::Kind;
    DialogAction action = DialogAction::On(K::Press, control.id);
    switch (control.kind) {
        case ControlKind::Button:
            return action;
        case ControlKind::TextField:
            action.kind = K::Text;
            action.text = std::string(value);
            return action;
        case ControlKind::CheckBox:
            if (value != "on" && value != "off") break;
            action.kind = K::Check;
            // 1 for "on", 0 for "off".
            action.number = value == "on";
            return action;
        case ControlKind::RadioGroup:
        case ControlKind::DropDown:
            action.kind = K::Option;
            action.number = IndexOf(control.options, value);
            if (action.number >= 0) return action;
            break;
        case ControlKind::Slider:
        case ControlKind::NumberField:
            if (const auto n = ParseNumber(value)) {
                action.kind = K::Number;
                action.number = *n;
                return action;
            }
            break;
        case ControlKind::Table:
            for (std::size_t i = 0; i < control.rows.size(); ++i)
                if (!control.rows[i].empty() && control.rows[i][0] == value) {
                    action.kind = K::Row;
                    action.number = int(i);
                    return action;
                }
            break;
        case ControlKind::Label:
        case ControlKind::Swatch:
            why = "\"" + control.caption + "\" takes no action";
            return std::nullopt;
    }
    why = "\"" + control.caption + "\" has no value \"" + std::string(value) + "\"";
    return std::nullopt;
}

}  // namespace

// Escape closes even with no controls. Otherwise the first visible, enabled control that fits the
// key decides. Up and Down clamp the table's current row: with 3 rows at row 2, Down still sends
// Row 2. An empty table sends nothing.
void Dialog::Key(int key) {
    using K = DialogAction::Kind;
    if (key == kKeyEscape) return Act(DialogAction::On(K::Close));
    for (const DialogControl& control : view_.controls) {
        if (!control.visible || !control.enabled) continue;
        if (key == kKeyEnter && control.kind == ControlKind::Button && control.isDefault)
            return Act(DialogAction::On(K::Press, control.id));
        if ((key == kKeyUp || key == kKeyDown) && control.kind == ControlKind::Table) {
            const int last = int(control.rows.size()) - 1;
            if (last < 0) return;
            const int row = std::clamp(control.value + (key == kKeyUp ? -1 : 1), 0, last);
            return Act(DialogAction::On(K::Row, control.id, row));
        }
    }
}

// An unknown id throws logic_error, so ids passed here must exist in the view.
DialogControl& Dialog::Control(int id) {
    for (DialogControl& control : view_.controls)
        if (control.id == id) return control;
    throw std::logic_error("no dialog control " + std::to_string(id));
}

const DialogControl& Dialog::Control(int id) const {
    // Reuses the non-const lookup; the result is only handed back as const.
    return const_cast<Dialog*>(this)->Control(id);
}

void Dialog::Close() {
    closed_ = true;
    // The view is marked closed as well, so the next published copy no longer shows the dialog.
    view_.open = false;
}

std::optional<DialogAction> ActionForLine(const DialogView& view, std::string_view caption,
                                          std::string_view value, std::string& why) {
    if (!view.open) {
        why = "no dialog is open";
        return std::nullopt;
    }
    // Controls may share a caption (a check box and a slider both named
    // after what they switch and set; the save dialog's mode label over its
    // action button): the first that takes the value answers, else the first
    // one's reason is told.
    std::string firstWhy;
    for (const DialogControl& control : view.controls) {
        // Hidden controls and those on other pages are passed over even when their caption
        // matches.
        if (control.caption != caption || !Shown(view, control)) continue;
        std::string reason;
        std::optional<DialogAction> action;
        if (control.enabled)
            action = ActionOn(control, value, reason);
        else
            reason = "\"" + control.caption + "\" is disabled";
        if (action) return action;
        if (firstWhy.empty()) firstWhy = std::move(reason);
    }
    if (!firstWhy.empty()) {
        why = std::move(firstWhy);
        return std::nullopt;
    }
    // A tab is tried only when no shown control has the caption, and a tab ignores any value.
    const int page = IndexOf(view.pages, caption);
    if (page >= 0) return DialogAction::On(DialogAction::Kind::Page, 0, page);
    why = "the dialog \"" + view.caption + "\" shows no control \"" + std::string(caption) + "\"";
    return std::nullopt;
}

std::optional<DialogAction> ActionForLine(const DialogView& view, std::string_view line, std::string& why) {
    // True when the words name a shown control or a page tab, the same test the caption overload
    // uses.
    auto names = [&view](std::string_view caption) {
        for (const DialogControl& control : view.controls)
            if (control.caption == caption && Shown(view, control)) return true;
        return IndexOf(view.pages, caption) >= 0;
    };
    // Tries the whole line first, then cuts at each blank from the right. "Text speed 5" tries
    // "Text speed 5", then "Text speed" with value "5", then "Text". The loop stops when a blank
    // is at position 0.
    for (std::size_t end = line.size(); end != std::string_view::npos && end > 0;
         end = line.rfind(' ', end - 1)) {
        const std::string_view caption = line.substr(0, end);
        if (!names(caption)) continue;
        // Only the one blank after the caption is dropped; later blanks stay in the value.
        const std::string_view value = end < line.size() ? line.substr(end + 1) : std::string_view();
        return ActionForLine(view, caption, value, why);
    }
    // Nothing matched, so the whole line is looked up as a caption with no value, which yields the
    // "shows no control" reason.
    return ActionForLine(view, line, std::string_view(), why);
}

std::optional<std::string> FieldTextToGame(TextCodec& codec, std::string_view utf8, int maxBytes) {
    std::optional<std::string> text = codec.FromUtf8(utf8);
    // A failed conversion passes through as nothing; a limit of 0 or less returns the text uncut.
    if (!text || maxBytes <= 0) return text;
    return std::string(CutBetweenCharacters(*text, std::size_t(maxBytes)));
}

}  // namespace vellum
