/*
 * Feeds input events and timer ticks to the engine's handlers and checks the run state they leave.
 * The areas covered are click waits, skip and auto modes, the hidden text window, the yes/no
 * prompt stacked over other screens, and what stays inert while a background animation runs.
 * InputTest works on a bare state from the test platform with no game played, so each test sets
 * the RunState fields it needs by hand before the call. BackgroundAnimationInputTest plays a
 * three-page game first, then runs every case twice: once with the animation stopped and once with
 * it running.
 */
#include "core/main_window.h"
#include "core/play_modes.h"
#include "core/screen_stack.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/frame_loop.h"
#include "core/menu_actions.h"
#include "menus/yes_no_prompt.h"
#include "menus/menu_items.h"
#include "platform/input_event.h"
#include "support/played_game.h"
#include "support/test_platform.h"

namespace vellum {
namespace {

class InputTest : public ::testing::Test {
  protected:
    test::TestPlatform platform;
    std::unique_ptr<EngineState> state = platform.MakeState();
    // run is bound to the RunState inside state, so it must stay declared after state; members are
    // initialised in declaration order.
    RunState& run = state->run;

    // The raw event goes through RouteInput, which sees key down, key up and the repeat flag,
    // unlike FormKeyPress, which takes only a character.
    void key(InputEvent::Type type, int code, bool repeat = false) {
        InputEvent e;
        e.type = type;
        e.key = code;
        e.repeat = repeat;
        RouteInput(*state, e);
    }
};

// Each pass clears ClickDebounce, because the previous click left it at 5; every wait kind
// therefore meets a click under the same conditions.
TEST_F(InputTest, LeftClickEndsEveryClickWait) {
    for (int kind : {kWaitClickNewPage, kWaitClickSamePage, kWaitClickKeepVoice, kWaitClickNoIcon}) {
        run.WaitKind = kind;
        run.ClickDebounce = 0;
        PBMouseDown(*state, true);
        EXPECT_EQ(run.WaitKind, kWaitNone) << "wait kind " << kind;
        EXPECT_EQ(run.ClickDebounce, 5);
    }
}

TEST_F(InputTest, ClickWhileTypingCompletesTheTextWithoutEndingTheNextWait) {
    // With no wait set, the click only sets InstantText. The second click, made with a wait set
    // and InstantText cleared, must not set InstantText again.
    PBMouseDown(*state, true);
    EXPECT_TRUE(run.InstantText);
    run.InstantText = false;
    run.WaitKind = kWaitClickNewPage;
    PBMouseDown(*state, true);
    EXPECT_FALSE(run.InstantText);
}

TEST_F(InputTest, ClickReleasesASleepHoldAndMarksIt) {
    // A hold of -1 is released to 0 by the click, while the click wait behind it stays; the click
    // ends only the hold.
    run.HoldTicks = -1;
    run.WaitKind = kWaitClickNewPage;
    PBMouseDown(*state, true);
    EXPECT_EQ(run.HoldTicks, 0);
    EXPECT_EQ(state->vars.S(19), 1);
    EXPECT_EQ(run.WaitKind, kWaitClickNewPage);
}

TEST_F(InputTest, ClickDuringAnEffectOnlyInterruptsIt) {
    // While an effect is pumping and Busy, the click is recorded as the effect's interrupt and the
    // story's wait is left untouched.
    run.EffectPumping = true;
    run.Busy = true;
    run.WaitKind = kWaitClickNewPage;
    PBMouseDown(*state, true);
    EXPECT_EQ(run.EffectInterrupt, kInterruptClick);
    EXPECT_EQ(run.WaitKind, kWaitClickNewPage);
}

TEST_F(InputTest, ClickWhileSkippingStopsSkip) {
    run.SkipMode = 1;
    run.WaitKind = kWaitClickNewPage;
    PBMouseDown(*state, true);
    EXPECT_EQ(run.SkipMode, 0);
    EXPECT_EQ(run.WaitKind, kWaitClickNewPage);
}

// Ctrl is held to skip rather than toggled: a repeated key down keeps SkipMode at 1, and only the
// key up clears it.
TEST_F(InputTest, HoldingCtrlSkipsUntilReleased) {
    key(InputEvent::Type::KeyDown, kKeyCtrl);
    EXPECT_EQ(run.SkipMode, 1);
    key(InputEvent::Type::KeyDown, kKeyCtrl, true);  // auto-repeat keeps skipping
    EXPECT_EQ(run.SkipMode, 1);
    key(InputEvent::Type::KeyUp, kKeyCtrl);
    EXPECT_EQ(run.SkipMode, 0);
}

TEST_F(InputTest, SwappedKeysSkipWithShiftAndToggleAutoWithCtrl) {
    // With CS_SWAP the roles trade places: Shift becomes the held skip key and Ctrl toggles
    // AutoSpeed between 4 and 0.
    state->input.CS_SWAP = true;
    key(InputEvent::Type::KeyDown, kKeyShift);
    EXPECT_EQ(run.SkipMode, 1);
    key(InputEvent::Type::KeyUp, kKeyShift);
    EXPECT_EQ(run.SkipMode, 0);
    key(InputEvent::Type::KeyDown, kKeyCtrl);
    EXPECT_EQ(run.AutoSpeed, 4);
    key(InputEvent::Type::KeyDown, kKeyCtrl);
    EXPECT_EQ(run.AutoSpeed, 0);
}

TEST_F(InputTest, WheelDownActsAsAClickOnAWait) {
    run.WaitKind = kWaitClickSamePage;
    // Only the downward delta ends the wait; with no logged page in this bare state, a delta of 1
    // leaves the wait as it was.
    FormMouseWheel(*state, -1);
    EXPECT_EQ(run.WaitKind, kWaitNone);
    run.WaitKind = kWaitClickNewPage;
    FormMouseWheel(*state, 1);
    EXPECT_EQ(run.WaitKind, kWaitClickNewPage);
}

TEST_F(InputTest, SpaceTogglesAutoAndRemembersTheSpeed) {
    // The remembered speed in S(27) is used when it fits within SPD_MAX. Here 7 does, so auto runs
    // at 7; 11 is above 10, so auto falls back to 4.
    state->definition.SPD_MAX = 10;
    state->vars.S(27) = 7;
    FormKeyPress(*state, U' ');
    EXPECT_EQ(run.AutoSpeed, 7);
    FormKeyPress(*state, U' ');
    EXPECT_EQ(run.AutoSpeed, 0);
    state->vars.S(27) = 11;  // beyond the gauge
    FormKeyPress(*state, U' ');
    EXPECT_EQ(run.AutoSpeed, 4);
}

TEST_F(InputTest, HidingTheWindowNeedsTheStoryControlsAndAnyClickRestoresIt) {
    // While S(28) is 0 the W key is ignored; once it is 1 the window hides and holds the menu lock
    // until any click.
    FormKeyPress(*state, U'w');
    EXPECT_EQ(run.RunMode, kRunScript);
    state->vars.S(28) = 1;
    FormKeyPress(*state, U'w');
    EXPECT_EQ(run.RunMode, kRunWindowHidden);
    EXPECT_TRUE(run.MenuLock);
    PBMouseDown(*state, false);
    EXPECT_EQ(run.RunMode, kRunScript);
    EXPECT_FALSE(run.MenuLock);
}

TEST_F(InputTest, RightButtonRunsTheAssignedAction) {
    // Mode 2 turns skip on. SkipMode is reset before mode 3 is tried, and mode 3 starts auto at
    // speed 5.
    state->input.RC_MODE = 2;
    PBMouseDown(*state, false);
    EXPECT_EQ(run.SkipMode, 1);
    run.SkipMode = 0;
    state->input.RC_MODE = 3;
    PBMouseDown(*state, false);
    EXPECT_EQ(run.AutoSpeed, 5);
}

// Three pages, the story waiting on the third.
class BackgroundAnimationInputTest : public test::PlayedGameTest {
  protected:
    void Start() {
        StartGame({{"main", "!S000=0\n!S028=1\n一ページ目。\n\\\n二ページ目。\n\\\n三ページ目。\n\\\n"}},
                  "1000 click 400 300\n2000 click 400 300\n");
        // Both scripted clicks land before 3000, so the story waits on the third page and two
        // pages are in the log.
        PlayUntil(3000);
    }
    // Only a key down is sent, as the key handler acts on the press.
    void Key(int code) {
        InputEvent e;
        e.type = InputEvent::Type::KeyDown;
        e.key = code;
        RouteInput(*state, e);
    }
    // Returns a copy, so a case can compare the row from before an action with the row after it.
    std::array<std::uint8_t, kPageColumns> PageRow() const { return state->page.text[1]; }
};

TEST_F(BackgroundAnimationInputTest, TheWheelReviewLogAndLoadWaitWhileTheAnimationRuns) {
    struct Case {
        const char* what;
        std::function<void()> before;  // with the animation stopped
        std::function<void()> act;
        std::function<bool()> acted;
    };
    const auto nothing = [] {};
    const auto inReview = [this] { return state->run.RunMode == kRunPageReview; };
    // Filled by the "Left in page review" case's setup and captured by reference so that its check
    // can compare against it.
    std::array<std::uint8_t, kPageColumns> pageBefore{};
    const Case cases[] = {
        {"wheel up", nothing, [this] { FormMouseWheel(*state, 1); }, inReview},
        {"wheel down", nothing, [this] { FormMouseWheel(*state, -1); },
         [this] { return state->run.WaitKind == kWaitNone; }},
        {"Left", nothing, [this] { Key(kKeyLeft); }, inReview},
        {"Left in page review",
         [&] {
             // The first Left enters the review with the animation still stopped, so the second
             // Left, made under test, should page further back.
             Key(kKeyLeft);
             ASSERT_EQ(state->run.RunMode, kRunPageReview);
             pageBefore = PageRow();
         },
         [this] { Key(kKeyLeft); }, [&] { return PageRow() != pageBefore; }},
        {"Backspace", nothing, [this] { FormKeyPress(*state, char32_t(kKeyBackspace)); },
         [this] { return state->run.BacklogOpen; }},
        {"L", nothing, [this] { FormKeyPress(*state, U'L'); },
         [this] { return state->input.chosenMenuItem == MenuItemId::N20; }},
    };
    for (const Case& c : cases)
        for (const bool animating : {false, true}) {
            Start();
            c.before();
            // The animation count is set after before() and before act(), so only the action under
            // test meets a running animation.
            state->animation.background.activeCount = animating ? 2 : 0;
            c.act();
            // Each action must take effect only when the animation is stopped.
            EXPECT_EQ(c.acted(), !animating) << c.what << (animating ? " while animating" : " when still");
        }
}


// A screen over another gives the menu lock back when it closes; the one
// under it still holds it.
TEST_F(InputTest, ClosingAPromptKeepsTheLockOfTheScreenUnderIt) {
    // S(28) must be 1 before W can hide the window, which then holds the lock beneath the prompt.
    state->vars.S(28) = 1;
    FormKeyPress(*state, U'w');
    ASSERT_EQ(run.RunMode, kRunWindowHidden);
    OpenYesNoPrompt(*state, kQuickLoadQuestion, kPromptQuickLoad);
    EXPECT_TRUE(run.MenuLock);
    // A right click on the prompt closes only the prompt; the left click that follows is what
    // restores the hidden window.
    PBMouseDown(*state, false);  // the right button only closes the prompt
    ASSERT_EQ(run.DialogState, 0);
    EXPECT_TRUE(run.MenuLock) << "the hidden window still holds the lock";
    PBMouseDown(*state, true);
    EXPECT_EQ(run.RunMode, kRunScript);
    EXPECT_FALSE(run.MenuLock);
}

TEST_F(InputTest, AutoModeTurnsNoPageUnderAnOpenPrompt) {
    run.WaitKind = kWaitClickNewPage;
    run.AutoSpeed = 3;
    // With AutoTicks at 1 a single tick would normally turn the page, so three ticks under the
    // prompt show that auto is held back.
    run.AutoTicks = 1;
    OpenYesNoPrompt(*state, kQuickLoadQuestion, kPromptQuickLoad);
    for (int tick = 0; tick < 3; ++tick) Timer1Timer(*state);
    EXPECT_EQ(run.WaitKind, kWaitClickNewPage);
    ClosePrompt(*state);
    Timer1Timer(*state);
    EXPECT_EQ(run.WaitKind, kWaitNone) << "the page turns once the prompt is gone";
}

// Held keys repeat: Enter and Z keep turning pages, while a held Ctrl or
// Shift must not switch its mode back and forth.
TEST_F(InputTest, HeldEnterAndZRepeatButHeldModifiersDoNot) {
    // Each key is sent as an auto-repeat down, with the debounce cleared, and each one must still
    // end the wait.
    for (int code : {int(kKeyEnter), int('z')}) {
        run.WaitKind = kWaitClickNewPage;
        run.ClickDebounce = 0;
        key(InputEvent::Type::KeyDown, code, true);
        EXPECT_EQ(run.WaitKind, kWaitNone) << "key " << code;
    }
    key(InputEvent::Type::KeyDown, kKeyCtrl);
    ASSERT_EQ(run.SkipMode, 1);
    key(InputEvent::Type::KeyDown, kKeyCtrl, true);
    EXPECT_EQ(run.SkipMode, 1);
    // Ctrl is released before Shift, and Shift, without the swap, toggles auto on; a repeated
    // Shift down must leave the speed as it was.
    key(InputEvent::Type::KeyUp, kKeyCtrl);
    key(InputEvent::Type::KeyDown, kKeyShift);
    const int speed = run.AutoSpeed;
    ASSERT_NE(speed, 0);
    key(InputEvent::Type::KeyDown, kKeyShift, true);
    EXPECT_EQ(run.AutoSpeed, speed);
}

TEST_F(InputTest, TheButtonBarGoesWhenFullScreenEnds) {
    state->screen.FullScreenMode = true;
    // In full screen, a mouse move near the top edge shows the button bar. The idle pass then
    // notices that the window mode is back and hides the bar.
    PBMouseMove(*state, 100, 10);
    ASSERT_TRUE(state->menus.buttonBarShown);
    state->screen.FullScreenMode = false;  // the window mode came back
    AppIdle(*state);
    EXPECT_FALSE(state->menus.buttonBarShown);
}

TEST_F(InputTest, TheStateDumpNamesTheOpenScreens) {
    state->vars.S(28) = 1;
    FormKeyPress(*state, U'w');
    OpenYesNoPrompt(*state, kQuickLoadQuestion, kPromptQuickLoad);
    // The names are listed topmost first, with the prompt over the hidden window.
    EXPECT_EQ(state->screenStack.OpenScreenNames(),
              (std::vector<std::string>{"yes/no prompt", "hidden text window"}));
}

}  // namespace
}  // namespace vellum
