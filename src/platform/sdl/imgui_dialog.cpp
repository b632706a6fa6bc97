/*
 * Draws a dialog described by the engine as an ImGui modal popup, and turns player input into
 * DialogAction records instead of changing the view. Show stores the latest view, and on a new
 * serial it resets the state kept per opening. Draw, called each frame, opens the popup and then
 * draws the tab pages, the controls outside any page, and the keyboard shortcuts. While a text
 * field or slider is active it keeps its own value, so the view does not overwrite what the player
 * is editing. Afterwards the engine's text or value shows again.
 */
#include "platform/sdl/imgui_dialog.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>

namespace vellum {

namespace {

using K = DialogAction::Kind;

// Colour of a control's note, which is drawn after the control on the same line.
const ImVec4 kNoteColour(1.0f, 0.45f, 0.4f, 1.0f);

DialogAction Action(K kind, int control, int number = 0) {
    return DialogAction::On(kind, control, number);
}

// Unpacks 0xRRGGBB. For example, 0xFF8000 gives red 1.0, green about 0.5 and blue 0.
ImVec4 Colour(std::uint32_t rgb) {
    return ImVec4(float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f,
                  float(rgb & 0xFF) / 255.0f, 1.0f);
}

// A fixed width: ImGui's default follows the window's width, which an
// auto-sized window takes from its items, so neither would ever grow.
float ItemWidth(const DialogControl& control) {
    return control.width > 0 ? float(control.width) : 240.0f;
}

// The column whose header the table is sorted by, -1 for none.
int SortedColumn(int columns) {
    for (int i = 0; i < columns; ++i)
        if (ImGui::TableGetColumnFlags(i) & ImGuiTableColumnFlags_IsSorted) return i;
    return -1;
}

// ImGui remembers a table's sort per window for as long as the program runs;
// the dialog's own sort (shared by the save and the load list) is what the
// rows follow, so the arrow is set from it whenever a dialog opens.
void ShowSort(const DialogControl& c, int columns) {
    const int shown = SortedColumn(columns);
    // A sort column beyond the table's columns counts as no sort.
    const int wanted = c.sortColumn < columns ? c.sortColumn : -1;
    if (wanted < 0) {
        // Clears only the column currently marked; when no column is marked there is nothing to
        // undo.
        if (shown >= 0) ImGui::TableSetColumnSortDirection(shown, ImGuiSortDirection_None, false);
        return;
    }
    // The final false replaces the table's sort instead of adding this column to it.
    ImGui::TableSetColumnSortDirection(
        wanted, c.sortDescending ? ImGuiSortDirection_Descending : ImGuiSortDirection_Ascending, false);
}

}  // namespace

void ImGuiDialog::Show(const DialogView& view) {
    // A new serial means a fresh opening: the popup is reopened, the page is forced, the table
    // scrolls to its selection, and any edit in progress is dropped. The same serial with another
    // page only forces the tab.
    if (view.open && view.serial != shownSerial_) {
        shownSerial_ = view.serial;
        needsOpen_ = true;
        forcePage_ = view.page;
        scrollToSelection_ = true;
        activeField_ = activeSlider_ = 0;
        fields_.clear();
        composition_.clear();
    } else if (view.page != view_.page) {
        forcePage_ = view.page;
    }
    view_ = view;
}

void ImGuiDialog::Draw(std::vector<DialogAction>& actions) {
    if (!view_.open) return;
    // The ### part gives the popup a fixed ID, so a caption that changes keeps the same popup.
    const std::string title = view_.caption + "###vellum-dialog";
    // Reopened whenever it is not open, so the popup stays up for as long as the view says it is
    // open.
    if (needsOpen_ || !ImGui::IsPopupOpen(title.c_str())) {
        ImGui::OpenPopup(title.c_str());
        needsOpen_ = false;
    }
    const ImGuiIO& io = ImGui::GetIO();
    // Centred, and never larger than the window: a taller page scrolls.
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x / 2, io.DisplaySize.y / 2), ImGuiCond_Always,
                            ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSizeConstraints(ImVec2(0, 0), ImVec2(io.DisplaySize.x - 16, io.DisplaySize.y - 16));
    // Fitted to its content in every frame: a page of another size shows whole.
    ImGui::SetNextWindowSize(ImVec2(0, 0), ImGuiCond_Always);
    bool keepOpen = true;
    // keepOpen turns false when the title bar's close button is clicked. That becomes a Close
    // action below.
    if (!ImGui::BeginPopupModal(title.c_str(), &keepOpen, ImGuiWindowFlags_AlwaysAutoResize)) return;
    DrawPages(actions);
    DrawControls(-1, actions);
    DrawKeys(actions);
    ImGui::EndPopup();
    if (!keepOpen) actions.push_back(Action(K::Close, 0));
}

