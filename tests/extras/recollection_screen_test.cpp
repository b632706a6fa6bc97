#include "extras/recollection_screen.h"

#include <gtest/gtest.h>

#include "choices/tree_fixture.h"
#include "core/menu_actions.h"
#include "core/play_modes.h"
#include "core/screen_stack.h"
#include "extras/recollection_replay.h"
#include "menus/dialog_slot.h"
#include "script/system_values.h"

namespace vellum {
namespace {

// Cell places of the grid below: the header takes row 0, ALPHA, BETA and
// GAMMA stand in row 1.
constexpr int kAlphaX = 30, kBetaX = 200, kRow1Y = 175;
constexpr int kPlayX = 700, kPlayY = 560, kLeaveX = 600, kLeaveY = 560;

// A screen over one tab: "*GROUP" (1), ALPHA (2), BETA (3) and GAMMA (4),
// whose scripts are SA, SB and SC; the scene scripts K_SA and K_SB mark
// V001 and V002, K_SC does not exist. MAIN opens the screen and marks V010
// when it goes on.
class RecollectionScreenTest : public test::ScreenFixture {
  protected:
    void SetUp() override {
        AddPicture("ss_kaiso", test::SolidPicture(800, 600, 60, 20, 20));
        AddPicture("ss_kaiso2", test::SolidPicture(800, 600, 20, 160, 220));
        AddPicture("ss_kaiso_p", test::SolidPicture(56, 464, 90, 90, 90));
        AddScript("SYS_FLASHBAK",
                  {":SETTING", "ONE", ":ONE", "*GROUP", "ALPHA,SA", "BETA,SB", "GAMMA,SC", ":END"});
        AddScript("K_SA", {"!V001=1", "@exit"});
        AddScript("K_SB", {"!V002=1", "@exit"});
        AddScript("SA", {"@gra ASKY,1", "@spr BAKANE,7"});
        AddScript("MAIN", {"@kaisou", "!V010=1"});
        Install();
        ReadRecollectionList(state->recollectionContext);
        for (int n : {1, 2, 3, 4}) state->vars.recollection.set(n);
        StartMain();
        Step();
        ASSERT_EQ(state->run.RunMode, kRunRecollection);
    }
    void Click(int x, int y, bool left = true) {
        PBMouseMove(*state, x, y);
        PBMouseDown(*state, left);
        PBMouseUp(*state, left);
    }
    void Drag(int fromX, int fromY, int toX, int toY) {
        PBMouseMove(*state, fromX, fromY);
        PBMouseDown(*state, true);
        PBMouseMove(*state, toX, toY);
        PBMouseUp(*state, true);
        state->recollection.screen.doubleClickTicks = 0;  // no second click follows
    }
    std::span<std::int32_t, kSlotEntries> Slot(int s) { return SlotEntries(state->recollectionRecords, s); }
    bool Visible(MenuItemId id) { return ItemOf(state->menus, id).visible; }
    std::string Script() { return CurrentScript(); }
};

TEST(RecollectionHitTests, FindTheItemUnderThePointer) {
    GridPage page;
    page.cells[3] = 2;
    page.cells[4] = 3;
    struct Case {
        int x, y, item;
    };
    const Case cases[] = {
        {25, 170, kItemGridFirst + 3},
        {190, 184, kItemGridFirst + 3},
        {191, 170, kItemGridFirst + 4},
        {24, 170, kItemNone},
        {400, 170, kItemNone},
        {200, 500, kItemNone},
        {568, 155, kItemSlotRowFirst},
        {767, 182, kItemSlotRowFirst + 1},
        {600, 183, kItemNone},
        {567, 160, kItemNone},
        {561, 547, kItemCommandFirst + 1},
        {670, 588, kItemCommandFirst + 1},
        {671, 560, kItemNone},
        {674, 504, kItemCommandFirst + 3},
        {783, 588, kItemCommandFirst + 2},
        {419, 586, kItemCommandFirst + 7},
        {72, 514, kItemSelectorFirst},
        {511, 556, kItemSelectorFirst + 9},
        {512, 530, kItemNone},
        {72, 557, kItemNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecollectionItemAt(page, 2, c.x, c.y), c.item) << "(" << c.x << ", " << c.y << ")";
    struct TabCase {
        int x, y, tab;
    };
    for (const TabCase& c : {TabCase{18, 83, 0}, TabCase{154, 141, 0}, TabCase{155, 100, -1},
                             TabCase{166, 83, 1}, TabCase{18, 142, -1}, TabCase{610, 90, 4}})
        EXPECT_EQ(TabAt(c.x, c.y), c.tab) << "(" << c.x << ", " << c.y << ")";
}

TEST_F(RecollectionScreenTest, OpensWithTheGridAndAFreshSlotName) {
    const GridPage& page = state->recollection.screen.page;
    EXPECT_EQ(page.cells[3], 2);
    EXPECT_EQ(page.cells[4], 3);
    EXPECT_EQ(page.cells[5], 4);
    EXPECT_EQ(SlotName(state->recollectionRecords, 0), "Record Slot 1");
    Click(72 + 44 * 9 + 5, 530);
    EXPECT_EQ(state->recollection.screen.slot, 9);
    EXPECT_EQ(SlotName(state->recollectionRecords, 9), "Record Slot 10");
    // The lit picture is green where the screen is dark: the hovered
    // selector and the current one show lit.
    EXPECT_EQ(test::BgrAt(Window(), 72 + 44 * 9 + 2, 520)[1], 160);
    EXPECT_EQ(test::BgrAt(Window(), 72 + 2, 520)[1], 20);
}

TEST_F(RecollectionScreenTest, HoveringAGridSceneLightsItsLabel) {
    PBMouseMove(*state, kAlphaX, kRow1Y);
    EXPECT_EQ(state->recollection.screen.hovered, kItemGridFirst + 3);
    bool lime = false;
    for (int y = 170; y < 185; ++y)
        for (int x = 25; x < 80; ++x) {
            const auto p = test::BgrAt(Window(), x, y);
            lime = lime || (p[1] > p[0] + 60 && p[1] > p[2] + 60);
        }
    EXPECT_TRUE(lime);
    PBMouseMove(*state, 450, 300);
    EXPECT_EQ(state->recollection.screen.hovered, kItemNone);
}

// Two drags build the playlist; kaiso.dat keeps it as the game's bytes.
TEST_F(RecollectionScreenTest, DraggingScenesIntoTheSlotWritesThemToKaisoDat) {
    Drag(kBetaX, kRow1Y, 600, 200);   // anywhere on the empty panel: the first row
    Drag(kAlphaX, kRow1Y, 600, 160);  // onto BETA's row: before it
    Drag(kBetaX, kRow1Y, 300, 300);   // let go over the grid: nothing
    state->systemDataLoaded = true;   // as a start-up leaves it
    ASSERT_TRUE(WriteSystemData(state->systemDataContext));
    const auto file = platform.files.ReadFile(dir.File("kaiso.dat"));
    ASSERT_TRUE(file);
    ASSERT_EQ(file->size(), 2640u);
    const std::vector<std::uint8_t> firstEntries(file->begin(), file->begin() + 12);
    EXPECT_EQ(firstEntries, (std::vector<std::uint8_t>{2, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0}));
    const std::string name(file->begin() + 2000, file->begin() + 2014);
    EXPECT_EQ(name, std::string("Record Slot 1") + '\0');

    Drag(600, 160, 600, 400);  // ALPHA moves below BETA
    EXPECT_EQ(Slot(0)[0], 3);
    EXPECT_EQ(Slot(0)[1], 2);
    Drag(600, 160, 100, 100);  // BETA dragged out of the panel
    EXPECT_EQ(Slot(0)[0], 2);
    EXPECT_EQ(Slot(0)[1], 0);
}

// The first click starts a drag that its release ends harmlessly; the
// second within five ticks plays the scene alone.
TEST_F(RecollectionScreenTest, ADoubleClickPlaysTheSceneAlone) {
    Click(kAlphaX, kRow1Y);
    EXPECT_EQ(Slot(0)[0], 0);
    EXPECT_EQ(state->run.RunMode, kRunRecollection);
    for (int k = 0; k < 4; ++k) RecTick(state->recollectionContext);
    Click(kAlphaX, kRow1Y);
    EXPECT_EQ(state->run.RunMode, kRunScript);
    EXPECT_EQ(Script(), "k_SA");
    EXPECT_EQ(state->script.ReplayContext, 2);
    EXPECT_FALSE(Visible(MenuItemId::N1));
    EXPECT_TRUE(Visible(MenuItemId::N2) && Visible(MenuItemId::N19));
    Step();
    EXPECT_EQ(state->vars.V(1), 1);
    EXPECT_EQ(state->run.RunMode, kRunRecollection) << "after the only scene, the screen";
}

TEST_F(RecollectionScreenTest, ClicksFiveTicksApartStartTwoDrags) {
    Click(kAlphaX, kRow1Y);
    for (int k = 0; k < 5; ++k) RecTick(state->recollectionContext);
    Click(kAlphaX, kRow1Y);
    EXPECT_EQ(state->run.RunMode, kRunRecollection);
}

// The slot plays its scenes in order; after the last the screen comes
// back with track 11, and the leave button lets the story go on.
TEST_F(RecollectionScreenTest, APlaylistRunsItsScenesAndReturnsToTheScreen) {
    Slot(0)[0] = 2;
    Slot(0)[1] = 3;
    Click(kPlayX, kPlayY);
    EXPECT_EQ(Script(), "k_SA");
    EXPECT_TRUE(Visible(MenuItemId::N1)) << "a second scene follows";
    Step();
    EXPECT_EQ(Script(), "k_SB");
    EXPECT_FALSE(Visible(MenuItemId::N1));
    EXPECT_TRUE(Visible(MenuItemId::N2));
    Step();
    EXPECT_EQ(state->vars.V(1) + state->vars.V(2), 2);
    EXPECT_EQ(state->run.RunMode, kRunRecollection);
    EXPECT_EQ(state->script.ReplayContext, 0);
    EXPECT_EQ(state->vars.S(kRequestedTrackValue), 11);
    EXPECT_FALSE(Visible(MenuItemId::N2) || Visible(MenuItemId::N19));
    EXPECT_EQ(Script(), "MAIN");
    Click(kLeaveX, kLeaveY);
    EXPECT_EQ(state->run.RunMode, kRunScript);
    Step();
    EXPECT_EQ(state->vars.V(10), 1) << "the story goes on after kaisou";
}

// GAMMA's scene script is missing and kaiso.dat names a line the list does
// not have: the playlist passes over the first and ends at the second.
TEST_F(RecollectionScreenTest, ASceneThatCannotLoadIsPassedOver) {
    Slot(0)[0] = 4;
    Slot(0)[1] = 2;
    Slot(0)[2] = 999;
    Slot(0)[3] = 3;
    Click(kPlayX, kPlayY);
    EXPECT_EQ(Script(), "k_SA");
    EXPECT_FALSE(Visible(MenuItemId::N1));
    Step();
    EXPECT_EQ(state->run.RunMode, kRunRecollection);
    EXPECT_EQ(state->vars.V(2), 0);
}

TEST_F(RecollectionScreenTest, NextSceneAndEndReplayFromTheMenus) {
    Slot(0)[0] = 2;
    Slot(0)[1] = 3;
    Click(kPlayX, kPlayY);
    ChooseMenuByCaption(*state, "次シーンへ");
    RunPendingActions(*state);
    EXPECT_EQ(Script(), "k_SB");
    ChooseMenuByCaption(*state, "回想終了");
    RunPendingActions(*state);
    EXPECT_EQ(state->run.RunMode, kRunRecollection);
    EXPECT_EQ(Script(), "MAIN");
    EXPECT_EQ(state->vars.V(2), 0);
}

TEST_F(RecollectionScreenTest, SaveAndLoadStayOffWhileASceneRuns) {
    Slot(0)[0] = 2;
    Click(kPlayX, kPlayY);
    RunPendingActions(*state);
    for (MenuItemId id : {MenuItemId::N5, MenuItemId::N8, MenuItemId::N9, MenuItemId::N10})
        EXPECT_FALSE(ItemOf(state->menus, id).enabled) << int(id);
}

// The name is cut to 24 bytes without splitting a character.
TEST_F(RecollectionScreenTest, TheSlotNameDialogKeepsTwentyFourBytes) {
    Click(430, 570);
    RunDialogActions(*state);
    ASSERT_EQ(OpenDialogCaption(state->dialogs), "回想スロット");
    ActOnDialogLine(state->dialogs,
                    "回想スロットに名前を付けます（全角12文字まで） aあいうえおかきくけこさし");
    ActOnDialogLine(state->dialogs, "OK");
    RunDialogActions(*state);
    EXPECT_EQ(OpenDialogCaption(state->dialogs), "");
    const std::string_view name = SlotName(state->recollectionRecords, 0);
    EXPECT_EQ(name.size(), 23u);
    EXPECT_EQ(platform.codec.ToUtf8(std::string(name)), "aあいうえおかきくけこさ");

    Click(430, 570);
    RunDialogActions(*state);
    ActOnDialogLine(state->dialogs, "回想スロットに名前を付けます（全角12文字まで） other");
    ActOnDialogLine(state->dialogs, "キャンセル");
    RunDialogActions(*state);
    EXPECT_EQ(SlotName(state->recollectionRecords, 0).size(), 23u) << "Cancel keeps the name";
}

TEST_F(RecollectionScreenTest, ARightClickPreviewsTheScenePicturesAndAClickEndsIt) {
    PBMouseMove(*state, kAlphaX, kRow1Y);
    PBMouseDown(*state, false);
    EXPECT_EQ(state->recollection.screen.pendingPreview, 2);
    RecIdle(state->recollectionContext);
    EXPECT_EQ(state->recollection.screen.pendingPreview, 0);
    EXPECT_FALSE(state->recollection.screen.previewRunning);
    EXPECT_EQ(state->stage.layout.names[0], "BAKANE") << "the scene's characters were set";
    EXPECT_EQ(test::BgrAt(Window(), 700, 20), test::BgrAt(state->surfaces.BackBuffer, 700, 20));
}

}  // namespace
}  // namespace vellum
