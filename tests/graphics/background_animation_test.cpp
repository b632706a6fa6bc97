/*
 * Tests the background animation command through AnimationFixture. Four full-stage frames F0 to F3
 * with distinct greys and a 100 × 100 SMALL picture are registered, and a frame is recognised by
 * the grey shown at the stage centre. The cases cover the frame-order field and its looping,
 * one-shot play, stepping on idle passes, ending and releasing, offset mode, and how drawing is
 * shared between the frames and the window.
 */
#include "graphics/background_animation.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/frame_loop.h"
#include "graphics/animation_fixture.h"
#include "graphics/presentation.h"
#include "graphics/window_picture.h"

namespace vellum {
namespace {

class BackgroundAnimationTest : public test::AnimationFixture {
  protected:
    BackgroundAnimationTest() {
        // Frame k gets grey FrameGrey(k), so FrameShownAt can turn a shown colour back into k.
        for (int k = 0; k < 4; ++k) {
            const auto g = std::uint8_t(test::FrameGrey(k));
            AddPicture("F" + std::to_string(k), test::SolidPicture(800, 600, g, g, g));
        }
        AddPicture("SMALL", test::SolidPicture(100, 100, 200, 200, 200));
        Install();
    }
    // The centre (400, 300) lies inside every full-stage frame. SMALL does not reach it, so at
    // that point SMALL's case shows the black stage.
    int Shown() const { return test::FrameShownAt(display.last, 400, 300); }
    // The frames the idle steps 1 ... n show.
    std::vector<int> Steps(int n) {
        std::vector<int> shown;
        for (int tick = 1; tick <= n; ++tick) {
            BackgroundAnimationIdleStep(*state, std::uint64_t(tick));
            shown.push_back(Shown());
        }
        return shown;
    }
    BackgroundAnimation& anim() { return state->animation.background; }
};

TEST_F(BackgroundAnimationTest, TheSequenceOrdersTheFramesAndLoops) {
    struct Case {
        const char* args;
        int first;
        std::vector<int> steps;
    };
    // The first field is the interval in idle passes, then the frame names, then an optional order
    // after '#'. Trace for "#0102": frame 0 is shown at start, then the steps give 1, 0, 2, and
    // the order restarts with 0, 1, 0, 2. For "#210" over F3, F1, F0, the digits count places in
    // the field: place 2 is F0 (grey 0), place 1 is F1, and place 0 is F3.
    const Case cases[] = {
        {"1,F0,F1,F2", 0, {1, 2, 0, 1, 2}},
        {"1,F0,F1,F2,#0102", 0, {1, 0, 2, 0, 1, 0, 2}},
        {"1,F0,F1,F2,#0192", 0, {1, 2, 0, 1}},  // 9: no such frame, left out
        {"1,F0,F1,F2,#", 0, {1, 2, 0}},         // an empty sequence: all frames in order
        {"3,F0,F1", 0, {0, 0, 1, 1, 1, 0}},     // a step every third idle pass
        {"0,F0,F1", 0, {1, 0, 1}},              // an interval of 0 steps every pass
        {"1,F3,F1,F0,#210", 0, {1, 3}},         // the field's frames, numbered by place
    };
    // All cases run on one fixture without "end". A case passes only if each new command starts
    // over at its first frame, and Steps restarts its ticks at 1.
    for (const Case& c : cases) {
        CommandBgAnim(*state, c.args);
        EXPECT_TRUE(anim().Running()) << c.args;
        EXPECT_EQ(Shown(), c.first) << c.args;
        EXPECT_EQ(Steps(int(c.steps.size())), c.steps) << c.args;
    }
}

// Interval 2 at 30 ms a pass puts one frame every 60 ms. By the time the command returns, the
// single play is over: the animation is not running and Busy is cleared.
TEST_F(BackgroundAnimationTest, AGreaterThanSignPlaysTheSequenceOnceAtThirtyMillisecondsAPass) {
    const std::uint64_t start = platform.clock.NowMs();
    display.reset(start, {});
    CommandBgAnim(*state, "2,F0,F1,F2,>012");
    EXPECT_EQ(ShownFrames(start, 400, 300),
              (std::vector<std::pair<std::uint64_t, int>>{{0, 0}, {60, 1}, {120, 2}}));
    EXPECT_FALSE(anim().Running());
    EXPECT_FALSE(state->run.Busy);
}

TEST_F(BackgroundAnimationTest, FramesOfAnotherSizeAreDrawnOverABlackStage) {
    CommandBgAnim(*state, "1,SMALL,F1");
    EXPECT_EQ(test::BgrAt(display.last, 50, 50)[0], 200);
    EXPECT_EQ(test::BgrAt(display.last, 400, 300)[0], 0);
    EXPECT_EQ(anim().frames[0].picture.width(), 800);
}

TEST_F(BackgroundAnimationTest, TheIdlePassStepsItAndEndLeavesTheShownFrameAsBackground) {
    CommandBgAnim(*state, "1,F0,F1,F2");
    // IdleTicks is zeroed so the counted passes start from a known value. With interval 1, the two
    // passes move from frame 0 to frame 2.
    state->run.IdleTicks = 0;
    AppIdle(*state);
    AppIdle(*state);
    EXPECT_EQ(Shown(), 2);
    state->run.Busy = true;
    AppIdle(*state);
    EXPECT_EQ(Shown(), 2) << "not while an effect runs";
    state->run.Busy = false;
    // Ending copies the frame on show into both the background layer and the back buffer.
    CommandBgAnim(*state, "end");
    EXPECT_FALSE(anim().Running());
    EXPECT_EQ(test::FrameShownAt(state->surfaces.BackgroundLayer, 400, 300), 2);
    EXPECT_EQ(test::FrameShownAt(state->surfaces.BackBuffer, 400, 300), 2);
}

TEST_F(BackgroundAnimationTest, ReleaseFreesTheFramesOnlyInMemorySaveMode) {
    for (int mode : {0, 1}) {
        state->settings.MemorySaveMode = mode;
        CommandBgAnim(*state, "1,F0,F1");
        CommandBgAnim(*state, "RELEASE");
        EXPECT_FALSE(anim().Running());
        EXPECT_EQ(anim().frames.empty(), mode == 1) << mode;
    }
}

TEST_F(BackgroundAnimationTest, OffsetModeMovesTheStageAndBlendsWithTheBackBuffer) {
    state->surfaces.Stage.fill(100, 100, 100);
    state->surfaces.BackBuffer.fill(200, 200, 200);
    // With the stage at 100 and the back buffer at 200, frame 0 holds the stage's value and frame
    // 1 the back buffer's.
    CommandBgAnim(*state, "OFS,1,0,10,0,128,0,0");
    ASSERT_EQ(anim().frames.size(), 2u);
    EXPECT_EQ(test::BgrAt(anim().frames[0].picture, 5, 5)[0], 100) << "the moved stage, no blend";
    EXPECT_EQ(test::BgrAt(anim().frames[1].picture, 5, 5)[0], 200) << "half of 200 and half of 200";
}

TEST_F(BackgroundAnimationTest, TextGoesIntoEveryFrameAndTheWindowTakesItFromTheShownOne) {
    CommandBgAnim(*state, "1,F0,F1,F2");
    // The callback runs on every frame's shown surface and also on the back buffer.
    DrawIntoAnimationFrames(*state, [](Surface& target) { target.row(10)[30] = 255; });
    for (int k = 0; k < 3; ++k) EXPECT_EQ(anim().frames[std::size_t(k)].shown.row(10)[30], 255) << k;
    EXPECT_EQ(state->surfaces.BackBuffer.row(10)[30], 255);
    BackgroundAnimationIdleStep(*state, 1);
    // The window uses the shown frame's surface itself (same address), not a copy.
    EXPECT_EQ(&PictureShownOnWindow(*state), &anim().frames[1].shown);
}

// The window borrows the shown frame's pixels: what is drawn on either
// afterwards must stay on that side alone.
TEST_F(BackgroundAnimationTest, DrawingOnTheWindowOrIntoTheFramesKeepsTheOtherAsItWas) {
    CommandBgAnim(*state, "1,F0,F1,F2");
    BackgroundAnimationIdleStep(*state, 1);
    const Surface frameBefore = anim().frames[1].shown;
    const Surface windowBefore = CurrentWindowPicture(*state);
    ASSERT_EQ(test::FrameShownAt(windowBefore, 400, 300), 1);
    ShowRectOnWindow(*state, test::SolidPicture(800, 600, 255, 0, 0), 0, 0, 10, 10);
    EXPECT_EQ(0, std::memcmp(anim().frames[1].shown.data(), frameBefore.data(), frameBefore.ByteSize()))
        << "a rectangle drawn on the window stays off the frame";
    // Ticks 2 and 3 move from frame 1 through frame 2 to frame 0. Drawing 7 afterwards reaches the
    // window only after tick 4 steps on to frame 1.
    BackgroundAnimationIdleStep(*state, 2);
    BackgroundAnimationIdleStep(*state, 3);
    DrawIntoAnimationFrames(*state, [](Surface& target) { target.row(10)[30] = 7; });
    EXPECT_NE(CurrentWindowPicture(*state).row(10)[30], 7) << "the window shows it once it steps on";
    BackgroundAnimationIdleStep(*state, 4);
    EXPECT_EQ(CurrentWindowPicture(*state).row(10)[30], 7);
    EXPECT_EQ(test::FrameShownAt(display.last, 400, 300), 1);
    EXPECT_EQ(display.last.row(10)[30], 7);
}

}  // namespace
}  // namespace vellum
