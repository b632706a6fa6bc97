/*
 * Shows the slot list for saving into or loading from a slot, and lets the player comment a saved
 * slot, delete one, or sort the list by any column. The constructor builds the controls, reads
 * each slot's header into a SlotRow, sorts, and selects the slot remembered in
 * context.save.dialog. Act takes each player action, checks that the named control exists and is
 * enabled, and hands it to one member that changes rows_, the comment text or the remembered
 * state. rows_ holds game text in display order and the table is only a UTF-8 copy of it, so each
 * change to rows_ is followed by ShowRows.
 */
#include "save/save_dialog.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "base/game_text.h"
#include "base/shift_jis.h"
#include "save/save_context.h"
#include "save/save_game.h"
#include "save/slot_paths.h"

namespace vellum {

namespace {

// Captions and messages the player sees (UTF-8).
constexpr std::string_view kSaveCaption = "セーブ";
constexpr std::string_view kLoadCaption = "ロード";
constexpr std::string_view kSlotListCaption = "スロット";
constexpr std::string_view kCommentCaption = "ユーザーコメント";
constexpr std::string_view kDeleteCaption = "削除";
constexpr std::string_view kCommentButtonCaption = "コメント登録(最大全角15文字)";
constexpr std::string_view kCloseCaption = "閉じる";

// A slot without a file reads " 未登録" (game text) in its date column.
constexpr std::string_view kUnusedSlotDate = " \x96\xA2\x93\x6F\x98\x5E";

// Limit on the comment in game-text bytes: it caps the text field and is the length the comment is
// cut to before it is saved or written into a slot.
constexpr int kCommentBytes = 30;
constexpr int kSavingSlots = 98;  // slot 99 belongs to the quick save
constexpr int kColumnCount = 4;   // slot, date, details, comment
constexpr int kCommentColumn = 3;

// One table row in game text, so sorting compares the bytes the slot files hold; ToView converts
// the cells only when they are shown.
struct SlotRow {
    int slot = 0;
    bool used = false;                                // the slot has a readable file
    std::array<std::string, kColumnCount> columns{};  // game text
};

// A readable header fills the date, details and comment cells; otherwise the unused-slot date and
// single spaces. The number is zero-padded to two digits, so slot 7 reads "07" and a text sort of
// column 0 keeps numeric order for slots below 100.
SlotRow ReadRow(SaveContext& context, int slot) {
    char number[8];
    std::snprintf(number, sizeof number, "%02d", slot);
    SlotRow row{.slot = slot};
    row.columns[0] = number;
    if (const auto header = ReadSlotColumns(context, slot)) {
        row.used = true;
        row.columns[1] = header->date;
        row.columns[2] = header->details;
        row.columns[3] = header->comment;
    } else {
        row.columns[1] = kUnusedSlotDate;
        row.columns[2] = row.columns[3] = " ";
    }
    return row;
}

// Text order without regard to the case of single-byte letters.
bool TextBefore(const std::string& a, const std::string& b) {
    return UpperCaseSjis(a) < UpperCaseSjis(b);
}

class SaveLoadDialog final : public Dialog {
  public:
    SaveLoadDialog(SaveContext& context, bool saving) : context_(context), saving_(saving) {
        BuildView();
        for (int slot = kFirstSlot; slot <= (saving ? kSavingSlots : kLastSlot); ++slot)
            rows_.push_back(ReadRow(context, slot));
        // Sorting comes before selecting because Select takes a row index; the table's value is
        // still -1 here, so the remembered slot is then looked up in the final order.
        SortRows();
        Select(RowOfRememberedSlot());
    }

    void Act(const DialogAction& action) override;

  private:
    SaveDialogMemory& memory() { return context_.save.dialog; }
    DialogControl& list() { return Control(kSaveDialogSlotList); }
    // Index into rows_ of the selected row, -1 while none; it is only meaningful while rows_ and
    // the table share one order.
    int selected() const { return Control(kSaveDialogSlotList).value; }

    void BuildView();
    void ShowRows();
    int RowOfRememberedSlot();
    void Select(int row);
    void SortRows();
    void SortBy(int column);
    void TakeComment(const std::string& utf8);
    void PerformAction();
    void RegisterComment();
    void DeleteSelected();
    std::string ToView(std::string_view gameText) const {
        return GameTextToUtf8(context_.text.platform, gameText);
    }

