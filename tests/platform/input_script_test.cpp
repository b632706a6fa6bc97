/*
 * Tests the headless input script from parsing through playback. ParseInputScript turns lines of
 * "time verb arguments" into a list of timed events plus a separate list of dialog answers, and on
 * bad input reports the offending line in its error text. ScriptedEventSource hands those events
 * out against a VirtualClock. ScriptedMessageBox uses up the answers and moves the clock forward
 * as it does. Each test parses a script, builds a source on a clock, advances the clock, and only
 * then polls.
 */
#include "platform/headless/input_script.h"

#include <gtest/gtest.h>

#include "platform/headless/virtual_clock.h"

namespace vellum {
namespace {

using T = InputEvent::Type;

TEST(InputScript, ParsesEveryEventKind) {
    std::string error;
    // The comment and blank lines give no events. Of the 15 event lines, "answer" goes to the
    // answers list instead, while "click" and "key" each give two events, so 14 + 2 = 16.
    auto script = ParseInputScript(
        "# comment\n"
        "\n"
        "10 move 1 2\n"
        "20 down 3 4 left\n"
        "30 up 3 4 right\n"
        "40 click 5 6\n"
        "50 wheel up\n"
        "60 keydown ctrl\n"
        "70 keyup A\n"
        "80 key enter\n"
        "90 type こんにちは world\n"
        "100 close\n"
        "110 answer cancel\n"
        "120 screenshot out dir/a.png\n"
        "130 dump d.json\n"
        "140 menu タイトルへ戻る\n"
        "150 dialog Ctrl Shift Ctrl-オート Shift-スキップ\n",
        error);
    ASSERT_TRUE(script) << error;
    const auto& e = script->events;
    ASSERT_EQ(e.size(), 16u);
    EXPECT_EQ(e[0].event.type, T::MouseMove);
    EXPECT_EQ(e[1].event.button, MouseButton::Left);
    EXPECT_EQ(e[2].event.button, MouseButton::Right);
    EXPECT_EQ(e[3].event.type, T::MouseDown);
    EXPECT_EQ(e[4].event.type, T::MouseUp);
    // Both halves of a click take the click's own time.
    EXPECT_EQ(e[4].timeMs, 40u);
    EXPECT_EQ(e[5].event.wheel, 1);
    EXPECT_EQ(e[6].event.key, kKeyCtrl);
    // A key named as "A" comes back as the lowercase 'a'.
    EXPECT_EQ(e[7].event.key, 'a');
    EXPECT_EQ(e[8].event.type, T::KeyDown);
    EXPECT_EQ(e[9].event.type, T::KeyUp);
    // "type" takes the rest of the line as its text, spaces included; "screenshot" does the same
    // below.
    EXPECT_EQ(e[10].event.text, "こんにちは world");
    EXPECT_EQ(e[11].event.type, T::Close);
    EXPECT_EQ(e[12].event.text, "out dir/a.png");
    EXPECT_EQ(e[14].event.type, T::Menu);
    EXPECT_EQ(e[15].event.type, T::Dialog);
    EXPECT_EQ(e[15].event.text, "Ctrl Shift Ctrl-オート Shift-スキップ");
    ASSERT_EQ(script->answers.size(), 1u);
    EXPECT_EQ(script->answers[0].answer, MessageAnswer::Cancel);
}

TEST(InputScript, FocusLinesTellWhetherTheWindowIsActive) {
    std::string error;
    auto script = ParseInputScript("10 focus out\n20 focus in\n", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->events.size(), 2u);
    EXPECT_EQ(script->events[0].event.type, T::FocusOut);
    EXPECT_EQ(script->events[1].event.type, T::FocusIn);
}

TEST(InputScript, ReportsTheLineOfABadEvent) {
    const std::pair<const char*, const char*> bad[] = {
        {"10 move 1\n", "line 1"},       {"\n\nfoo click 1 2\n", "line 3"}, {"10 jump\n", "line 1"},
        {"10 click 900 2\n", "line 1"},  {"10 key f13\n", "line 1"},        {"10 close now\n", "line 1"},
        {"10 answer maybe\n", "line 1"}, {"10 wheel sideways\n", "line 1"}, {"10 focus sideways\n", "line 1"},
        {"10 dialog\n", "line 1"},       {"10 menu\n", "line 1"},
    };
    for (auto [text, where] : bad) {
        std::string error;
        EXPECT_FALSE(ParseInputScript(text, error)) << text;
        EXPECT_NE(error.find(where), std::string::npos) << error;
    }
}

TEST(ScriptedEvents, ADialogDropsOnlyTheKeysAndTextAlreadyDue) {
    std::string error;
    auto script = ParseInputScript("10 key a\n10 type x\n10 click 1 1\n30 key b\n", error);
    ASSERT_TRUE(script) << error;
    VirtualClock clock;
    ScriptedEventSource source(clock, script->events);
    clock.SleepUntilMs(20);
    // At 20 ms only the events at 10 are due. The expected result shows that the key-down of 'a'
    // and the typed text go, while the key-up of 'a', the click and the later "key b" all stay.
    source.DiscardPendingKeys();
    std::vector<InputEvent::Type> left;
    clock.SleepUntilMs(40);
    for (InputEvent e; source.Poll(e);) left.push_back(e.type);
    EXPECT_EQ(left,
              (std::vector<InputEvent::Type>{T::KeyUp, T::MouseDown, T::MouseUp, T::KeyDown, T::KeyUp}));
}

TEST(ScriptedEvents, ArriveAtTheFirstPollAtOrAfterTheirTime) {
    std::string error;
    // The lines are out of order, so the source must serve events by time, not by line.
    auto script = ParseInputScript("30 click 1 1\n10 move 7 8\n", error);
    VirtualClock clock;
    ScriptedEventSource source(clock, script->events);
    InputEvent e;
    EXPECT_FALSE(source.Poll(e));
    clock.SleepUntilMs(20);
    ASSERT_TRUE(source.Poll(e));
    EXPECT_EQ(e.type, T::MouseMove);
    EXPECT_FALSE(source.Poll(e));
    clock.SleepUntilMs(35);
    // By 35 ms both halves of the click are due, and the mouse position then follows the click's x
    // of 1.
    EXPECT_TRUE(source.Poll(e));
    EXPECT_TRUE(source.Poll(e));
    int x, y;
    source.MousePosition(x, y);
    EXPECT_EQ(x, 1);
}

TEST(ScriptedEvents, AWarpedPointerMovesBeforeTheEventsDue) {
    std::string error;
    auto script = ParseInputScript("10 click 1 1\n", error);
    VirtualClock clock;
    ScriptedEventSource source(clock, script->events);
    clock.SleepUntilMs(20);
    // (900, -5) comes out as (799, 0), and it is queued as a move ahead of the click that is
    // already due.
    source.WarpPointer(900, -5);  // held on the stage
    int x, y;
    source.MousePosition(x, y);
    EXPECT_EQ(std::pair(x, y), std::pair(799, 0));
    InputEvent e;
    ASSERT_TRUE(source.Poll(e));
    EXPECT_EQ(e.type, T::MouseMove);
    EXPECT_EQ(std::pair(e.x, e.y), std::pair(799, 0));
    ASSERT_TRUE(source.Poll(e));
    EXPECT_EQ(e.type, T::MouseDown);
}

TEST(ScriptedMessageBox, TakesAnswersInOrderThenTheDefault) {
    std::string error;
    auto script = ParseInputScript("500 answer no\n100 answer cancel\n", error);
    VirtualClock clock;
    ScriptedMessageBox Box(clock, script->answers);
    // Answers are taken in time order, not line order. Each Ask moves the clock to its answer's
    // time: 100, then 500.
    EXPECT_EQ(Box.Ask("q", "", MessageButtons::OkCancel, {}), MessageAnswer::Cancel);
    EXPECT_EQ(clock.NowMs(), 100u);
    EXPECT_EQ(Box.Ask("q", "", MessageButtons::YesNo, {}), MessageAnswer::No);
    EXPECT_EQ(clock.NowMs(), 500u);
    // Once the answers run out, a YesNo question gets Yes, and every call is still recorded in
    // shown.
    EXPECT_EQ(Box.Ask("q", "", MessageButtons::YesNo, {}), MessageAnswer::Yes);
    EXPECT_EQ(Box.shown.size(), 3u);
}

}  // namespace
}  // namespace vellum
