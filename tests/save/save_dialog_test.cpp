/*
 * Drives the save/load dialog made by MakeSaveLoadDialog over a three-page game played in the
 * test. Helpers find controls by id, read the slot list's rows, and apply input-script dialog
 * lines by resolving them with ActionForLine and passing the action to Act. Saving lists slots 01
 * to 98, while loading adds the quick-save slot 99. The tests cover a save and load through the
 * dialog, comments cut to 30 bytes, deletion, the remembered selection, sorting by a header, and
 * comments the code page cannot hold.
 */
#include "save/save_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/engine_state.h"
#include "core/state_dump.h"
#include "platform/input_event.h"
#include "save/save_game.h"
#include "support/played_game.h"
#include "three_page_game.h"

namespace vellum {
namespace {

using test::DumpWithoutClocks;
using test::kThreePages;

// These are the columns after the slot number of an unused row in the loading list.
const std::vector<std::string> kUnusedRow = {" 未登録", " ", " "};

// Throws for an unknown id, so a missing control fails the test instead of yielding a dangling
// reference.
const DialogControl& ControlOf(const Dialog& dialog, int id) {
    for (const DialogControl& control : dialog.view().controls)
        if (control.id == id) return control;
    throw std::logic_error("no control " + std::to_string(id));
}

const DialogControl& List(const Dialog& dialog) {
    return ControlOf(dialog, kSaveDialogSlotList);
}

// The first column of every row, in the order shown.
std::vector<std::string> SlotOrder(const Dialog& dialog) {
    std::vector<std::string> slots;
    for (const auto& row : List(dialog).rows) slots.push_back(row[0]);
    return slots;
}

// Returns an empty row when no row shows that slot number.
std::vector<std::string> RowOf(const Dialog& dialog, const std::string& slot) {
    for (const auto& row : List(dialog).rows)
        if (row[0] == slot) return row;
    return {};
}

class SaveDialogTest : public test::PlayedGameTest {
  protected:
    void Start(const std::string& input = "") {
        StartGame({{"main", kThreePages}}, input);
        // Playing to 1000 ms puts the game on its first page before any dialog opens.
        PlayUntil(1000);
    }
    SaveContext& context() { return *state; }
    std::unique_ptr<Dialog> Open(bool saving) { return MakeSaveLoadDialog(context(), saving); }

