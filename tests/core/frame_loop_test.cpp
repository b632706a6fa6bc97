#include "core/frame_loop.h"

#include <gtest/gtest.h>

#include "core/main_window.h"
#include "support/test_platform.h"
#include "text/text_lines.h"

namespace vellum {
namespace {

class FrameLoopTest : public ::testing::Test {
  protected:
    test::TestPlatform platform;
    std::unique_ptr<EngineState> state = platform.MakeState();
    RunState& run = state->run;
};

TEST_F(FrameLoopTest, IdlePassLastsAtLeastTwentyMilliseconds) {
    AppIdle(*state);
    EXPECT_EQ(platform.clock.NowMs(), 20u);
    EXPECT_EQ(run.IdleTicks, 1u);
}

TEST_F(FrameLoopTest, AutoModePassLastsFourTimesSpeedPlusFifteen) {
    run.ScriptRunning = true;
    run.AutoSpeed = 4;
    AppIdle(*state);
    EXPECT_EQ(platform.clock.NowMs(), 31u);
}

TEST_F(FrameLoopTest, AutoModePacingStaysWithinTheGauge) {
    run.ScriptRunning = true;
    run.AutoSpeed = 1000000;  // as `!S026=1000000` leaves it
    AppIdle(*state);
    EXPECT_EQ(platform.clock.NowMs(), 4u * 10 + 15);  // the gauge ends at 10 in a game that names none
    state->definition.SPD_MAX = 6;
    AppIdle(*state);
    EXPECT_EQ(platform.clock.NowMs(), 55u + 4 * 6 + 15);
}

TEST_F(FrameLoopTest, AutoModeWaitingForClickKeepsTheTwentyMillisecondFloor) {
    // The auto pace applies only when the pass ran the script.
    run.ScriptRunning = true;
    run.AutoSpeed = 4;
    run.WaitKind = kWaitClickNewPage;
    AppIdle(*state);
    EXPECT_EQ(platform.clock.NowMs(), 20u);
}

TEST_F(FrameLoopTest, IdlePassDrawsOneRandomNumberUnlessBusy) {
    RandomGenerator expected = state->random;
    expected.next();
    AppIdle(*state);
    EXPECT_EQ(state->random.state(), expected.state());

    run.Busy = true;
    AppIdle(*state);
    EXPECT_EQ(state->random.state(), expected.state());
}

TEST_F(FrameLoopTest, StartPendingIsClearedWithoutDrawingARandomNumber) {
    run.StartPending = true;
    const auto before = state->random.state();
    AppIdle(*state);
    EXPECT_FALSE(run.StartPending);
    EXPECT_EQ(state->random.state(), before);
}

TEST_F(FrameLoopTest, ClickDebounceCountsDownEachPass) {
    run.ClickDebounce = 2;
    AppIdle(*state);
    AppIdle(*state);
    AppIdle(*state);
    EXPECT_EQ(run.ClickDebounce, 0);
}

TEST_F(FrameLoopTest, SkipModeEndsAClickWait) {
    for (int kind : {kWaitClickNewPage, kWaitClickSamePage, kWaitClickKeepVoice, kWaitClickNoIcon}) {
        run.SkipMode = 1;
        run.WaitKind = kind;
        AppIdle(*state);
        EXPECT_EQ(run.WaitKind, kWaitNone) << "wait kind " << kind;
    }
}

TEST_F(FrameLoopTest, HoldTicksCountDownOnlyWhenPositive) {
    run.HoldTicks = 2;
    AppIdle(*state);
    EXPECT_EQ(run.HoldTicks, 1);
    run.HoldTicks = -1;  // hold until a click
    AppIdle(*state);
    EXPECT_EQ(run.HoldTicks, -1);
}

TEST_F(FrameLoopTest, HoldIsNotCountedWhileTheScriptWaits) {
    run.HoldTicks = 2;
    run.WaitTicks = 3;
    AppIdle(*state);
    EXPECT_EQ(run.HoldTicks, 2);
}

TEST_F(FrameLoopTest, PromptOrConfigurationScreenSkipsTheScriptPass) {
    run.HoldTicks = 2;
    run.DialogState = 1;
    AppIdle(*state);
    run.DialogState = 0;
    run.ConfigOpen = true;
    AppIdle(*state);
    EXPECT_EQ(run.HoldTicks, 2);
    EXPECT_EQ(platform.clock.NowMs(), 40u);
}

TEST_F(FrameLoopTest, QuitRequestedClosesWithoutPrompt) {
    run.QuitRequested = true;
    AppIdle(*state);
    EXPECT_TRUE(state->window.closed);
    EXPECT_TRUE(platform.messageBox->shown.empty());
}

// Which early return of the timer holds a timed wait.
struct TimerGateCase {
    const char* name;
    void (*setUp)(RunState&);
    bool countsDown;
};

void PrintTo(const TimerGateCase& c, std::ostream* os) {
    *os << c.name;
}

class TimerGateTest : public FrameLoopTest, public ::testing::WithParamInterface<TimerGateCase> {};

TEST_P(TimerGateTest, TimedWaitCountsDownOnlyWhenNothingHoldsTheScript) {
    run.WaitTicks = 5;
    GetParam().setUp(run);
    Timer1Timer(*state);
    EXPECT_EQ(run.TimerTicks, 1u);
    EXPECT_EQ(run.WaitTicks, GetParam().countsDown ? 4 : 5);
}

INSTANTIATE_TEST_SUITE_P(
    Gates, TimerGateTest,
    ::testing::Values(
        TimerGateCase{"free", [](RunState&) {}, true},
        TimerGateCase{"busy", [](RunState& r) { r.Busy = true; }, false},
        TimerGateCase{"config", [](RunState& r) { r.ConfigOpen = true; }, false},
        TimerGateCase{"backlog", [](RunState& r) { r.BacklogOpen = true; }, false},
        TimerGateCase{"window_hidden", [](RunState& r) { r.RunMode = kRunWindowHidden; }, false},
        TimerGateCase{"staff_roll", [](RunState& r) { r.RunMode = kRunStaffRoll; }, false},
        TimerGateCase{"click_map", [](RunState& r) { r.InteractionKind = kInteractionClickMap; }, false},
        TimerGateCase{"choice_under_prompt",
                      [](RunState& r) {
                          r.InteractionKind = kInteractionChoice;
                          r.DialogState = 3;
                      },
                      true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameLoopTest, TimerClearsWaitForVoiceWhenNothingPlays) {
    run.WaitForVoice = true;
    Timer1Timer(*state);
    EXPECT_FALSE(run.WaitForVoice);
}

TEST_F(FrameLoopTest, AutoModeEndsTheWaitWhenTheCountdownRunsOut) {
    run.AutoSpeed = 4;
    run.WaitKind = kWaitClickSamePage;
    run.AutoTicks = 2;
    Timer1Timer(*state);
    EXPECT_EQ(run.WaitKind, kWaitClickSamePage);
    EXPECT_EQ(run.AutoTicks, 1);
    Timer1Timer(*state);
    EXPECT_EQ(run.WaitKind, kWaitNone);
}

TEST_F(FrameLoopTest, AutoModeWaitsForTheTimedWaitFirst) {
    run.AutoSpeed = 4;
    run.WaitKind = kWaitClickNewPage;
    run.AutoTicks = 1;
    run.WaitTicks = 1;
    Timer1Timer(*state);
    EXPECT_EQ(run.WaitTicks, 0);
    EXPECT_EQ(run.AutoTicks, 1);
    Timer1Timer(*state);
    EXPECT_EQ(run.WaitKind, kWaitNone);
}

TEST_F(FrameLoopTest, ClickWaitWithoutAutoModeStays) {
    run.WaitKind = kWaitClickNewPage;
    for (int i = 0; i < 10; ++i) Timer1Timer(*state);
    EXPECT_EQ(run.WaitKind, kWaitClickNewPage);
}

TEST(AutoCountdown, FollowsThePageLengthAndSpeed) {
    struct Case {
        int characters, gauge, speed, ticks;
    };
    // Speeds outside 1 ... gauge count as the nearest end of the gauge.
    for (const Case& c : {Case{40, 10, 4, 12}, Case{0, 10, 1, 4}, Case{100, 10, 10, 30}, Case{17, 10, 4, 10},
                          Case{40, 10, 1000000, 25}, Case{40, 10, -7, 5}, Case{40, 10, 2147483647, 25}})
        EXPECT_EQ(ComputeAutoTicks(c.characters, c.gauge, c.speed), c.ticks)
            << c.characters << " characters, gauge " << c.gauge << ", speed " << c.speed;
}

TEST_F(FrameLoopTest, TimerFiresEveryFiftyFiveMillisecondsAtMost) {
    RunMessageLoop(*state, 1100);
    // Pumps happen every 20 ms, so ticks fire at the first pump after each due time.
    EXPECT_GE(run.TimerTicks, 16u);
    EXPECT_LE(run.TimerTicks, 20u);
    EXPECT_GE(platform.clock.NowMs(), 1100u);
}

}  // namespace
}  // namespace vellum
