/*
 * Tests click maps in two layers: ParseRegionLine, which reads one region line into a rectangle,
 * an optional piece of the parts sheet, or a colour key with a pointer shape; and @clickmap, which
 * finds a named map in the MAP script, pairs its regions in order with the block's branch lines
 * and waits for a click. The fixture writes three maps into MAP and gives the stage a parts sheet
 * of stage size, so hover tests can read colours painted on it. Further tests cover conditions,
 * the time-out branch, the pressed picture, maps that cannot open, the region cap and recording.
 */
#include "choices/click_map.h"

#include <gtest/gtest.h>

#include <limits>

#include "choices/choice_fixture.h"
#include "script/system_values.h"

namespace vellum {
namespace {

TEST(RegionLine, ReadsRectanglesPiecesAndColours) {
    struct Case {
        const char* line;
        RegionKind kind;
        ChoiceRect rect;
        bool piece;
        ChoiceRect source;
        int pieceX, pieceY;
    };
    // Prefixes *, # or none all read as Rectangle and corners are sorted; eight numbers add a
    // piece source whose position defaults to the source's left and top, and two more numbers give
    // that position.
    const Case cases[] = {
        {"*gate,100,50,300,200", RegionKind::Rectangle, {100, 50, 300, 200}, false, {}, 0, 0},
        // Corners in any order.
        {"gate,300,200,100,50", RegionKind::Rectangle, {100, 50, 300, 200}, false, {}, 0, 0},
        {"#shop,10,20,30,40,5,6,7,8", RegionKind::Rectangle, {10, 20, 30, 40}, true, {5, 6, 7, 8}, 5, 6},
        {"#shop,10,20,30,40,5,6,7,8,90,91",
         RegionKind::Rectangle,
         {10, 20, 30, 40},
         true,
         {5, 6, 7, 8},
         90,
         91},
        {"broken", RegionKind::Rectangle, {0, 0, 0, 0}, false, {}, 0, 0},
        {"", RegionKind::Rectangle, {0, 0, 0, 0}, false, {}, 0, 0},
    };
    for (const Case& c : cases) {
        const ClickRegion r = ParseRegionLine(c.line);
        EXPECT_EQ(r.kind, c.kind) << c.line;
        EXPECT_EQ((std::array{r.rect.left, r.rect.top, r.rect.right, r.rect.bottom}),
                  (std::array{c.rect.left, c.rect.top, c.rect.right, c.rect.bottom}))
            << c.line;
        EXPECT_EQ(r.hasPiece, c.piece) << c.line;
        if (!c.piece) continue;
        EXPECT_EQ(
            (std::array{r.pieceSource.left, r.pieceSource.top, r.pieceSource.right, r.pieceSource.bottom}),
            (std::array{c.source.left, c.source.top, c.source.right, c.source.bottom}))
            << c.line;
        EXPECT_EQ(r.pieceX, c.pieceX) << c.line;
        EXPECT_EQ(r.pieceY, c.pieceY) << c.line;
    }
    // Each hex digit becomes the high nibble of one channel, case ignored: 0, a and F give
    // 0x00A0F0.
    const ClickRegion colour = ParseRegionLine("$0aF,-50");
    EXPECT_EQ(colour.kind, RegionKind::Colour);
    EXPECT_EQ(colour.colourKey, 0x00A0F0u);
    // The second number is not kept as written: -50 gives -21, while INT_MAX comes back unchanged.
    EXPECT_EQ(colour.pointerShape, -21);
    EXPECT_EQ(ParseRegionLine("$0AF,2147483647").pointerShape, std::numeric_limits<int>::max());
}

class ClickMapTest : public test::ChoiceFixture {
  protected:
    ClickMapTest() {
        // TOWN has three rectangles (house, shop with backward corners and a 10 x 10 piece from
        // the sheet's origin placed at 795, 595, and park), COLOURS a colour region and a pond
        // rectangle, SHORT claims five regions but lists one.
        AddScript("MAP", {"; the maps of the test", ":TOWN the rest of the line is ignored", "3",
                          "*house,100,100,200,200", "#shop,300,200,250,150,0,0,10,10,795,595",
                          "park,400,300,500,400", ":COLOURS", "2", "$0AF,-50", "*pond,600,400,700,500",
                          ":SHORT", "5", "a,0,0,50,50"});
        // Colour lookups and pieces read this sheet; tests needing another size replace it.
        state->stage.PartsSheet = Surface(kStageWidth, kStageHeight);
    }
    // The map `name` over a block of `branches` lines, each followed by the
    // assignment of its number to V001; then V010 := 1.
    void OpenMap(const std::string& name, const std::vector<std::string>& branches) {
        std::vector<std::string> lines = {"@clickmap " + name};
        for (std::size_t i = 0; i < branches.size(); ++i) {
            lines.push_back(branches[i]);
            lines.push_back("!V001=" + std::to_string(i + 1));
        }
        lines.push_back("}");
        lines.push_back("!V010=1");
        Open(lines);
    }
    const ClickMap& map() { return state->choices.clickMap; }
    // Paints a square of the parts sheet in a colour given as 0xRRGGBB.
    void PaintSheet(int x, int y, int size, std::uint32_t rgb) {
        Surface& sheet = state->stage.PartsSheet;
        for (int row = y; row < y + size; ++row)
            for (int col = x; col < x + size; ++col) {
                std::uint8_t* p = sheet.row(row) + col * 3;
                // Bytes are stored blue first, so 0x05AFF3 writes F3, AF, 05.
                p[0] = std::uint8_t(rgb), p[1] = std::uint8_t(rgb >> 8), p[2] = std::uint8_t(rgb >> 16);
            }
    }
};

TEST_F(ClickMapTest, RegionsAreHitInsideTheirEdgesOnly) {
    struct Case {
        int x, y, region;
    };
    // The house spans 100 ... 200 and hits only strictly inside; the shop sorts to 250 ... 300 by
    // 150 ... 200, so 300 and 150 are its edges; (450, 350) is in the park.
    const Case cases[] = {
        {150, 150, 1}, {100, 150, 0}, {101, 150, 1}, {199, 199, 1},
        {200, 150, 0}, {260, 160, 2},  // the shop was written corner first the other way round
        {300, 160, 0}, {260, 150, 0}, {450, 350, 3}, {50, 50, 0},
    };
    OpenMap("TOWN", {"{", "{", "{"});
    ASSERT_EQ(run().InteractionKind, kInteractionClickMap);
    ASSERT_EQ(map().count, 3);
    for (const Case& c : cases) {
        MoveTo(c.x, c.y);
        EXPECT_EQ(map().hovered, c.region) << c.x << "," << c.y;
    }
}

TEST_F(ClickMapTest, ABranchWithAFalseConditionLeavesItsRegionDead) {
    // Region 2's condition V050=1 is false, so a click there leaves the map waiting, while regions
    // 1 and 3 keep their numbers and branches.
    for (const int region : {1, 3, 2}) {
        state->vars.ClearV();
        OpenMap("TOWN", {"{", "{(V050=1)", "{"});
        ClickAt(region == 1 ? 150 : region == 2 ? 260 : 450, region == 1 ? 150 : region == 2 ? 160 : 350);
        if (region == 2) {
            EXPECT_EQ(run().InteractionKind, kInteractionClickMap) << "not clickable";
            continue;
        }
        EXPECT_EQ(run().InteractionKind, kInteractionNone);
        RunOn();
        EXPECT_EQ(V(1), region) << "region " << region << " takes branch " << region;
        EXPECT_EQ(V(10), 1);
    }
}

TEST_F(ClickMapTest, TheRightButtonDecidesToo) {
    OpenMap("TOWN", {"{", "{", "{"});
    // The right button decides here, unlike on the choice menu.
    ClickAt(450, 350, false);
    EXPECT_EQ(run().InteractionKind, kInteractionNone);
    RunOn();
    EXPECT_EQ(V(1), 3);
}

TEST_F(ClickMapTest, TheTimeOutBranchIsTakenAfterItsTicks) {
    state->vars.S(kRecordingValue) = 1;
    // TOWN has three regions, so this fourth branch, the time-out, shadows none of them.
    start({"@clickmap TOWN", "{", "!V001=1", "{", "!V001=2", "{", "!V001=3", "{@10", "!V001=4", "}"});
    // The map opens at once; 10 x 20 ticks of 55 ms later it gives up.
    RunMessageLoop(*state, 10900);
    EXPECT_EQ(run().InteractionKind, kInteractionClickMap) << "a few ticks left";
    EXPECT_GT(map().countdown, 0);
    RunMessageLoop(*state, 11100);
    EXPECT_EQ(run().InteractionKind, kInteractionNone);
    EXPECT_EQ(V(1), 4) << "the lines after the time-out line";
    EXPECT_EQ(state->vars.S(kRecordingStepValue), 0) << "a time-out is no decision of the player's";
}

TEST_F(ClickMapTest, ATimeOutLineIsNotClickableAndHugeTimesDoNotOverflow) {
    // The time-out line belongs to region 3, which it takes out of play.
    OpenMap("TOWN", {"{", "{", "{@999999999"});
    // 999999999 x 20 is beyond int's range; the countdown is expected to stop at INT_MAX.
    EXPECT_EQ(map().countdown, std::numeric_limits<int>::max());
    EXPECT_EQ(map().defaultBranch, 3);
    MoveTo(450, 350);
    EXPECT_EQ(map().hovered, 0);
}

TEST_F(ClickMapTest, ColourRegionsFollowThePartsSheetAndSetThePointer) {
    // High nibbles 0, A, F match the key 0x00A0F0; the second square differs in red alone.
    PaintSheet(50, 50, 10, 0x05AFF3);  // high nibbles 0, A, F
    PaintSheet(70, 50, 10, 0x15AFF3);  // red differs in its high nibble
    OpenMap("COLOURS", {"{", "{"});
    struct Case {
        int x, y, region, shape;
    };
    const Case cases[] = {
        {55, 55, 1, -21}, {75, 55, 0, 0}, {55, 55, 1, -21}, {650, 450, 2, -21}, {5, 5, 0, 0}};
    for (const Case& c : cases) {
        MoveTo(c.x, c.y);
        EXPECT_EQ(map().hovered, c.region) << c.x << "," << c.y;
        EXPECT_EQ(platform.display.pointerShape, c.shape) << c.x << "," << c.y;
    }
    ClickAt(55, 55);
    EXPECT_EQ(platform.display.pointerShape, 0) << "the map's shape goes with it";
}

TEST_F(ClickMapTest, ColourRegionsOffOrWithoutTheSheetAreNotHit) {
    // A 100 x 100 sheet does not reach (500, 300), and a sheet of size 0 has no pixels at all.
    for (const int size : {100, 0}) {
        state->stage.PartsSheet = Surface(size, size);
        OpenMap("COLOURS", {"{", "{"});
        MoveTo(500, 300);
        EXPECT_EQ(map().hovered, 0) << size;
    }
}

TEST_F(ClickMapTest, HoveringShowsTheRegionsPiecesFromThePartsSheet) {
    PaintSheet(0, 0, 10, 0x112233);
    // The sheet's origin feeds the shop's piece; (260, 160) lies under the shop itself.
    PaintSheet(260, 160, 10, 0x445566);
    OpenMap("TOWN", {"{", "{", "{"});
    MoveTo(260, 160);
    const Surface& window = state->stage.windowPicture;
    EXPECT_EQ(window.row(165)[265 * 3], 0x66) << "the region, from the sheet";
    // The piece from (0, 0) is placed at (795, 595); its blue byte 0x33 shows there.
    EXPECT_EQ(window.row(595)[795 * 3], 0x33) << "the second piece, cut at the stage's edge";
    MoveTo(450, 350);
    EXPECT_EQ(window.row(165)[265 * 3], 0) << "the region left: the screen again";
}

TEST_F(ClickMapTest, ThePressedPictureShowsTheClickedRegion) {
    // With the second-sheet value set, the clicked region is drawn from the work surface, here all
    // 9s, onto the back buffer.
    state->surfaces.WorkSurface.fill(9, 9, 9);
    state->vars.S(kPartsSecondSheetValue) = 1;
    OpenMap("TOWN", {"{", "{", "{"});
    ClickAt(150, 150);
    EXPECT_EQ(state->surfaces.BackBuffer.row(150)[150 * 3], 9);
    // (250, 250) lies outside the house and every other region.
    EXPECT_EQ(state->surfaces.BackBuffer.row(250)[250 * 3], 0) << "outside the region";
    EXPECT_EQ(state->vars.S(kPartsSecondSheetValue), 0) << "used for one decision";
}

TEST_F(ClickMapTest, MapsThatCannotBeAnsweredAreNotOpened) {
    struct Case {
        const char* why;
        std::string name;
        std::vector<std::string> branches;
    };
    const Case cases[] = {
        {"a name the map script lacks", "NOWHERE", {"{", "{"}},
        {"every region's condition false", "SHORT", {"{(V050=1)"}},
    };
    for (const Case& c : cases) {
        state->vars.ClearV();
        OpenMap(c.name, c.branches);
        EXPECT_EQ(run().InteractionKind, kInteractionNone) << c.why;
        // V001 stays 0 and V010 is set: the block is stepped over whole.
        RunOn();
        EXPECT_EQ(V(1), 0) << c.why;
        EXPECT_EQ(V(10), 1) << c.why << ": the script goes on after the block";
    }
    // Removing the MAP member leaves @clickmap with no map script to search.
    members.erase("MAP");
    OpenMap("TOWN", {"{"});
    EXPECT_EQ(run().InteractionKind, kInteractionNone) << "no map script at all";
}

TEST_F(ClickMapTest, AMapEndingEarlyAndOneWithTooManyRegionsAreCut) {
    OpenMap("SHORT", {"{"});
    // SHORT promises five region lines but the script ends after one.
    EXPECT_EQ(map().count, 1) << "the script ends after one of five region lines";
    std::vector<std::string> lines = {":BIG", "40"};
    for (int i = 0; i < 40; ++i) lines.push_back("r,0,0,10,10");
    AddScript("MAP", lines);
    OpenMap("BIG", {"{"});
    // Forty region lines are cut to kMaxChoices.
    EXPECT_EQ(map().count, kMaxChoices);
}

TEST_F(ClickMapTest, ADecisionIsRecordedByItsRegionNumber) {
    state->vars.S(kRecordingValue) = 1;
    OpenMap("TOWN", {"{", "{", "{"});
    // The park click writes region number 3 as entry 0 and moves the step count to 1.
    ClickAt(450, 350);
    EXPECT_EQ(state->vars.S(kRecordingStepValue), 1);
    EXPECT_EQ(state->choices.record.entries[0], 3);
}

}  // namespace
}  // namespace vellum
