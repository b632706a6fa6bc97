/*
 * Tests the backlog screen's opening, closing, scrolling and hover on a fixed layout set in the
 * fixture's game definition. Each test fills the backlog with AppendBacklogText and
 * CloseBacklogLine, opens the screen, drives it with the wheel, mouse and repeat-tick functions,
 * and reads backlog.screen.offset, which is 0 for the newest lines and grows toward older ones.
 * The fixture shows BackBuffer on the window first, so the picture after closing can be compared
 * with it.
 */
#include "text/backlog_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "graphics/packed_picture_encoder.h"
#include "graphics/window_picture.h"
#include "script/system_values.h"
#include "support/game_builder.h"
#include "support/test_platform.h"
#include "text/backlog_lines.h"

namespace vellum {
namespace {

// The layout: 10 rows of 20 pixels from (40, 40); the bar at (700, 40) with
// its knob track from y 60 to 260; the buttons above and below the track.
class BacklogScreenTest : public ::testing::Test {
  protected:
    BacklogScreenTest() {
        GameDefinition& d = state->definition;
        d.LOG_BAR = {700, 40, 720, 300};
        // The inside rectangle is relative to the bar: its y 20 to 220 lands at 60 to 260 on
        // screen.
        d.LOG_BAR_INSIDE = {0, 20, 20, 220};
        d.LOG_BAR_UP = {700, 40, 720, 60};
        d.LOG_BAR_DOWN = {700, 260, 720, 280};
        d.LOG_WINDOW = {40, 40, 600, 240};
        d.LOG_FONTSIZE = 12;
        d.LOG_PITCH = 20;
        d.LOG_LINES = 10;
        // Story controls allowed, so OpenBacklogScreen succeeds unless a test turns them off.
        state->vars.S(kStoryControlsValue) = 1;
        state->surfaces.Stage.fill(200, 100, 50);
        state->surfaces.BackBuffer.fill(10, 20, 30);
        // The stage and BackBuffer differ here, so the close test can tell which one came back.
        state->surfaces.BackBuffer.row(599)[3] = 99;  // something only BackBuffer has
        ShowOnWindow(text, state->surfaces.BackBuffer);
    }
    void AddLines(int count, const std::string& prefix = "line ") {
        for (int i = 0; i < count; ++i) {
            AppendBacklogText(text, prefix + std::to_string(i));
            CloseBacklogLine(text);
        }
    }
    int offset() const { return state->backlog.screen.offset; }