void ImGuiDialog::DrawPages(std::vector<DialogAction>& actions) {
    if (view_.pages.empty() || !ImGui::BeginTabBar("##pages")) return;
    for (std::size_t i = 0; i < view_.pages.size(); ++i) {
        const int page = int(i);
        const ImGuiTabItemFlags flags = forcePage_ == page ? ImGuiTabItemFlags_SetSelected : 0;
        if (!ImGui::BeginTabItem(view_.pages[i].c_str(), nullptr, flags)) continue;
        // Only a tab the player picked, not one forced by the engine, asks the engine to switch
        // pages. Forcing lasts one frame, so a page the engine chose is not reported back.
        if (page != view_.page && forcePage_ < 0) actions.push_back(Action(K::Page, 0, page));
        DrawControls(page, actions);
        ImGui::EndTabItem();
    }
    forcePage_ = -1;
    ImGui::EndTabBar();
}

void ImGuiDialog::DrawControls(int page, std::vector<DialogAction>& actions) {
    // A page of -1 selects the controls shown outside the tabs.
    for (const DialogControl& control : view_.controls)
        if (control.page == page && control.visible) DrawControl(control, actions);
}

void ImGuiDialog::DrawControl(const DialogControl& c, std::vector<DialogAction>& actions) {
    if (c.sameLine) ImGui::SameLine();
    ImGui::PushID(c.id);
    // Disabled controls still draw but ignore input. EndDisabled below pairs with this call for
    // every kind.
    ImGui::BeginDisabled(!c.enabled);
    const char* caption = c.caption.c_str();
    switch (c.kind) {
        case ControlKind::Label:
            ImGui::TextUnformatted(caption);
            break;
        case ControlKind::Button:
            // A width of 0 lets ImGui fit the button to its caption.
            if (ImGui::Button(caption, ImVec2(float(c.width), 0))) actions.push_back(Action(K::Press, c.id));
            break;
        case ControlKind::TextField:
            DrawTextField(c, actions);
            break;
        case ControlKind::CheckBox: {
            // Works on a copy: the view changes only once the engine answers the Check action.
            bool checked = c.checked;
            if (ImGui::Checkbox(caption, &checked)) actions.push_back(Action(K::Check, c.id, checked));
            break;
        }
        case ControlKind::RadioGroup:
            // The caption, then the options in one row: a dialog of many
            // groups still fits the window.
            ImGui::AlignTextToFramePadding();
            ImGui::TextUnformatted(caption);
            for (std::size_t i = 0; i < c.options.size(); ++i) {
                ImGui::SameLine();
                if (ImGui::RadioButton(c.options[i].c_str(), c.value == int(i)))
                    actions.push_back(Action(K::Option, c.id, int(i)));
            }
            break;
        case ControlKind::DropDown: {
            // A value outside the options shows an empty box instead of indexing past the list.
            const bool inRange = c.value >= 0 && std::size_t(c.value) < c.options.size();
            ImGui::SetNextItemWidth(ItemWidth(c));
            if (ImGui::BeginCombo(caption, inRange ? c.options[std::size_t(c.value)].c_str() : "")) {
                for (std::size_t i = 0; i < c.options.size(); ++i)
                    if (ImGui::Selectable(c.options[i].c_str(), c.value == int(i)))
                        actions.push_back(Action(K::Option, c.id, int(i)));
                ImGui::EndCombo();
            }
            break;
        }
        case ControlKind::Slider:
            DrawSlider(c, actions);
            break;
        case ControlKind::NumberField: {
            int value = c.value;
            ImGui::SetNextItemWidth(ItemWidth(c));
            if (ImGui::InputInt(caption, &value))
                actions.push_back(Action(K::Number, c.id, std::clamp(value, c.minimum, c.maximum)));
            break;
        }
        case ControlKind::Table:
            DrawTable(c, actions);
            break;
        case ControlKind::Swatch:
            ImGui::ColorButton(caption, Colour(c.colour), ImGuiColorEditFlags_NoTooltip, ImVec2(48, 48));
            break;
    }
    ImGui::EndDisabled();
    if (!c.note.empty()) {
        ImGui::SameLine();
        ImGui::TextColored(kNoteColour, "%s", c.note.c_str());
    }
    ImGui::PopID();
}