    SaveContext& context_;
    bool saving_;
    std::vector<SlotRow> rows_;  // in the order shown
    std::string comment_;        // the comment box's text as game text
};

// The table starts with nothing selected (value -1), the box is limited to kCommentBytes, and the
// delete, comment and close buttons sit on the line after the default action button.
void SaveLoadDialog::BuildView() {
    const std::string_view mode = saving_ ? kSaveCaption : kLoadCaption;
    view_.open = true;
    view_.caption = std::string(mode);
    view_.width = 494;
    view_.height = 408;

    auto& controls = view_.controls;
    controls.push_back(DialogControl::Make(kSaveDialogModeLabel, ControlKind::Label, std::string(mode)));
    DialogControl table =
        DialogControl::Make(kSaveDialogSlotList, ControlKind::Table, std::string(kSlotListCaption));
    table.columns = {"スロット", "更新日時", "詳細", "ユーザーコメント"};
    table.columnWidths = {0, 120, 150, 120};
    table.value = -1;
    controls.push_back(std::move(table));
    DialogControl box =
        DialogControl::Make(kSaveDialogCommentBox, ControlKind::TextField, std::string(kCommentCaption));
    box.maxBytes = kCommentBytes;
    controls.push_back(std::move(box));
    DialogControl action =
        DialogControl::Make(kSaveDialogActionButton, ControlKind::Button, std::string(mode));
    action.isDefault = true;
    controls.push_back(std::move(action));
    for (auto [id, caption] : {std::pair{kSaveDialogDeleteButton, kDeleteCaption},
                               std::pair{kSaveDialogCommentButton, kCommentButtonCaption},
                               std::pair{kSaveDialogCloseButton, kCloseCaption}}) {
        controls.push_back(DialogControl::Make(id, ControlKind::Button, std::string(caption)));
        controls.back().sameLine = true;
    }
}

// Rebuilds every table row from rows_ and copies the remembered sort for the header; the selected
// index is left as it is, so callers that reorder rows set it themselves.
void SaveLoadDialog::ShowRows() {
    DialogControl& table = list();
    table.rows.clear();
    for (const SlotRow& row : rows_) {
        std::vector<std::string> shown;
        for (const std::string& column : row.columns) shown.push_back(ToView(column));
        table.rows.push_back(std::move(shown));
    }
    table.sortColumn = memory().sortColumn;
    table.sortDescending = memory().sortDescending;
}

// The row of the slot chosen last time; the last row when this list has no
// such slot (the quick save's slot after loading, now saving).
int SaveLoadDialog::RowOfRememberedSlot() {
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].slot == memory().slot) return int(i);
    return int(rows_.size()) - 1;
}

// A used slot's comment fills the box and may be replaced; an empty slot
// has none.
void SaveLoadDialog::Select(int row) {
    if (row < 0 || row >= int(rows_.size())) return;
    list().value = row;
    const SlotRow& slotRow = rows_[std::size_t(row)];
    memory().slot = slotRow.slot;
    comment_ = slotRow.used ? slotRow.columns[kCommentColumn] : std::string();
    DialogControl& box = Control(kSaveDialogCommentBox);
    box.text = ToView(comment_);
    box.note.clear();
    // Act ignores presses on a disabled control, so an empty slot's comment can never be
    // registered through the button.
    Control(kSaveDialogCommentButton).enabled = slotRow.used;
}

// Slot order first, so that rows with equal texts stay in slot order either
// way; the selection follows its slot.
void SaveLoadDialog::SortRows() {
    // The selected slot is read before the rows move, so the selection can be found again by slot
    // number afterwards.
    const int slot = selected() >= 0 ? rows_[std::size_t(selected())].slot : 0;
    std::sort(rows_.begin(), rows_.end(), [](const SlotRow& a, const SlotRow& b) { return a.slot < b.slot; });
    const int column = memory().sortColumn;
    if (column >= 0 && column < kColumnCount) {
        const bool descending = memory().sortDescending;
        std::stable_sort(rows_.begin(), rows_.end(),
                         [column, descending](const SlotRow& a, const SlotRow& b) {
                             const std::string& x = a.columns[std::size_t(column)];
                             const std::string& y = b.columns[std::size_t(column)];
                             // Descending swaps the arguments instead of reversing the result, so
                             // ties keep ascending slot order: equal dates in slots 4 and 9 show 4
                             // before 9 either way.
                             return descending ? TextBefore(y, x) : TextBefore(x, y);
                         });
    }
    ShowRows();
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].slot == slot) list().value = int(i);
}

