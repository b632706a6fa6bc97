/*
 * Tests the auto-mode speed gauge: how many dots a level draws, where each dot sits, which level a
 * point on the gauge picks, and, through an engine state, how clicks and redraws use these. Level
 * 1 draws the most dots and SPD_MAX draws one. A point before or after the dot area returns the
 * marker 0 (one slower) or SPD_MAX + 1 (one faster), and -1 means the point is outside the gauge.
 * The fixture puts a column gauge on the stage at (700, 100), so clicks and pixels are checked in
 * screen coordinates.
 */
#include "menus/auto_gauge.h"

#include <gtest/gtest.h>

#include "core/play_modes.h"
#include "menus/quick_buttons.h"
#include "script/system_values.h"
#include "support/test_platform.h"

namespace vellum {
namespace {

// Builds a five-level gauge whose dots start 2 across and 8 down and step 16 apart; the tests use
// direction 0 for a column and 1 for a row.
GameDefinition Gauge(int direction) {
    GameDefinition d;
    d.SPD_DIR = direction;
    d.SPD_MAX = 5;
    d.SPD_DOT_OFS_X = 2;
    d.SPD_DOT_OFS_Y = 8;
    d.SPD_DOT_SIZE = 16;
    return d;
}

TEST(AutoGaugeDots, CountFollowsTheLevel) {
    const GameDefinition d = Gauge(0);
    struct Case {
        int level, dots;
    };
    // Inside 1..SPD_MAX a level draws SPD_MAX + 1 - level dots, so level 3 gives 5 + 1 - 3 = 3;
    // levels outside that range draw none.
    for (const Case c : {Case{1, 5}, Case{3, 3}, Case{5, 1}, Case{6, 0}, Case{0, 0}, Case{-2, 0}})
        EXPECT_EQ(GaugeDotCount(d, c.level), c.dots) << "level " << c.level;
}

TEST(AutoGaugeDots, PositionsInARowAndStackedFromTheBottom) {
    struct Case {
        int direction, dot, x, y;
    };
    // In a row dot n sits at x = 2 + 16n. In a column dot 0 is the lowest, at y = 8 + 16 * (5 - 1)
    // = 72, and dot 4 reaches the top offset 8.
    const Case cases[] = {
        {1, 0, 2, 8},  {1, 1, 18, 8}, {1, 4, 66, 8},  // a row from the left
        {0, 0, 2, 72}, {0, 1, 2, 56}, {0, 4, 2, 8},   // stacked from the bottom up
    };
    for (const Case& c : cases) {
        const GaugePoint p = GaugeDotPosition(Gauge(c.direction), c.dot);
        EXPECT_EQ(p.x, c.x) << "direction " << c.direction << " dot " << c.dot;
        EXPECT_EQ(p.y, c.y) << "direction " << c.direction << " dot " << c.dot;
    }
}

TEST(AutoGaugeClick, LevelsByPlace) {
    // A 100 x 20 row gauge and a 20 x 100 column gauge at (100, 200); the
    // dot area starts 2 (row) or 8 (column) in and is 5 x 16 long.
    struct Case {
        int direction, x, y, v;
    };
    // In the row the dot area spans x 102..181, so 102..117 is the first dot (level 5) and 181 the
    // last (level 1). Right and bottom edges are exclusive, so x 200 and y 220 miss. In the column
    // the area spans y 208..287 and its top dot is level 1.
    const Case cases[] = {
        {1, 100, 205, 0},  {1, 101, 205, 0},  // left end: slower
        {1, 102, 205, 5},  {1, 117, 205, 5},  {1, 118, 205, 4},
        {1, 181, 205, 1},  {1, 182, 205, 6},  {1, 199, 205, 6},  // right end: faster
        {1, 200, 205, -1}, {1, 150, 199, -1}, {1, 150, 220, -1},
        {0, 105, 200, 6},  {0, 105, 207, 6},  // top end: faster
        {0, 105, 208, 1},  {0, 105, 224, 2},  {0, 105, 287, 5},
        {0, 105, 288, 0},  {0, 105, 299, 0},  // bottom end: slower
        {0, 120, 250, -1}, {0, 99, 250, -1},
    };
    for (const Case& c : cases) {
        const bool row = c.direction != 0;
        EXPECT_EQ(GaugeLevelAt(Gauge(c.direction), 100, 200, row ? 100 : 20, row ? 20 : 100, c.x, c.y), c.v)
            << "direction " << c.direction << " at " << c.x << "," << c.y;
    }
}

TEST(AutoGaugeClick, AGaugeWithoutDotPitchHasOnlyItsEnds) {
    // With a zero or negative pitch the dot area has no length, so every point inside the gauge
    // falls on one end or the other.
    for (int pitch : {0, -16}) {
        GameDefinition d = Gauge(1);
        d.SPD_DOT_SIZE = pitch;
        for (int x = 100; x < 200; ++x) {
            const int v = GaugeLevelAt(d, 100, 200, 100, 20, x, 205);
            EXPECT_TRUE(v == 0 || v == 6) << "pitch " << pitch << " x " << x << " gave " << v;
        }
    }
}

// Gives the gauge real surfaces: a 20 x 100 work and background area, a face picture and a white
// 24 x 12 dot, with the text window shown so clicks can be accepted.
class AutoGaugeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameDefinition& d = state->definition;
        d = Gauge(0);
        d.SPD_TW = kGaugeOnStage;
        d.SPD_OFS_X = 700;
        d.SPD_OFS_Y = 100;
        state->quickButtons.gaugeWork.resize(20, 100);
        state->quickButtons.gaugeFace.resize(40, 100);
        state->quickButtons.gaugeDot.resize(24, 12);
        state->quickButtons.gaugeDot.fill(255, 255, 255);
        state->textWindow.speedGaugeBackground.resize(20, 100);
        state->textWindow.shown = true;
    }
    // Stores the point in the input state before asking the gauge, so both carry the same
    // position; the result tells whether the gauge took the click.
    bool Click(int x, int y) {
        state->input.mouseX = x;
        state->input.mouseY = y;
        return GaugeTakesClick(*state, state->quickButtons, x, y);
    }
    test::TestPlatform platform;
    std::unique_ptr<EngineState> state = platform.MakeState();
    RunState& run = state->run;
};