// While the player edits a field its text is ImGui's; each change goes to
// the engine, whose text (perhaps cut or refused) shows again afterwards.
void ImGuiDialog::DrawTextField(const DialogControl& c, std::vector<DialogAction>& actions) {
    // One buffer per field ID, kept between frames. While the field is not being edited, it is
    // refreshed from the engine's text every frame.
    std::string& text = fields_[c.id];
    if (activeField_ != c.id) text = c.text;
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(c.caption.c_str());
    ImGui::SameLine();
    ImGui::SetNextItemWidth(ItemWidth(c));
    // The caret's byte offset, kept every frame: the text being composed
    // shows there.
    const auto keepCaret = [](ImGuiInputTextCallbackData* data) {
        *static_cast<int*>(data->UserData) = data->CursorPos;
        return 0;
    };
    // InputText returns true on each change of the text, so every keystroke sends a Text action.
    if (ImGui::InputText("##text", &text, ImGuiInputTextFlags_CallbackAlways, keepCaret, &caret_)) {
        DialogAction action = Action(K::Text, c.id);
        action.text = text;
        actions.push_back(std::move(action));
    }
    // Once focus is lost, the field shows the engine's text again from the next frame.
    if (!ImGui::IsItemActive()) {
        if (activeField_ == c.id) activeField_ = 0;
        return;
    }
    activeField_ = c.id;
    if (composition_.empty()) return;
    // The text being composed, underlined at the caret.
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImGuiStyle& style = ImGui::GetStyle();
    // caret_ holds the caret from the last callback; clamping keeps it inside this field's text.
    const std::size_t caret = std::min(std::size_t(std::max(caret_, 0)), text.size());
    // The composition is drawn over the field: x is the frame padding plus the width of the text
    // before the caret.
    const ImVec2 at(min.x + style.FramePadding.x + ImGui::CalcTextSize(text.c_str(), text.c_str() + caret).x,
                    min.y + style.FramePadding.y);
    const ImVec2 size = ImGui::CalcTextSize(composition_.c_str());
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(at, ImVec2(at.x + size.x, at.y + size.y), IM_COL32(40, 40, 60, 255));
    draw->AddText(at, IM_COL32(255, 255, 255, 255), composition_.c_str());
    draw->AddLine(ImVec2(at.x, at.y + size.y), ImVec2(at.x + size.x, at.y + size.y),
                  IM_COL32(255, 255, 255, 255));
}

// A drag shows its value at once and keeps it when the pointer lets go.
void ImGuiDialog::DrawSlider(const DialogControl& c, std::vector<DialogAction>& actions) {
    // While this slider is dragged, the locally kept value is shown instead of the view's.
    int value = activeSlider_ == c.id ? sliderValue_ : c.value;
    bool changed = false;
    if (c.vertical) {
        // No caption of its own: the label above its row names it.
        changed = ImGui::VSliderInt("##slider", ImVec2(28, 120), &value, c.minimum, c.maximum, "");
    } else {
        ImGui::SetNextItemWidth(ItemWidth(c));
        changed = ImGui::SliderInt(c.caption.c_str(), &value, c.minimum, c.maximum);
    }
    const bool active = ImGui::IsItemActive();
    // True in the frame the pointer lets go after a change, so a final action is sent then.
    const bool released = ImGui::IsItemDeactivatedAfterEdit();
    if (active) {
        activeSlider_ = c.id;
        sliderValue_ = value;
    } else if (activeSlider_ == c.id) {
        activeSlider_ = 0;
    }
    if (changed || released) {
        DialogAction action = Action(K::Number, c.id, value);
        // ongoing marks the values sent during the drag. The release frame sends one with ongoing
        // false.
        action.ongoing = active && !released;
        actions.push_back(std::move(action));
    }
}

