/*
 * Tests the frame loop on a test platform whose clock is virtual. AppIdle runs one idle pass and
 * advances that clock by the pass length. Timer1Timer runs one timer tick that counts down timed
 * waits and auto mode. RunMessageLoop pumps both for a given span. The final test checks that a
 * window sleeping between events ends in the same state as one that ran every 20 ms pass.
 */
#include "core/frame_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "core/main_window.h"
#include "core/state_dump.h"
#include "support/game_builder.h"
#include "support/test_platform.h"
#include "text/text_lines.h"

namespace vellum {
namespace {

class FrameLoopTest : public ::testing::Test {
  protected:
    test::TestPlatform platform;
    std::unique_ptr<EngineState> state = platform.MakeState();
    // run refers into state, so state must stay declared before it to be initialised first.
    RunState& run = state->run;
};

TEST_F(FrameLoopTest, IdlePassLastsAtLeastTwentyMilliseconds) {
    AppIdle(*state);
    // The virtual clock starts at 0, so after one pass it shows exactly that pass's length.
    EXPECT_EQ(platform.clock.NowMs(), 20u);
    EXPECT_EQ(run.IdleTicks, 1u);
}

TEST_F(FrameLoopTest, AutoModePassLastsFourTimesSpeedPlusFifteen) {
    run.ScriptRunning = true;
    run.AutoSpeed = 4;
    AppIdle(*state);
    // 4 × 4 + 15 = 31 ms.
    EXPECT_EQ(platform.clock.NowMs(), 31u);
}

TEST_F(FrameLoopTest, AutoModePacingStaysWithinTheGauge) {
    run.ScriptRunning = true;
    run.AutoSpeed = 1000000;  // as `!S026=1000000` leaves it
    AppIdle(*state);
    // The speed is clamped to the gauge, so 4 × 10 + 15 = 55; with SPD_MAX 6 the next pass adds 4
    // × 6 + 15 = 39.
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
    // The expected state is one draw ahead; the Busy pass must leave it there.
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
    // Three passes from 2 stop at 0 rather than going negative.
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
    // The script pass is skipped, yet each pass still lasts 20 ms: 2 × 20 = 40.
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

// Lets gtest show the case name instead of raw bytes.
void PrintTo(const TimerGateCase& c, std::ostream* os) {
    *os << c.name;
}

class TimerGateTest : public FrameLoopTest, public ::testing::WithParamInterface<TimerGateCase> {};

TEST_P(TimerGateTest, TimedWaitCountsDownOnlyWhenNothingHoldsTheScript) {
    run.WaitTicks = 5;
    GetParam().setUp(run);
    Timer1Timer(*state);
    // TimerTicks counts every tick, even one whose gate holds the wait.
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
                          // A choice under a prompt with DialogState 3 still lets the wait count
                          // down.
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
    // The first tick takes AutoTicks from 2 to 1 and keeps the wait; the second ends it.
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
    // This tick uses up WaitTicks and leaves AutoTicks alone; only the next tick ends the click
    // wait.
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

// A window's events: its waits sleep until the next event or the timeout,
// here on the virtual clock, where the scripted events fall.
class WaitingEvents : public EventSource {
  public:
    // Forwards input to inner, and turns each WaitForEvent into a sleep on the virtual clock.
    WaitingEvents(Clock& clock, EventSource& inner, std::vector<std::uint64_t> eventTimes)
        : clock_(clock), inner_(inner), eventTimes_(std::move(eventTimes)) {}
    bool Poll(InputEvent& event) override { return inner_.Poll(event); }
    void MousePosition(int& x, int& y) override { inner_.MousePosition(x, y); }
    void DiscardPendingKeys() override { inner_.DiscardPendingKeys(); }
    void WarpPointer(int x, int y) override { inner_.WarpPointer(x, y); }
    bool WaitForEvent(std::uint64_t timeoutMs) override {
        ++waits;
        // Sleeps to the earlier of the timeout and the next scripted event still ahead, and counts
        // each wait.
        std::uint64_t until = clock_.NowMs() + timeoutMs;
        for (std::uint64_t t : eventTimes_)
            if (t > clock_.NowMs()) until = std::min(until, t);
        clock_.SleepUntilMs(until);
        return true;
    }
    int waits = 0;

  private:
    Clock& clock_;
    EventSource& inner_;
    std::vector<std::uint64_t> eventTimes_;
};

// A window at a click wait sleeps through the passes that have nothing to
// do; the story, the counters and the script's random numbers come out as
// if every 20 ms pass had run.
TEST(QuietWaits, ComeOutAsIfEveryPassHadRun) {
    // Clicks at 1000 ms and 2530 ms and Enter at 3100 ms step through the three pages, and each
    // page after the first draws one random number into V(1) and V(2).
    const std::string input = "1000 click 400 300\n2530 click 400 300\n3100 key enter\n";
    const std::map<std::string, std::string> story = {
        {"main", "一ページ目。\n\\\n!V001=R100\n二ページ目。\n\\\n!V002=R100\n三ページ目。\n\\\n"}};
    struct Run {
        test::TempDir game, saves;
        std::unique_ptr<test::TestPlatform> platform;
        std::unique_ptr<EngineState> state;
    };
    auto play = [&](Run& r, WaitingEvents* waiting) {
        test::WriteTestGame(r.game.path(), story);
        r.state->launch.gameDirectory = r.game.path();
        r.state->launch.saveDirectory = r.saves.path();
        // Only the quiet run gets the sleeping event source; the plain run pumps every pass.
        if (waiting) r.state->platform.events = *waiting;
        FormCreate(*r.state);
        RunMessageLoop(*r.state, 4000);
    };
    Run plain, quiet;
    for (Run* r : {&plain, &quiet}) {
        r->platform = std::make_unique<test::TestPlatform>(input);
        r->state = r->platform->MakeState();
    }
    // These times match the input script, so the sleeps wake on the same events the plain run
    // sees.
    WaitingEvents waiting(quiet.platform->clock, *quiet.platform->events, {1000, 2530, 3100});
    play(plain, nullptr);
    play(quiet, &waiting);
    EXPECT_GT(waiting.waits, 20);
    // 4000 / 55 is about 72 timer ticks, so fewer than 92 wakes means about one wake a tick.
    EXPECT_LT(waiting.waits, 4000 / 55 + 20) << "one wake a timer tick, not one a pass";
    EXPECT_EQ(quiet.state->run.IdleTicks, plain.state->run.IdleTicks);
    EXPECT_EQ(quiet.state->run.TimerTicks, plain.state->run.TimerTicks);
    EXPECT_EQ(quiet.state->random.state(), plain.state->random.state());
    EXPECT_EQ(quiet.state->vars.V(1), plain.state->vars.V(1));
    EXPECT_EQ(quiet.state->vars.V(2), plain.state->vars.V(2));
    EXPECT_TRUE(BuildStateDump(*quiet.state) == BuildStateDump(*plain.state)) << "the state dumps differ";
}

}  // namespace
}  // namespace vellum