TEST_F(AutoGaugeTest, ClicksChangeAndRememberTheLevel) {
    run.AutoSpeed = 3;
    EXPECT_TRUE(Click(705, 100));  // top end: one faster
    EXPECT_EQ(run.AutoSpeed, 2);
    // The chosen level is also written to the preferred-speed system value.
    EXPECT_EQ(state->vars.S(kPreferredAutoSpeedValue), 2);
    EXPECT_TRUE(Click(705, 190));  // bottom end: one slower
    EXPECT_EQ(run.AutoSpeed, 3);
    // y 108 + 64 = 172 is the bottom dot of the column, which is level 5 because dots count from
    // the bottom.
    EXPECT_TRUE(Click(705, 108 + 16 * 4));  // the lowest dot: level 5
    EXPECT_EQ(run.AutoSpeed, 5);
    EXPECT_TRUE(Click(705, 190));  // already the slowest
    EXPECT_EQ(run.AutoSpeed, 5);
    // x 699 lies one pixel left of the gauge at 700, so the click is refused.
    EXPECT_FALSE(Click(699, 150));
}

TEST_F(AutoGaugeTest, OnlyWhileAutoRunsWithoutSkipAndTheWindowShown) {
    run.AutoSpeed = 0;
    EXPECT_FALSE(Click(705, 108));
    run.AutoSpeed = 3;
    run.SkipMode = 1;
    EXPECT_FALSE(Click(705, 108));
    run.SkipMode = 0;
    state->textWindow.shown = false;
    EXPECT_FALSE(Click(705, 108));
    // None of the refused clicks changed the level.
    EXPECT_EQ(run.AutoSpeed, 3);
}

TEST_F(AutoGaugeTest, RedrawShowsOneDotPerLevelUpToTheMaximum) {
    run.AutoSpeed = 4;  // two dots: the lowest two places
    RedrawQuickButtons(*state, kRedrawBackBuffer);
    const Surface& back = state->surfaces.BackBuffer;
    // Samples the first byte of the pixel 6 down and 6 across inside dot n, whose top is at y 100
    // + 72 - 16n and left at x 700 + 2; the white dot picture makes that byte nonzero where a dot
    // is drawn.
    auto lit = [&](int dot) { return back.row(100 + 72 - 16 * dot + 6)[(700 + 2 + 6) * 3] != 0; };
    EXPECT_TRUE(lit(0));
    EXPECT_TRUE(lit(1));
    EXPECT_FALSE(lit(2));
    EXPECT_FALSE(lit(4));
}

}  // namespace
}  // namespace vellum