void ImGuiDialog::DrawTable(const DialogControl& c, std::vector<DialogAction>& actions) {
    const int columns = int(c.columns.size());
    if (columns == 0) return;
    constexpr ImGuiTableFlags kFlags = ImGuiTableFlags_Borders | ImGuiTableFlags_RowBg |
                                       ImGuiTableFlags_ScrollY | ImGuiTableFlags_Sortable |
                                       ImGuiTableFlags_SizingFixedFit;
    // The table is 16 text lines tall; further rows scroll inside it.
    if (!ImGui::BeginTable("##table", columns, kFlags, ImVec2(0, 16 * ImGui::GetTextLineHeightWithSpacing())))
        return;
    for (int i = 0; i < columns; ++i) {
        // A header never narrower than its caption.
        const float header = ImGui::CalcTextSize(c.columns[std::size_t(i)].c_str()).x + 24.0f;
        const float width = std::max(
            header, std::size_t(i) < c.columnWidths.size() ? float(c.columnWidths[std::size_t(i)]) : 0.0f);
        ImGui::TableSetupColumn(c.columns[std::size_t(i)].c_str(), ImGuiTableColumnFlags_WidthFixed, width);
    }
    // Keeps the header row visible while the rows scroll.
    ImGui::TableSetupScrollFreeze(0, 1);
    // The sort is set only on the first frame after opening, so later header clicks are not
    // undone.
    if (scrollToSelection_) ShowSort(c, columns);
    ImGui::TableHeadersRow();
    if (ImGuiTableSortSpecs* sort = ImGui::TableGetSortSpecs(); sort && sort->SpecsDirty) {
        // The first frame reports the table's initial order, which is no click.
        const int column = SortedColumn(columns);
        if (!scrollToSelection_ && column >= 0) actions.push_back(Action(K::SortBy, c.id, column));
        // Cleared so that the same sort is not reported again next frame.
        sort->SpecsDirty = false;
    }
    for (std::size_t r = 0; r < c.rows.size(); ++r) {
        const std::vector<std::string>& row = c.rows[r];
        ImGui::TableNextRow();
        ImGui::PushID(int(r));
        for (int i = 0; i < columns; ++i) {
            ImGui::TableSetColumnIndex(i);
            const char* text = std::size_t(i) < row.size() ? row[std::size_t(i)].c_str() : "";
            // Only the first column holds the selectable, which spans all columns, so a click
            // anywhere on the row selects it.
            if (i > 0) {
                ImGui::TextUnformatted(text);
                continue;
            }
            const bool selected = c.value == int(r);
            constexpr ImGuiSelectableFlags kRowFlags =
                ImGuiSelectableFlags_SpanAllColumns | ImGuiSelectableFlags_AllowDoubleClick;
            if (ImGui::Selectable(text, selected, kRowFlags))
                actions.push_back(
                    Action(ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left) ? K::ActivateRow : K::Row, c.id,
                           int(r)));
            // Scrolls the selected row into view once per opening.
            if (selected && scrollToSelection_) ImGui::SetScrollHereY();
        }
        ImGui::PopID();
    }
    scrollToSelection_ = false;
    ImGui::EndTable();
}

// Enter presses the default button and Escape closes, unless a text field
// takes them; the arrows move a table's selection.
void ImGuiDialog::DrawKeys(std::vector<DialogAction>& actions) {
    if (ImGui::GetIO().WantTextInput) return;
    const bool enter = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false) ||
                       ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter), false);
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false))
        actions.push_back(Action(K::Close, 0));
    // The arrows repeat while held, unlike Enter and Escape, which pass false.
    const int step = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_UpArrow))     ? -1
                     : ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_DownArrow)) ? 1
                                                                                   : 0;
    for (const DialogControl& c : view_.controls) {
        // Controls on another tab are skipped; controls with page -1 always count.
        if (!c.visible || !c.enabled || (c.page >= 0 && c.page != view_.page)) continue;
        // Every visible, enabled default button on the current page is pressed.
        if (enter && c.kind == ControlKind::Button && c.isDefault) actions.push_back(Action(K::Press, c.id));
        if (step != 0 && c.kind == ControlKind::Table && !c.rows.empty()) {
            // Clamped to the rows. For example, on row 0 Up gives -1, which clamps to 0; that
            // equals the current value, so no action is sent.
            const int row = std::clamp(c.value + step, 0, int(c.rows.size()) - 1);
            if (row != c.value) actions.push_back(Action(K::Row, c.id, row));
        }
    }
}

}  // namespace vellum