    test::TestPlatform platform;
    std::unique_ptr<EngineState> state = platform.MakeState();
    TextContext& text = *state;
};

TEST_F(BacklogScreenTest, OpensOnlyWhileTheStoryControlsAllowIt) {
    state->vars.S(kStoryControlsValue) = 0;
    EXPECT_FALSE(OpenBacklogScreen(text));
    EXPECT_FALSE(state->run.BacklogOpen);
    state->vars.S(kStoryControlsValue) = 1;
    EXPECT_TRUE(OpenBacklogScreen(text));
    EXPECT_TRUE(state->run.BacklogOpen);
}

TEST_F(BacklogScreenTest, ClosingPutsBackExactlyTheScreenItCovered) {
    AddLines(30);
    // A copy of the window picture taken before opening, for comparison after closing.
    const Surface before = CurrentWindowPicture(text);
    ASSERT_TRUE(OpenBacklogScreen(text));
    const Surface& open = CurrentWindowPicture(text);
    // The stage shows through darkened: 200 * 40 / 256.
    EXPECT_EQ(open.row(599)[0], 31);
    // The second byte comes from 100: 100 * 40 / 256 is 15 after rounding down.
    EXPECT_EQ(open.row(599)[1], 15);
    // Scrolling before closing checks that the restored picture does not depend on the scroll
    // position.
    BacklogWheel(text, 1);
    CloseBacklogScreen(text);
    EXPECT_FALSE(state->run.BacklogOpen);
    const Surface& after = CurrentWindowPicture(text);
    ASSERT_EQ(after.ByteSize(), before.ByteSize());
    EXPECT_TRUE(std::equal(before.data(), before.data() + before.ByteSize(), after.data()));
    // BackBuffer itself must also be unchanged by the open and close.
    EXPECT_TRUE(
        std::equal(before.data(), before.data() + before.ByteSize(), state->surfaces.BackBuffer.data()));
}

TEST_F(BacklogScreenTest, TheWheelScrollsFourLinesWithinTheLinesThatDoNotFit) {
    // The range is the line count minus the 10 shown rows, never below 0; each wheel step moves 4
    // lines within it. Example: 30 lines give range 20, so 9 steps (36) stop at 20.
    struct Case {
        int lines;
        int wheelUps;
        int expected;
    } const cases[] = {
        {3, 1, 0},       // everything fits: no scrolling, never a negative range
        {10, 1, 0},      //
        {12, 1, 2},      // two lines do not fit
        {30, 1, 4},      //
        {30, 9, 20},     // held at the oldest lines
        {250, 100, 190}  // 200 kept, 10 shown
    };
    for (const Case& c : cases) {
        // Each case starts from an empty backlog with the screen closed.
        state->backlog = BacklogState();
        state->run.BacklogOpen = false;
        AddLines(c.lines);
        ASSERT_TRUE(OpenBacklogScreen(text));
        for (int i = 0; i < c.wheelUps; ++i) BacklogWheel(text, 1);
        EXPECT_EQ(offset(), c.expected) << c.lines << " lines";
        // Two extra downward steps check that the offset holds at 0.
        for (int i = 0; i < c.wheelUps + 2; ++i) BacklogWheel(text, -1);
        EXPECT_EQ(offset(), 0) << c.lines << " lines";
        CloseBacklogScreen(text);
    }
}

TEST_F(BacklogScreenTest, AHeldButtonRepeatsAfter12TicksThenEvery5) {
    AddLines(100);
    ASSERT_TRUE(OpenBacklogScreen(text));
    // (705, 45) lies in the up button, from y 40 to 60; the press itself scrolls 2 lines.
    BacklogMouseDown(text, 705, 45);
    EXPECT_EQ(offset(), 2);
    // Eleven ticks do nothing; the twelfth repeats, then every fifth tick after that.
    for (int i = 0; i < 11; ++i) BacklogRepeatTick(text);
    EXPECT_EQ(offset(), 2);
    BacklogRepeatTick(text);
    EXPECT_EQ(offset(), 4);
    for (int i = 0; i < 4; ++i) BacklogRepeatTick(text);
    EXPECT_EQ(offset(), 4);
    BacklogRepeatTick(text);
    EXPECT_EQ(offset(), 6);
    BacklogMouseUp(text);
    for (int i = 0; i < 20; ++i) BacklogRepeatTick(text);
    EXPECT_EQ(offset(), 6) << "releasing the button stops the repeat";

    // (705, 265) lies in the down button, from y 260 to 280, so the offset drops from 6 to 4.
    BacklogMouseDown(text, 705, 265);
    EXPECT_EQ(offset(), 4) << "the down button goes back toward the newest lines";
}

TEST_F(BacklogScreenTest, DraggingTheKnobMapsTheTrackOntoTheScrollRange) {
    AddLines(50);  // range 40; no knob picture: travel is the whole track, 200
    ASSERT_TRUE(OpenBacklogScreen(text));
    // Pressing at y 60, the top of the track, grabs the knob and maps to the largest offset, 40.
    BacklogMouseDown(text, 705, 60);
    EXPECT_EQ(offset(), 40) << "the top of the track shows the oldest lines";
    // y 160 is 100 of the 200 pixels of travel, so the offset is 40 * (1 - 100 / 200) = 20.
    BacklogMouseMove(text, 705, 160);
    EXPECT_EQ(offset(), 20);
    BacklogMouseMove(text, 705, 900);
    EXPECT_EQ(offset(), 0) << "past the track holds at its end";
    BacklogMouseUp(text);
    BacklogMouseMove(text, 705, 60);
    EXPECT_EQ(offset(), 0) << "moving after the release does not drag";
}

TEST_F(BacklogScreenTest, AKnobAsTallAsItsTrackLeavesTheScrollAlone) {
    // A knob sheet (colour left of opacity) 20 wide and taller than the 200-pixel track.
    Surface knob(40, 240);
    knob.fill(255, 255, 255);
    test::TempDir dir;
    // The knob picture is installed under "SYS_BL_CUR" in the engine's first picture archive.
    test::InstallPictureArchive(*state, platform.files, dir.path(),
                                {{"SYS_BL_CUR", EncodePackedPicture(knob.View())}});
    AddLines(50);
    ASSERT_TRUE(OpenBacklogScreen(text));
    BacklogWheel(text, 1);
    BacklogMouseDown(text, 705, 60);
    BacklogMouseMove(text, 705, 61);
    // With no travel left for the knob the drag keeps the offset that the wheel set, 4.
    EXPECT_EQ(offset(), 4);
}

TEST_F(BacklogScreenTest, AVoiceLineInTheTopRowHasNoIconUntilScrolledDown) {
    AddLines(1, "first ");
    AppendBacklogVoice(text, "V01");
    AddLines(9);  // eleven lines: the newest ten start with the voice line
    ASSERT_TRUE(OpenBacklogScreen(text));
    // One voice name per shown row, "" where a row has no icon; the reference sees the change
    // after the wheel turn.
    const auto& rows = state->backlog.screen.rowVoices;
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0], "") << "the voice line sits in the top row";
    BacklogWheel(text, 1);  // the first line comes into row 0, the voice line into row 1
    EXPECT_EQ(rows[1], "V01");
}

TEST_F(BacklogScreenTest, HoverNeverDividesByAZeroPitch) {
    // With a pitch of 0 no y position maps to a row; hover must stay at -1 rather than dividing by
    // zero.
    state->definition.LOG_PITCH = 0;
    AppendBacklogVoice(text, "V01");
    AddLines(3);
    ASSERT_TRUE(OpenBacklogScreen(text));
    // (41, 45) lies just inside the top-left of the log window.
    BacklogMouseMove(text, 41, 45);
    BacklogMouseDown(text, 41, 45);
    EXPECT_EQ(state->backlog.screen.hoverRow, -1);
}

}  // namespace
}  // namespace vellum