void SaveLoadDialog::SortBy(int column) {
    if (column < 0 || column >= kColumnCount) return;
    SaveDialogMemory& kept = memory();
    // Clicking the sorted column again flips the direction; any other column starts ascending.
    // With column 1 ascending, clicking 1 gives descending, 1 again ascending, then 2 ascending.
    kept.sortDescending = column == kept.sortColumn && !kept.sortDescending;
    kept.sortColumn = column;
    SortRows();
}

// A text the code page cannot hold is refused whole: the box keeps what it
// had and says why, rather than storing a changed comment.
void SaveLoadDialog::TakeComment(const std::string& utf8) {
    DialogControl& box = Control(kSaveDialogCommentBox);
    // Gives nothing when some character of the UTF-8 text has no form in the code page.
    std::optional<std::string> text = FieldTextToGame(*context_.text.platform.textCodec, utf8, 0);
    if (!text) {
        box.note = std::string(kRefusedTextNote);
        return;
    }
    comment_ = std::move(*text);
    box.text = ToView(comment_);
    box.note.clear();
}

void SaveLoadDialog::PerformAction() {
    const int row = selected();
    if (row < 0) return;
    const SlotRow& slotRow = rows_[std::size_t(row)];
    if (!saving_ && !slotRow.used) return;
    const int slot = slotRow.slot;
    // The slot and the cut comment are taken before Close; the cut keeps a two-byte character
    // whole at the 30-byte limit.
    const std::string comment(CutBetweenCharacters(comment_, kCommentBytes));
    // Closed first: the save or load may show the stage before it returns.
    Close();
    if (saving_)
        SaveGame(context_, slot, SaveRequest{.quiet = true, .comment = comment});
    else
        LoadGame(context_, slot, true);
}

// The comment is cut between characters, so a full-width character never
// loses its second byte, and the box shows what the file got.
void SaveLoadDialog::RegisterComment() {
    const int row = selected();
    if (row < 0 || !rows_[std::size_t(row)].used) return;
    SlotRow& slotRow = rows_[std::size_t(row)];
    comment_ = std::string(CutBetweenCharacters(comment_, kCommentBytes));
    DialogControl& box = Control(kSaveDialogCommentBox);
    box.text = ToView(comment_);
    box.note.clear();
    // The box already shows the cut comment even if writing fails; the cell changes only after a
    // successful write, and the rows are not sorted again, so the row keeps its place.
    if (!WriteSlotComment(context_, slotRow.slot, comment_)) return;
    slotRow.columns[kCommentColumn] = comment_;
    ShowRows();
}

// No check that the row is used; a failed DeleteSlot leaves the row and the box as they were.
void SaveLoadDialog::DeleteSelected() {
    const int row = selected();
    if (row < 0) return;
    SlotRow& slotRow = rows_[std::size_t(row)];
    if (!DeleteSlot(context_, slotRow.slot)) return;
    slotRow.used = false;
    slotRow.columns[1] = kUnusedSlotDate;
    slotRow.columns[2].clear();
    slotRow.columns[3].clear();
    ShowRows();
    // Selecting the row again empties the comment box and disables the comment button now that the
    // row is unused.
    Select(row);
}

// Close is honoured at any time; every other action needs an open dialog and an enabled control
// with the action's id, and row numbers are range-checked before they index rows_.
void SaveLoadDialog::Act(const DialogAction& action) {
    using K = DialogAction::Kind;
    if (action.kind == K::Close) return Close();
    const auto control = std::find_if(view_.controls.begin(), view_.controls.end(),
                                      [&](const DialogControl& c) { return c.id == action.control; });
    if (closed() || control == view_.controls.end() || !control->enabled) return;
    switch (action.kind) {
        case K::Press:
            if (action.control == kSaveDialogActionButton) return PerformAction();
            if (action.control == kSaveDialogDeleteButton) return DeleteSelected();
            if (action.control == kSaveDialogCommentButton) return RegisterComment();
            if (action.control == kSaveDialogCloseButton) return Close();
            return;
        case K::Text:
            if (action.control == kSaveDialogCommentBox) TakeComment(action.text);
            return;
        case K::Row:
        case K::ActivateRow:
            if (action.control != kSaveDialogSlotList || action.number < 0 ||
                action.number >= int(rows_.size()))
                return;
            Select(action.number);
            if (action.kind == K::ActivateRow) PerformAction();
            return;
        case K::SortBy:
            if (action.control == kSaveDialogSlotList) SortBy(action.number);
            return;
        default:
            return;
    }
}

}  // namespace

std::unique_ptr<Dialog> MakeSaveLoadDialog(SaveContext& context, bool saving) {
    return std::make_unique<SaveLoadDialog>(context, saving);
}

}  // namespace vellum
