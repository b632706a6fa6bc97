/*
 * Tests ImGuiDialog against a real ImGui context with no renderer. Show hands the dialog a
 * DialogView. Each Frame call sets at most one key, runs a frame in which the dialog draws and
 * collects the DialogActions the input caused, and returns them. The tests check four things:
 * drawing alone yields no action, keys map to the expected actions, the table's sort arrow follows
 * the view on each opening, and a closed view draws nothing.
 */
#include "platform/sdl/imgui_dialog.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

namespace vellum {
namespace {

using K = DialogAction::Kind;

// An ImGui context without a renderer: frames are built and thrown away.
class ImGuiDialogTest : public testing::Test {
  protected:
    void SetUp() override {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        // No ini file, so window sizes and table sorts are neither loaded from nor saved to disk
        // between runs.
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(800, 600);
        io.DeltaTime = 1.0f / 60.0f;
        // Each ImGuiKey maps to itself as its index into io.KeysDown, so Frame can press a key
        // with io.KeysDown[key].
        for (ImGuiKey key : {ImGuiKey_Enter, ImGuiKey_Escape, ImGuiKey_UpArrow, ImGuiKey_DownArrow})
            io.KeyMap[key] = int(key);
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        // Builds the font atlas, which ImGui::NewFrame requires before any frame can start.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    }
    void TearDown() override { ImGui::DestroyContext(); }

    // ImGuiKey_COUNT stands for no key pressed.
    std::vector<DialogAction> Frame(ImGuiKey pressed = ImGuiKey_COUNT) {
        ImGuiIO& io = ImGui::GetIO();
        // Every key is released at the start of each frame, so a press lasts exactly one frame.
        for (bool& down : io.KeysDown) down = false;
        if (pressed != ImGuiKey_COUNT) io.KeysDown[pressed] = true;
        ImGui::NewFrame();
        std::vector<DialogAction> actions;
        dialog.Draw(actions);
        ImGui::Render();
        return actions;
    }

    // One control of every kind, on two pages and below them.
    static DialogView EveryKind() {
        DialogView view;
        view.open = true;
        view.serial = 1;
        view.caption = "設定";
        view.pages = {"one", "two"};
        view.controls = {DialogControl::Make(1, ControlKind::Label, "label", 0),
                         DialogControl::Make(2, ControlKind::TextField, "field", 0),
                         DialogControl::Make(3, ControlKind::CheckBox, "check", 0),
                         DialogControl::Make(4, ControlKind::RadioGroup, "radio", 0),
                         DialogControl::Make(5, ControlKind::DropDown, "drop", 1),
                         DialogControl::Make(6, ControlKind::Slider, "slider", 1),
                         DialogControl::Make(7, ControlKind::NumberField, "number", 1),
                         DialogControl::Make(8, ControlKind::Swatch, "swatch", 1),
                         DialogControl::Make(9, ControlKind::Table, "table"),
                         DialogControl::Make(10, ControlKind::Button, "close")};
        // The indexes count from zero, so controls[3] is the radio group with id 4 and controls[8]
        // is the table with id 9.
        view.controls[3].options = {"a", "b", "c"};
        view.controls[3].optionColumns = 2;
        view.controls[4].options = {"x", "y"};
        view.controls[5].vertical = true;
        view.controls[5].minimum = -255;
        view.controls[6].maximum = 23;
        view.controls[8].columns = {"スロット", "更新日時"};
        view.controls[8].rows = {{"01", "a"}, {"02", "b"}, {"03", "c"}};
        // Row 1 starts selected, so Up selects row 0 and Down selects row 2.
        view.controls[8].value = 1;
        // The close button, id 10, is the default, so Enter presses it.
        view.controls[9].isDefault = true;
        return view;
    }

    ImGuiDialog dialog;
};

TEST_F(ImGuiDialogTest, DrawsEveryKindOfControlWithoutActingOnItsOwn) {
    dialog.Show(EveryKind());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Frame().empty()) << "frame " << i;
    DialogView second = EveryKind();
    // Showing page 1 draws the controls of the other page.
    second.page = 1;
    dialog.Show(second);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Frame().empty()) << "frame " << i;
}

TEST_F(ImGuiDialogTest, KeysPressTheDefaultButtonCloseAndMoveTheSelection) {
    dialog.Show(EveryKind());
    // One quiet frame lets the dialog appear before any key reaches it.
    Frame();
    const std::pair<ImGuiKey, DialogAction> cases[] = {
        {ImGuiKey_Enter, DialogAction::On(K::Press, 10)},
        {ImGuiKey_Escape, DialogAction::On(K::Close)},
        {ImGuiKey_UpArrow, DialogAction::On(K::Row, 9, 0)},
        {ImGuiKey_DownArrow, DialogAction::On(K::Row, 9, 2)},
    };
    for (const auto& [key, expected] : cases) {
        // Each key pressed for one frame must give exactly one action.
        EXPECT_EQ(Frame(key), std::vector<DialogAction>{expected}) << key;
        Frame();  // the key is let go
    }
}

// The sort direction ImGui shows on each column of the one table drawn.
std::vector<int> ShownSort() {
    // Reads ImGui's internal table pool and returns the columns of the first live table. The tests
    // draw only one table.
    ImGuiContext& g = *ImGui::GetCurrentContext();
    for (int i = 0; i < g.Tables.GetMapSize(); ++i)
        if (ImGuiTable* table = g.Tables.TryGetMapData(i)) {
            std::vector<int> directions;
            for (int c = 0; c < table->ColumnsCount; ++c)
                directions.push_back(table->Columns[c].SortOrder < 0 ? 0 : table->Columns[c].SortDirection);
            return directions;
        }
    return {};
}

// The save and the load list share one sort but are different windows, each
// with a sort of its own in ImGui: the arrow follows the dialog's sort each
// time a dialog opens, and that is no click.
TEST_F(ImGuiDialogTest, TheSortArrowFollowsTheListWheneverADialogOpens) {
    DialogView view = EveryKind();
    view.controls[8].sortColumn = 1;
    view.controls[8].sortDescending = true;
    dialog.Show(view);
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(Frame().empty()) << "frame " << i;
    // Column 1 shows descending, matching sortColumn and sortDescending.
    EXPECT_EQ(ShownSort(), (std::vector<int>{0, ImGuiSortDirection_Descending}));
    // A new serial marks this Show as a new opening. The arrow must then move to column 0
    // ascending with no click on a header.
    view.serial = 2;
    view.controls[8].sortColumn = 0;
    view.controls[8].sortDescending = false;
    dialog.Show(view);
    // Moving the arrow to follow the view must itself yield no sort action.
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(Frame().empty()) << "frame " << i;
    EXPECT_EQ(ShownSort(), (std::vector<int>{ImGuiSortDirection_Ascending, 0}));
}

TEST_F(ImGuiDialogTest, AClosedViewDrawsNothing) {
    dialog.Show(EveryKind());
    Frame();
    // A default DialogView closes the dialog. Afterwards even Escape yields no Close action.
    dialog.Show(DialogView{});
    EXPECT_FALSE(dialog.open());
    EXPECT_TRUE(Frame(ImGuiKey_Escape).empty());
}

}  // namespace
}  // namespace vellum