    // What an input script's `dialog <caption> [value]` line does.
    static void Line(Dialog& dialog, std::string_view caption, std::string_view value = "") {
        std::string why;
        // When the caption or value matches nothing, why explains it and the assertion ends the
        // helper.
        const auto action = ActionForLine(dialog.view(), caption, value, why);
        ASSERT_TRUE(action) << why;
        dialog.Act(*action);
    }
    void SaveWithComment(int slot, std::string_view commentUtf8) {
        // The comment is stored in the code page. quiet keeps SaveGame from showing a message box.
        const std::string comment = *platform->codec.FromUtf8(commentUtf8);
        ASSERT_TRUE(SaveGame(context(), slot, SaveRequest{.quiet = true, .comment = comment}));
    }
    std::string FileComment(int slot) {
        const auto columns = ReadSlotColumns(context(), slot);
        // "(no slot)" makes a failed comparison readable when the slot cannot be read.
        return columns ? platform->codec.ToUtf8(columns->comment) : "(no slot)";
    }
};

TEST_F(SaveDialogTest, SavingOffersSlotsToNinetyEightAndLoadingShowsTheQuickSaveInNinetyNine) {
    Start();
    // QuickSave fills slot 99, which only the loading list shows.
    ASSERT_TRUE(QuickSave(context()));

    const auto saving = Open(true);
    EXPECT_EQ(saving->view().caption, "セーブ");
    EXPECT_EQ(List(*saving).rows.size(), 98u);
    EXPECT_EQ(SlotOrder(*saving).back(), "98");
    std::string why;
    // With no row 99 in the saving list, the line cannot be resolved.
    EXPECT_FALSE(ActionForLine(saving->view(), "スロット", "99", why));

    const auto loading = Open(false);
    EXPECT_EQ(loading->view().caption, "ロード");
    ASSERT_EQ(List(*loading).rows.size(), 99u);
    // Row 98 is slot 99, since rows are zero-based in slot order.
    const auto quick = List(*loading).rows[98];
    EXPECT_EQ(quick[0], "99");
    EXPECT_EQ(quick[3], "Quick Save");
    EXPECT_EQ(std::vector(List(*loading).rows[0].begin() + 1, List(*loading).rows[0].end()), kUnusedRow);
}

TEST_F(SaveDialogTest, SavingThroughTheDialogThenLoadingThroughItBringsTheGameBack) {
    // The clicks at 1500 and 3500 ms turn the pages, so at 3000 ms the game is on the second page
    // and the dump is taken there.
    Start("1500 click 400 300\n3500 click 400 300\n");
    PlayUntil(3000);  // the second page
    const std::string saved = DumpWithoutClocks(*state);
    auto saving = Open(true);
    Line(*saving, "スロット", "07");
    Line(*saving, "ユーザーコメント", "二ページ目");
    Line(*saving, "セーブ");  // the action button, not the label of the same text
    EXPECT_TRUE(saving->closed());
    EXPECT_EQ(FileComment(7), "二ページ目");
    EXPECT_TRUE(platform->messageBox->shown.empty());  // quiet

    // Playing past the second click changes the state before the load.
    PlayUntil(4500);
    ASSERT_EQ(state->vars.V(10), 9);
    auto loading = Open(false);
    EXPECT_EQ(RowOf(*loading, "07")[3], "二ページ目");
    // Activating row 6, which is slot 07, loads it and closes the dialog.
    loading->Act(DialogAction::On(DialogAction::Kind::ActivateRow, kSaveDialogSlotList, 6));
    EXPECT_TRUE(loading->closed());
    EXPECT_EQ(DumpWithoutClocks(*state), saved);
}

TEST_F(SaveDialogTest, LoadingAnEmptySlotDoesNothing) {
    Start();
    auto loading = Open(false);
    Line(*loading, "スロット", "05");
    // Neither Enter nor activating row 4 (slot 05) closes the dialog on an empty slot.
    loading->Key(kKeyEnter);
    loading->Act(DialogAction::On(DialogAction::Kind::ActivateRow, kSaveDialogSlotList, 4));
    EXPECT_FALSE(loading->closed());
    EXPECT_FALSE(ControlOf(*loading, kSaveDialogCommentButton).enabled);
}

// The comment is cut to 30 bytes between characters, in the box and the file.
TEST_F(SaveDialogTest, ALongCommentIsCutBetweenCharactersInTheBoxAndTheFile) {
    struct Case {
        const char* typed;
        const char* kept;
    };
    // Full-width characters take two bytes each, so 16 of them (32 bytes) keep 15. "a" plus 15 of
    // them is 31 bytes. The last one would be split, so 14 are kept, giving 29 bytes.
    const Case cases[] = {
        {"あいうえおかきくけこさしすせそた", "あいうえおかきくけこさしすせそ"},  // 16 full-width
        {"aあいうえおかきくけこさしすせそ", "aあいうえおかきくけこさしすせ"},  // 31 bytes: no half character
    };
    Start();
    // Slot 03 must already hold a save for a comment to be registered on it.
    SaveWithComment(3, "前");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        auto dialog = Open(false);
        Line(*dialog, "スロット", "03");
        Line(*dialog, "ユーザーコメント", c.typed);
        // The button is found by its full caption, and it rewrites both the row and the file.
        Line(*dialog, "コメント登録(最大全角15文字)");
        EXPECT_EQ(ControlOf(*dialog, kSaveDialogCommentBox).text, c.kept);
        EXPECT_EQ(RowOf(*dialog, "03")[3], c.kept);
        EXPECT_EQ(FileComment(3), c.kept);
    }
}

TEST_F(SaveDialogTest, DeleteRemovesTheSlotAtOnceWithoutAsking) {
    Start();
    SaveWithComment(2, "消す");
    auto dialog = Open(true);
    Line(*dialog, "スロット", "02");
    EXPECT_EQ(ControlOf(*dialog, kSaveDialogCommentBox).text, "消す");
    ASSERT_TRUE(ControlOf(*dialog, kSaveDialogCommentButton).enabled);
    Line(*dialog, "削除");
    EXPECT_FALSE(ReadSlotColumns(context(), 2));
    EXPECT_TRUE(platform->messageBox->shown.empty());
    EXPECT_FALSE(dialog->closed());
    // A deleted row shows its slot and " 未登録", with empty date and comment columns.
    EXPECT_EQ(RowOf(*dialog, "02"), (std::vector<std::string>{"02", " 未登録", "", ""}));
    EXPECT_EQ(ControlOf(*dialog, kSaveDialogCommentBox).text, "");
    EXPECT_FALSE(ControlOf(*dialog, kSaveDialogCommentButton).enabled);
}

TEST_F(SaveDialogTest, ReopeningSelectsTheSlotChosenLast) {
    Start();
    auto loading = Open(false);
    Line(*loading, "スロット", "99");
    Line(*loading, "閉じる");
    EXPECT_TRUE(loading->closed());
    // The list value is the zero-based row, so slot 99 is 98.
    EXPECT_EQ(List(*Open(false)).value, 98);
    // Saving has no slot 99: its last row is chosen instead.
    auto saving = Open(true);
    EXPECT_EQ(List(*saving).value, 97);
    Line(*saving, "スロット", "05");
    // Down moves from slot 05 to 06. Escape closes the dialog but still keeps that selection for
    // the next opening.
    saving->Key(kKeyDown);
    saving->Key(kKeyEscape);
    EXPECT_TRUE(saving->closed());
    EXPECT_EQ(List(*Open(true)).value, 5);  // slot 06
}

TEST_F(SaveDialogTest, AHeaderSortsAscendingThenDescendingThenAscendingIgnoringCase) {
    Start();
    SaveWithComment(1, "b");
    SaveWithComment(2, "A");
    SaveWithComment(3, "C");
    auto dialog = Open(false);
    Line(*dialog, "スロット", "01");
    // Column 3 is the comment.
    const auto sortByComment = DialogAction::On(DialogAction::Kind::SortBy, kSaveDialogSlotList, 3);
    // Ascending ignores case, so A, b, C becomes slots 02, 01, 03.
    const std::vector<std::string> ascending = {"02", "01", "03"};  // A, b, C
    const std::vector<std::string> descending = {"03", "01", "02"};

    dialog->Act(sortByComment);
    auto order = SlotOrder(*dialog);
    EXPECT_EQ(std::vector(order.end() - 3, order.end()), ascending);
    // Empty slots hold " ", which sorts before letters, so the unused rows come first in slot
    // order.
    EXPECT_EQ(order.front(), "04");  // the empty slots' " " first, in slot order
    EXPECT_EQ(List(*dialog).sortColumn, 3);
    EXPECT_FALSE(List(*dialog).sortDescending);
    // value is re-pointed at slot 01's new row after the sort.
    EXPECT_EQ(SlotOrder(*dialog)[std::size_t(List(*dialog).value)], "01");  // the selection follows

    dialog->Act(sortByComment);
    order = SlotOrder(*dialog);
    EXPECT_EQ(std::vector(order.begin(), order.begin() + 3), descending);
    EXPECT_TRUE(List(*dialog).sortDescending);

    // A third press returns to ascending.
    dialog->Act(sortByComment);
    order = SlotOrder(*dialog);
    EXPECT_EQ(std::vector(order.end() - 3, order.end()), ascending);
    EXPECT_FALSE(List(*dialog).sortDescending);

    // The next showing keeps the sort.
    EXPECT_EQ(SlotOrder(*Open(false)), order);
    // Another header starts ascending.
    dialog->Act(DialogAction::On(DialogAction::Kind::SortBy, kSaveDialogSlotList, 0));
    // Sorting by column 0 starts ascending, so slot 01 comes first.
    EXPECT_EQ(SlotOrder(*dialog).front(), "01");
    EXPECT_FALSE(List(*dialog).sortDescending);
}

// A character the code page lacks is not stored as something else.
TEST_F(SaveDialogTest, ACommentTheCodePageCannotHoldIsRefused) {
    Start();
    SaveWithComment(4, "古い");
    auto dialog = Open(false);
    Line(*dialog, "スロット", "04");
    // The emoji has no place in the code page, so the box keeps the old comment and shows a note.
    Line(*dialog, "ユーザーコメント", "寿司🍣");
    const DialogControl& box = ControlOf(*dialog, kSaveDialogCommentBox);
    EXPECT_EQ(box.text, "古い");
    EXPECT_FALSE(box.note.empty());
    Line(*dialog, "コメント登録(最大全角15文字)");
    // Registering after the refusal leaves the old comment in the file.
    EXPECT_EQ(FileComment(4), "古い");

    Line(*dialog, "ユーザーコメント", "新しい");
    // Text the code page can hold clears the note.
    EXPECT_TRUE(ControlOf(*dialog, kSaveDialogCommentBox).note.empty());
}

}  // namespace
}  // namespace vellum
