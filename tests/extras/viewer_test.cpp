/*
 * Tests the gallery viewer that a `@viewer` line opens: picture, scene and music views are written
 * as a VIEW script, and the tests check how entries unlock, light, page, replay and hand control
 * back to the story. Open writes the script, installs it and builds the viewer lists. It then runs
 * MAIN up to its `@viewer` line. Each test then drives the pointer with PBMouseMove, PBMouseDown
 * and PBMouseUp and reads state fields or window pixels. Pictures are told apart by colour: each
 * story picture's green is the third letter of its name, and each TALL row's blue is its row
 * number divided by 5.
 */
#include "extras/viewer.h"

#include <gtest/gtest.h>

#include "choices/tree_fixture.h"
#include "core/frame_loop.h"
#include "core/menu_actions.h"
#include "core/play_modes.h"
#include "core/screen_stack.h"
#include "extras/recollection_screen.h"
#include "script/system_values.h"

namespace vellum {
namespace {

using Bgr = std::array<int, 3>;
// A cover over a full mask keeps 255/256 of its colour: 250 shows as 249.
constexpr Bgr kPage{40, 40, 40}, kLit{200, 200, 200}, kPlate{0, 0, 249}, kPlate2{249, 0, 0};
// Matches THM_SIZE:100,80 in the views, so a cover's colour half is exactly one thumbnail.
constexpr int kThumbW = 100, kThumbH = 80;

// A cover the size of a thumbnail: its colour left of a full mask.
Surface SideBySide(int w, int h, std::uint8_t blue, std::uint8_t green, std::uint8_t red) {
    // Twice as wide as the thumbnail: the colour goes in the left half and the mask in the right
    // half.
    Surface s(2 * w, h);
    // The white fill leaves the right half as a full mask.
    s.fill(255, 255, 255);
    Surface colour = test::SolidPicture(w, h, blue, green, red);
    // Three bytes per pixel, so w * 3 bytes copy exactly the left w pixels of each row.
    for (int y = 0; y < h; ++y) std::copy_n(colour.row(y), w * 3, s.row(y));
    return s;
}

// Ten digit bands of 8 x 10; digit k is green 20 k + 5.
Surface DigitSheet() {
    // The left 8 columns hold the digits and the right 8 stay white as their full mask.
    Surface s(16, 100);
    s.fill(255, 255, 255);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 8; ++x) {
            std::uint8_t* p = s.row(y) + x * 3;
            p[0] = 0;
            // y / 10 picks the band: row 63 is in band 6 and gets green 125.
            p[1] = std::uint8_t(20 * (y / 10) + 5);
            p[2] = 0;
        }
    return s;
}

// Each row's blue is its number / 5: the rows on the window tell the offset.
Surface TallPicture() {
    Surface s(800, 1200);
    for (int y = 0; y < 1200; ++y)
        for (int x = 0; x < 800; ++x) s.row(y)[x * 3] = std::uint8_t(y / 5);
    return s;
}

// Picture view VIEW_1 (two pages: CGA, CGB, CGC in entry 1, AGD in entry 2,
// CGE in entry 50; the tall picture on page 2), a one-page view VIEW_3 and
// the scene view VIEW_2. MAIN opens the view named by the test.
class ViewerTest : public test::ScreenFixture {
  protected:
    void SetUp() override {
        // PAGE and PAGE_LIT give kPage and kLit, the unlit and lit colours of the whole page.
        AddPicture("PAGE", test::SolidPicture(800, 600, 40, 40, 40));
        AddPicture("PAGE_LIT", test::SolidPicture(800, 600, 200, 200, 200));
        // LOCK is a red cover of 250 and shows as kPlate; HALF is a blue cover and shows as
        // kPlate2.
        AddPicture("LOCK", SideBySide(kThumbW, kThumbH, 0, 0, 250));
        AddPicture("HALF", SideBySide(kThumbW, kThumbH, 250, 0, 0));
        AddPicture("DIGITS", DigitSheet());
        for (const char* name : {"CGA", "CGB", "CGC", "AGD", "CGE", "CGX"})
            AddPicture(name, test::SolidPicture(800, 600, 10, std::uint8_t(name[2]), 10));
        AddPicture("TALL", TallPicture());
        // V021 comes after `@exit`, so it stays 0 whenever the exit ends the scene.
        AddScript("SCENEA", {"!V020=1", "@exit", "!V021=1"});
    }
    // VIEW_0 only gives the view buttons M1 and M3. Each view's header block is followed by one
    // brace block per page, listing entry number and contents.
    void WriteView(const std::string& plate2 = "") {
        std::vector<std::string> lines = {":VIEW_0",
                                          "M1:700,0,720,20",
                                          "M3:740,0,760,20",
                                          "}",
                                          ":VIEW_1",
                                          "TYPE:0",
                                          "GRA:PAGE,PAGE_LIT",
                                          "PLATE:LOCK",
                                          "SET:2",
                                          "MUSIC:2",
                                          "THM_SIZE:100,80",
                                          "NEXT:700,550,760,590",
                                          "PREV:600,550,660,590",
                                          "EXIT:500,550,560,590",
                                          "PER_NUM:DIGITS",
                                          "PER_POS:10,10",
                                          "1:100,100",
                                          "2:300,100",
                                          "50:500,300"};
        // Pushed before the closing brace, so PLATE2 is part of VIEW_1's header.
        if (!plate2.empty()) lines.push_back("PLATE2:" + plate2);
        lines.insert(lines.end(), {"}",
                                   "{",
                                   "1:CGA,CGB,CGC",
                                   "2:AGD",
                                   "50:CGE",
                                   "}",
                                   "{",
                                   "1:TALL",
                                   "}",
                                   ":VIEW_3",
                                   "TYPE:0",
                                   "GRA:PAGE,PAGE_LIT",
                                   "SET:1",
                                   "THM_SIZE:100,80",
                                   "NEXT:700,550,760,590",
                                   "PREV:600,550,660,590",
                                   "1:100,100",
                                   "}",
                                   "{",
                                   "1:CGX",
                                   "}",
                                   ":2_VIEW_1",
                                   "TYPE:0",
                                   "GRA:PAGE,PAGE_LIT",
                                   "PLATE:LOCK",
                                   "SET:1",
                                   "THM_SIZE:100,80",
                                   "1:100,100",
                                   "}",
                                   "{",
                                   "1:CGX",
                                   "}",
                                   ":VIEW_2",
                                   "TYPE:1",
                                   "GRA:PAGE,PAGE_LIT",
                                   "PLATE:LOCK",
                                   "SET:1",
                                   "THM_SIZE:100,80",
                                   "EXIT:500,550,560,590",
                                   "CAPTION:0,480,400,540",
                                   "1:100,100",
                                   "2:300,100",
                                   "}",
                                   "{",
                                   "1:101,SCENEA,最初",
                                   "2:102,NOSUCH,ない",
                                   "}",
                                   ":VIEW_4",
                                   "TYPE:2",
                                   "GRA:PAGE,PAGE_LIT",
                                   "SET:1",
                                   "MUSIC:1",
                                   "THM_SIZE:100,80",
                                   "EXIT:500,550,560,590",
                                   "1:100,100",
                                   "2:300,100",
                                   "}",
                                   "{",
                                   "1:A",
                                   "2:B",
                                   "}",
                                   ":VIEW_5",
                                   "TYPE:3",
                                   "GRA:PAGE,PAGE_LIT",
                                   "SET:1",
                                   "MUSIC:1",
                                   "THM_SIZE:100,80",
                                   "NEXT:700,550,760,590",
                                   "PREV:600,550,660,590",
                                   "EXIT:500,550,560,590",
                                   "1:100,100",
                                   "2:300,100",
                                   "}",
                                   "{",
                                   "1:A",
                                   "}"});
        AddScript("VIEW", lines);
    }
    // Rewrites and reinstalls everything on each call, so a test can reopen a view after changing
    // seen bits. MAIN sets V010 only after the viewer hands the script back.
    void Open(const std::string& view, const std::string& plate2 = "") {
        WriteView(plate2);
        Install();
        BuildViewerLists(state->viewerContext);
        AddScript("MAIN", {"!V001=1", "@viewer " + view, "!V010=1"});
        StartMain();
        // One step runs MAIN as far as the viewer line.
        Step();
    }
    void Click(int x, int y, bool left = true) {
        PBMouseMove(*state, x, y);
        PBMouseDown(*state, left);
        PBMouseUp(*state, left);
    }
    Bgr At(int x, int y) { return test::BgrAt(Window(), x, y); }
    ViewerState& viewer() { return state->viewer; }
    // Indexed by the current page first, then by entry number.
    int EntryState(int n) { return viewer().entryStates[std::size_t(viewer().page)][std::size_t(n)]; }
};

// Which seen bits the stage commands set: a picture's bit is its place in
// VIEW_1 and then 2_VIEW_1, a picture outside the list has none.
TEST_F(ViewerTest, TheStageCommandsMarkTheListsPictures) {
    struct Case {
        const char* line;
        std::vector<int> bits;
    };
    const Case cases[] = {
        {"@bg CGB", {1}},
        {"@gra agd,0", {3}},
        {"@bg TALL", {5}},
        {"@bg CGX", {6}},  // the picture of 2_VIEW_1
        {"@cgfull", {0, 1, 2, 3, 4, 5, 6}},
        {"@bg NOSUCH", {}},
    };
    WriteView();
    Install();
    BuildViewerLists(state->viewerContext);
    EXPECT_EQ(state->stage.pictureList,
              (std::vector<std::string>{"CGA", "CGB", "CGC", "AGD", "CGE", "TALL", "CGX"}));
    for (const Case& c : cases) {
        // Cleared for each case, so every case sees only the bits of its own line.
        state->vars.cg.clear();
        StartScript({c.line});
        Step();
        EXPECT_EQ(state->vars.cg.SetBits(), c.bits) << c.line;
    }
}

// The scene numbers 101 and 102 come from VIEW_2. NOSUCH fails to load but still sets 102, and
// OTHER is in no scene list, so it sets nothing.
TEST_F(ViewerTest, LoadingASceneScriptSetsItsFlagWhetherOrNotItExists) {
    WriteView();
    Install();
    BuildViewerLists(state->viewerContext);
    EXPECT_TRUE(LoadScript(*state, "scenea", ScriptTarget::Main));
    EXPECT_FALSE(LoadScript(*state, "NOSUCH", ScriptTarget::Main));
    EXPECT_FALSE(LoadScript(*state, "OTHER", ScriptTarget::Main));
    EXPECT_EQ(state->vars.E.SetBits(), (std::vector<int>{101, 102}));
}

// Column 0 holds the hundreds, 1 the tens and 2 the ones. A zero tens digit is left out below 100
// %, and 0 of 0 counts as 100 %.
TEST(ViewerPercentage, ShowsOnesTensAndAHundred) {
    struct Case {
        int seen, total;
        std::vector<std::pair<int, int>> digits;  // digit, column
    };
    const Case cases[] = {
        {1, 20, {{5, 2}}},
        {57, 100, {{7, 2}, {5, 1}}},
        {0, 3, {{0, 2}}},
        {3, 3, {{1, 0}, {0, 1}, {0, 2}}},
        {0, 0, {{1, 0}, {0, 1}, {0, 2}}},
        {199, 200, {{9, 2}, {9, 1}}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int, int>> got;
        for (const PercentDigit& d : PercentageDigits(c.seen, c.total)) got.emplace_back(d.digit, d.column);
        EXPECT_EQ(got, c.digits) << c.seen << " of " << c.total;
    }
}

// Entry 1 holds three pictures; which are seen decides how it opens, with
// and without a cover for partly seen entries.
TEST_F(ViewerTest, AnEntryOpensLockedPartlyOrWhole) {
    struct Case {
        const char* what;
        std::vector<int> seenBefore;
        const char* plate2;
        int state;
        std::vector<int> seenAfter;
        Bgr thumbnail;
    };
    // Without PLATE2, one seen picture marks all three as seen. With it, the entry opens only
    // partly, under the HALF cover, and keeps its one bit.
    const Case cases[] = {
        {"none seen", {}, "", kEntryLocked, {}, kPlate},
        {"one seen, no PLATE2: all three for good", {1}, "", kEntryUnlocked, {0, 1, 2}, kPage},
        {"one seen, with PLATE2", {1}, "HALF", kEntryPartly, {1}, kPlate2},
        {"all seen, with PLATE2", {0, 1, 2}, "HALF", kEntryUnlocked, {0, 1, 2}, kPage},
        {"an empty PLATE2 counts as absent", {2}, "NOPICTURE", kEntryUnlocked, {0, 1, 2}, kPage},
    };
    for (const Case& c : cases) {
        state->vars.cg.clear();
        for (int bit : c.seenBefore) state->vars.cg.set(bit);
        // Open rebuilds the viewer for each case with the bits set just above.
        Open("VIEW_1", c.plate2);
        ASSERT_EQ(state->run.RunMode, kRunViewer) << c.what;
        EXPECT_EQ(EntryState(1), c.state) << c.what;
        std::vector<int> entryBits;
        for (int bit : state->vars.cg.SetBits())
            if (bit < 3) entryBits.push_back(bit);
        EXPECT_EQ(entryBits, c.seenAfter) << c.what;
        // The point 150,140 lies in entry 1's thumbnail at 100,100. It shows the cover colour, or
        // the page where nothing covers it.
        EXPECT_EQ(At(150, 140), c.thumbnail) << c.what;
    }
}

TEST_F(ViewerTest, OpeningTakesTheMenusAndAnEmptyNameOpensNothing) {
    // No VIEW_9 exists, so the view never opens and the script keeps running.
    Open("VIEW_9");
    EXPECT_EQ(state->run.RunMode, kRunScript);
    EXPECT_EQ(state->vars.S(kSavePermissionValue), 2) << "the save and load items stay disabled";
    Step();
    EXPECT_EQ(state->vars.V(10), 1) << "the script goes on";
}

TEST_F(ViewerTest, ThePercentageCountsThePicturesOfTheView) {
    for (int bit : {0, 3}) state->vars.cg.set(bit);
    // No PLATE2 is given, so bit 0 unlocks CGA, CGB and CGC; with AGD that is 4 of the view's 6
    // pictures.
    Open("VIEW_1");
    // Entry 1 unlocks whole: 4 of 6 seen, 66 %.
    EXPECT_EQ(viewer().seen, 4);
    EXPECT_EQ(viewer().total, 6);
    // (20 * 6 + 5) * 255 >> 8 = 125 * 255 >> 8 = 124.
    const int six = (20 * 6 + 5) * 255 >> 8;  // digit 6 through its full mask
    // PER_POS.x is 10 and a digit is 8 wide, so the ones start at 26; sampling 2 pixels in avoids
    // the edge.
    EXPECT_EQ(At(10 + 2 * 8 + 2, 12)[1], six) << "the ones at PER_POS.x + 2w";
    EXPECT_EQ(At(10 + 8 + 2, 12)[1], six) << "the tens at PER_POS.x + w";
    EXPECT_EQ(At(12, 12), kPage) << "no hundreds";
}

TEST_F(ViewerTest, EntryFiftyIsLitAndFadesAfterThePointerLeaves) {
    // Bit 4 is CGE, the one picture of entry 50 at 500,300. The test point 550,350 falls in that
    // thumbnail.
    state->vars.cg.set(4);
    Open("VIEW_1");
    PBMouseMove(*state, 550, 350);
    EXPECT_EQ(viewer().hovered, 50);
    EXPECT_EQ(At(550, 350), kLit);
    PBMouseMove(*state, 10, 590);
    EXPECT_EQ(viewer().hovered, kViewNothing);
    // A single tick leaves the entry part way between lit and unlit.
    ViewTick(state->viewerContext);
    const int fading = At(550, 350)[0];
    EXPECT_GT(fading, kPage[0]);
    EXPECT_LT(fading, kLit[0]);
    for (int i = 0; i < 16; ++i) AppIdle(*state);
    EXPECT_EQ(At(550, 350), kPage) << "out after 16 ticks";
}

// Page pictures of another size than the stage: the stage keeps its size,
// with the page at its top-left over black, cut where it is larger, and
// the lit entries still fade over it.
struct PageSize {
    const char* name;
    int width, height;
};

class ViewerPageSizeTest : public ViewerTest, public ::testing::WithParamInterface<PageSize> {};

TEST_P(ViewerPageSizeTest, TheStageKeepsItsSize) {
    const PageSize& size = GetParam();
    // Swaps in PAGE and PAGE_LIT at the tested size before Open installs the archive; other
    // entries get grey 0 and stay unchanged.
    for (ArchiveEntry& entry : pictures) {
        const std::uint8_t grey = entry.name == "PAGE" ? 40 : entry.name == "PAGE_LIT" ? 200 : 0;
        if (grey != 0)
            entry.data =
                EncodePackedPicture(test::SolidPicture(size.width, size.height, grey, grey, grey).View());
    }
    state->vars.cg.set(4);
    Open("VIEW_1");
    for (const Surface* s : {&state->surfaces.Stage, &state->surfaces.BackBuffer,
                             &state->surfaces.BackgroundLayer, &state->stage.windowPicture}) {
        EXPECT_EQ(s->width(), kStageWidth);
        EXPECT_EQ(s->height(), kStageHeight);
    }
    // A smaller page leaves the stage's bottom-right corner black, while a larger one is cut and
    // still covers it.
    const Bgr corner = size.width >= kStageWidth ? kPage : Bgr{0, 0, 0};
    EXPECT_EQ(At(790, 590), corner);
    EXPECT_EQ(At(550, 350), kPage);
    PBMouseMove(*state, 550, 350);
    EXPECT_EQ(At(550, 350), kLit);
    PBMouseMove(*state, 10, 590);
    for (int i = 0; i < 16; ++i) AppIdle(*state);
    EXPECT_EQ(At(550, 350), kPage);
    EXPECT_EQ(At(790, 590), corner);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ViewerPageSizeTest,
                         ::testing::Values(PageSize{"Smaller", 640, 480}, PageSize{"Larger", 1024, 768}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewerTest, LockedEntriesCannotBeHitAndUnlockedOnesShowTheirSeenPictures) {
    // Only CGE is seen, so entry 1, which has PLATE2, stays locked.
    state->vars.cg.set(4);
    Open("VIEW_1", "HALF");
    Click(150, 140);
    EXPECT_FALSE(viewer().showing) << "entry 1 is locked";
    // Bit 4 is still set. Adding CGB makes entry 1 partly seen, and only CGB can be shown.
    state->vars.cg.set(1);
    Open("VIEW_1", "HALF");
    Click(150, 140);
    ASSERT_TRUE(viewer().showing);
    EXPECT_EQ(At(400, 300)[1], 'B') << "the one seen picture of three";
    Click(400, 300);
    EXPECT_EQ(At(400, 300)[1], 'B') << "and again";
    // A right click closes the picture and brings the page back.
    Click(400, 300, false);
    EXPECT_FALSE(viewer().showing);
    EXPECT_EQ(At(10, 590), kPage);
}

TEST_F(ViewerTest, NextAndPrevWrapAroundThePages) {
    Open("VIEW_1");
    // The point 730,570 is inside NEXT and 630,570 is inside PREV. VIEW_1 has two pages, so both
    // wrap around.
    Click(730, 570);
    EXPECT_EQ(viewer().page, 1);
    Click(730, 570);
    EXPECT_EQ(viewer().page, 0) << "NEXT on the last page";
    Click(630, 570);
    EXPECT_EQ(viewer().page, 1) << "PREV on page 0";
}

TEST_F(ViewerTest, InAOnePageViewNextAndPrevAreNotLitButWork) {
    Open("VIEW_3");
    PBMouseMove(*state, 730, 570);
    EXPECT_EQ(viewer().hovered, kViewNext);
    // NEXT is hovered but not lit, because VIEW_3 has one page.
    EXPECT_EQ(At(730, 570), kPage);
    PBMouseDown(*state, true);
    EXPECT_EQ(viewer().page, 0);
    EXPECT_EQ(state->run.RunMode, kRunViewer);
}

TEST_F(ViewerTest, TheViewsOwnButtonCannotBeHitAndAnotherOpensItsView) {
    Open("VIEW_1");
    // M1 is button 1, and VIEW_1's own button is 1, so it is out of reach here.
    EXPECT_EQ(ViewHitTest(viewer(), 710, 10), kViewNothing) << "M1 in VIEW_1";
    Click(750, 10);
    EXPECT_EQ(viewer().view.name, "VIEW_3");
    EXPECT_EQ(state->run.RunMode, kRunViewer);
    // In VIEW_3 the same M1 rectangle hits as button 1.
    EXPECT_EQ(ViewHitTest(viewer(), 710, 10), kViewFirstViewButton + 1);
}

// The digit of "VIEW_d" names the view's own button; a shorter name has
// none, and every view button stays in reach.
TEST(ViewerHitTest, OnlyTheViewsOwnButtonIsOutOfReach) {
    struct Case {
        const char* name;
        int hit;
    };
    // The cases place only button 0 at the point. VIEW_0 owns that button, so it gives nothing;
    // VIEW_1 and names too short to carry a digit reach it.
    const Case cases[] = {{"VIEW_0", kViewNothing},
                          {"VIEW_1", kViewFirstViewButton},
                          {"V", kViewFirstViewButton},
                          {"", kViewFirstViewButton}};
    for (const Case& c : cases) {
        ViewerState viewer;
        viewer.view.name = c.name;
        viewer.view.pages.resize(1);
        viewer.entryStates.resize(1);
        viewer.view.viewButtons[0].rect = {0, 0, 10, 10, true};
        EXPECT_EQ(ViewHitTest(viewer, 5, 5), c.hit) << c.name;
    }
}

TEST_F(ViewerTest, ATallPictureShowsItsBottomFirstThenScrollsUpAndDown) {
    // TALL is entry 1 on page 2, so the test clicks NEXT before clicking the entry.
    state->vars.cg.set(5);
    Open("VIEW_1");
    Click(730, 570);
    Click(150, 140);
    ASSERT_TRUE(viewer().showing);
    // Top row blue 120 is row 600: the window opens on the lower 600 rows.
    EXPECT_EQ(At(10, 0)[0], 600 / 5) << "rows 600 ... 1199";
    Click(400, 300);
    EXPECT_EQ(At(10, 0)[0], 0) << "scrolled up to the top";
    // Busy is clear again once the scroll has run.
    EXPECT_FALSE(state->run.Busy);
    Click(400, 300);
    EXPECT_EQ(At(10, 0)[0], 600 / 5) << "and down again";
}

TEST_F(ViewerTest, TheSecondPictureViewLooksUpBitsAfterTheFirst) {
    // Bit 6 is CGX, the seventh picture of the list.
    state->vars.cg.set(6);
    Open("2_VIEW_1");
    // VIEW_1's six pictures take bits 0 to 5, so this view starts at 6.
    EXPECT_EQ(viewer().firstPicture, 6);
    EXPECT_EQ(EntryState(1), kEntryUnlocked);
}

TEST_F(ViewerTest, APictureOfTheSecondViewShownInTheStoryUnlocksItsEntry) {
    WriteView();
    Install();
    BuildViewerLists(state->viewerContext);
    // Showing CGX in the story sets bit 6 before the view opens.
    StartScript({"@bg CGX"});
    Step();
    Open("2_VIEW_1");
    EXPECT_EQ(EntryState(1), kEntryUnlocked);
}

TEST_F(ViewerTest, ExitGivesTheStoryBack) {
    Open("VIEW_1");
    // The point 530,570 is inside EXIT.
    Click(530, 570);
    EXPECT_EQ(state->run.RunMode, kRunScript);
    // The save permission goes from 2 while the view was open to 1.
    EXPECT_EQ(state->vars.S(kSavePermissionValue), 1);
    Step();
    EXPECT_EQ(state->vars.V(10), 1);
}

TEST_F(ViewerTest, ASceneReplaysAndItsExitBringsTheViewBack) {
    // Bit 101 unlocks scene 1, whose thumbnail holds 150,140.
    state->vars.E.set(101);
    Open("VIEW_2");
    Click(150, 140);
    EXPECT_EQ(state->run.RunMode, kRunScript);
    EXPECT_EQ(state->script.ReplayContext, kReplaySceneFromViewer);
    EXPECT_EQ(CurrentScript(), "SCENEA");
    // N2 is shown only while the replay runs.
    EXPECT_TRUE(ItemOf(state->menus, MenuItemId::N2).visible);
    Step();
    EXPECT_EQ(state->vars.V(20), 1);
    // SCENEA's `@exit` stops it before V021 is set.
    EXPECT_EQ(state->vars.V(21), 0) << "exit ended the scene";
    EXPECT_EQ(state->run.RunMode, kRunViewer);
    EXPECT_EQ(state->script.ReplayContext, 0);
    EXPECT_EQ(CurrentScript(), "MAIN");
    EXPECT_FALSE(ItemOf(state->menus, MenuItemId::N2).visible);
    // The page is drawn again after the scene.
    EXPECT_EQ(At(10, 590), kPage);
    Click(530, 570);
    Step();
    // V010 follows MAIN's viewer line, so it is set only after exit.
    EXPECT_EQ(state->vars.V(10), 1) << "the story goes on after the viewer line";
}

// The scene loads as any script does: the recollection entry of its script
// is unlocked, and the skip button is back to normal.
TEST_F(ViewerTest, ASceneStartedFromTheViewUnlocksItsRecollectionEntry) {
    // One group names SCENEA under FIRST.
    AddScript("SYS_FLASHBAK", {":SETTING", "ONE", ":ONE", "*GROUP", "FIRST,SCENEA", ":END"});
    state->vars.E.set(101);
    Open("VIEW_2");
    ReadRecollectionList(state->recollectionContext);
    // Set to 2 so the test can see the scene start put it back to 0.
    state->vars.S(kSkipSourceValue) = 2;
    Click(150, 140);
    ASSERT_EQ(state->script.ReplayContext, kReplaySceneFromViewer);
    // Bit 2 is the FIRST entry, which SCENEA's group unlocks.
    EXPECT_TRUE(state->vars.recollection.test(2)) << "FIRST, the scene of SCENEA";
    EXPECT_EQ(state->vars.S(kSkipSourceValue), 0);
}

// The caption of a hovered scene is drawn in colour index 0: the current
// speaker colour (S037, r + g * 256 + b * 65536), here pure green.
TEST_F(ViewerTest, TheCaptionIsDrawnInTheSpeakerColour) {
    state->vars.E.set(101);
    Open("VIEW_2");
    // Red 0, green 255 and blue 0 in the r + g * 256 + b * 65536 packing.
    state->vars.S(kSpeakerColourValue) = 0x00FF00;
    PBMouseMove(*state, 150, 140);
    int green = 0, dark = 0;
    // Scans the CAPTION rectangle 0,480,400,540. Green pixels are strokes drawn in the speaker
    // colour; near-black ones would be strokes in black.
    for (int y = 480; y < 540; ++y)
        for (int x = 0; x < 400; ++x) {
            const Bgr p = At(x, y);
            if (p[1] > 200 && p[0] < 60 && p[2] < 60) ++green;
            if (p[0] < 20 && p[1] < 20 && p[2] < 20) ++dark;
        }
    EXPECT_GT(green, 0) << "the caption's strokes";
    EXPECT_EQ(dark, 0) << "nothing in black";
}

TEST_F(ViewerTest, TheMenusEndTheReplayToo) {
    state->vars.E.set(101);
    Open("VIEW_2");
    Click(150, 140);
    ASSERT_EQ(state->script.ReplayContext, kReplaySceneFromViewer);
    // The menu item is picked by its caption, and the pending actions run its effect.
    ChooseMenuByCaption(*state, "回想終了");
    RunPendingActions(*state);
    EXPECT_EQ(state->run.RunMode, kRunViewer);
    EXPECT_EQ(CurrentScript(), "MAIN");
}

TEST_F(ViewerTest, ASceneThatCannotLoadLeavesTheViewOpen) {
    // Bit 102 unlocks entry 2, at 300,100, whose script NOSUCH cannot load.
    state->vars.E.set(102);
    Open("VIEW_2");
    Click(350, 140);
    EXPECT_EQ(state->run.RunMode, kRunViewer);
    EXPECT_EQ(state->script.ReplayContext, 0);
    EXPECT_EQ(CurrentScript(), "MAIN");
}

TEST_F(ViewerTest, AMusicViewPlaysTheClickedEntrysTrack) {
    Open("VIEW_4");
    // MUSIC:1 in VIEW_4 is requested as the view opens.
    EXPECT_EQ(state->vars.S(kRequestedTrackValue), 1) << "the view's own music";
    // The point 350,140 is inside entry 2, at 300,100.
    Click(350, 140);
    EXPECT_EQ(state->vars.S(kRequestedTrackValue), 2);
    EXPECT_EQ(viewer().playing, 2);
    EXPECT_EQ(At(350, 140), kLit) << "the playing entry stays lit";
}

TEST_F(ViewerTest, TheMusicPlayerStopsAndPlaysTheLastTrackAgain) {
    // Starts the permission at 0 so the test can check it comes back unchanged.
    state->vars.S(kSavePermissionValue) = 0;
    Open("VIEW_5");
    // VIEW_5 also names MUSIC:1, yet the player requests nothing on opening.
    EXPECT_EQ(state->vars.S(kRequestedTrackValue), 0) << "the player starts silent";
    Click(150, 140);
    EXPECT_EQ(state->vars.S(kRequestedTrackValue), 1);
    Click(630, 570);
    EXPECT_EQ(state->vars.S(kRequestedTrackValue), 0) << "PREV stops";
    Click(730, 570);
    EXPECT_EQ(state->vars.S(kRequestedTrackValue), 1) << "NEXT plays the last track again";
    Click(530, 570);
    EXPECT_EQ(state->run.RunMode, kRunScript);
    EXPECT_EQ(state->vars.S(kSavePermissionValue), 0) << "the player gives back the permission it found";
}

}  // namespace
}  // namespace vellum
