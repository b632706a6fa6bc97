#include "core/main_window.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/dialog_openers.h"
#include "menus/dialog_slot.h"
#include "support/played_game.h"
#include "support/test_platform.h"

namespace vellum {
namespace {

struct CloseCase {
    const char* name;
    const char* answers;
    bool closes;
};

void PrintTo(const CloseCase& c, std::ostream* os) {
    *os << c.name;
}

class ClosePromptTest : public ::testing::TestWithParam<CloseCase> {};

TEST_P(ClosePromptTest, AsksBeforeClosing) {
    test::TestPlatform platform(GetParam().answers);
    auto state = platform.MakeState();
    state->run.ScriptRunning = true;
    RequestClose(*state);
    ASSERT_EQ(platform.messageBox->shown.size(), 1u);
    EXPECT_EQ(platform.messageBox->shown[0], "ゲームを終了しますか？");
    EXPECT_EQ(state->window.closed, GetParam().closes);
    EXPECT_TRUE(state->run.ScriptRunning);
}

INSTANTIATE_TEST_SUITE_P(Answers, ClosePromptTest,
                         ::testing::Values(CloseCase{"ok", "0 answer ok\n", true},
                                           CloseCase{"cancel", "0 answer cancel\n", false},
                                           CloseCase{"default_is_ok", "", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Sounds start only while the window is the active one; focus events say so.
TEST(WindowFocus, FocusEventsSetWhetherTheMainWindowIsActive) {
    test::TestPlatform platform("0 focus out\n100 focus in\n");
    auto state = platform.MakeState();
    Pump(*state);
    EXPECT_EQ(state->sound.activeWindow, ActiveWindow::Other);
    platform.clock.SleepUntilMs(100);
    Pump(*state);
    EXPECT_EQ(state->sound.activeWindow, ActiveWindow::Main);
}

// While a dialog is open the sounds count it as the active window: the
// settings and save/load dialogs as themselves, any other as a window that
// lets nothing play. Without the focus no window of the game is active.
TEST(WindowFocus, AnOpenDialogIsTheActiveWindowWhileTheGameHasTheFocus) {
    struct Case {
        const char* what;
        void (*open)(EngineState&);
        const char* closeLine;
        ActiveWindow window;
    };
    const Case cases[] = {
        {"save", [](EngineState& s) { OpenSaveLoadDialog(s, true); }, "閉じる", ActiveWindow::SaveLoadDialog},
        {"load", [](EngineState& s) { OpenSaveLoadDialog(s, false); }, "閉じる",
         ActiveWindow::SaveLoadDialog},
        {"settings", OpenSettingsDialog, "閉じる", ActiveWindow::SettingsDialog},
        {"name entry", OpenNameEntry, "ＯＫ", ActiveWindow::Other},
    };
    for (const Case& c : cases) {
        test::TestPlatform platform;
        auto state = platform.MakeState();
        c.open(*state);
        ASSERT_TRUE(DialogOpen(state->dialogs)) << c.what;
        EXPECT_EQ(state->sound.activeWindow, c.window) << c.what;
        FormActiveChanged(*state, false);
        EXPECT_EQ(state->sound.activeWindow, ActiveWindow::Other) << c.what;
        FormActiveChanged(*state, true);
        EXPECT_EQ(state->sound.activeWindow, c.window) << c.what << ": the focus back";
        ActOnDialogLine(state->dialogs, c.closeLine);
        RunDialogActions(*state);
        ASSERT_FALSE(DialogOpen(state->dialogs)) << c.what;
        EXPECT_EQ(state->sound.activeWindow, ActiveWindow::Main) << c.what << ": closed";
    }
}

TEST(CloseRequest, QuitRequestedClosesWithoutAsking) {
    test::TestPlatform platform;
    auto state = platform.MakeState();
    state->run.QuitRequested = true;
    RequestClose(*state);
    EXPECT_TRUE(state->window.closed);
    EXPECT_TRUE(platform.messageBox->shown.empty());
}

// A script's quit, an answered prompt and a signal all keep what was read.
TEST(CloseRequest, EveryWayOfClosingWritesTheSystemData) {
    for (const char* way : {"quit", "prompt", "terminate"}) {
        test::TempDir saves;
        test::TestPlatform platform("0 answer ok\n");
        auto state = platform.MakeState();
        state->launch.saveDirectory = saves.path();
        state->systemDataLoaded = true;  // as a start-up leaves it
        state->vars.readMarks.set(5);
        if (std::string(way) == "quit") state->run.QuitRequested = true;
        if (std::string(way) == "terminate")
            TerminateRun(*state);
        else
            RequestClose(*state);
        ASSERT_TRUE(state->window.closed) << way;
        const auto file = platform.files.ReadFile(saves.File("save0.dat"));
        ASSERT_TRUE(file) << way;
        EXPECT_EQ((*file)[896], 0x20) << way;
    }
}

TEST(CloseRequest, BusyRefusesWithoutAsking) {
    test::TestPlatform platform;
    auto state = platform.MakeState();
    state->run.Busy = true;
    RequestClose(*state);
    EXPECT_FALSE(state->window.closed);
    EXPECT_TRUE(platform.messageBox->shown.empty());
}

TEST(CloseRequest, RunningEffectIsAskedToFinishAndClosingIsRefused) {
    test::TestPlatform platform;
    auto state = platform.MakeState();
    state->run.Busy = true;
    state->run.EffectPumping = true;
    RequestClose(*state);
    EXPECT_EQ(state->run.EffectInterrupt, kInterruptClose);
    EXPECT_FALSE(state->window.closed);
}

TEST(CloseRequest, WindowAnimationStillAsksButStaysOpen) {
    // The text window's own animation pumps without Busy: the prompt shows,
    // and the window stays open whatever the answer.
    test::TestPlatform platform("0 answer ok\n");
    auto state = platform.MakeState();
    state->run.EffectPumping = true;
    RequestClose(*state);
    EXPECT_EQ(platform.messageBox->shown.size(), 1u);
    EXPECT_EQ(state->run.EffectInterrupt, kInterruptClick);
    EXPECT_FALSE(state->window.closed);
}

TEST(CloseRequest, CloseEventDuringTheLoopEndsIt) {
    test::TestPlatform platform("100 close\n100 answer ok\n");
    auto state = platform.MakeState();
    RunMessageLoop(*state, 10000);
    EXPECT_TRUE(state->window.closed);
    EXPECT_LT(platform.clock.NowMs(), 200u);
}

// What runs when the system asks the engine to end; a close answered
// "cancel" would keep it open, and Busy would refuse the close button.
struct TerminateCase {
    const char* name;
    bool busy;
    bool effectPumping;
};

class TerminateTest : public ::testing::TestWithParam<TerminateCase> {};

TEST_P(TerminateTest, ClosesAtOnceWithoutAsking) {
    test::TestPlatform platform("0 answer cancel\n");
    auto state = platform.MakeState();
    state->run.Busy = GetParam().busy;
    state->run.EffectPumping = GetParam().effectPumping;
    TerminateRun(*state);
    EXPECT_TRUE(state->window.closed);
    EXPECT_TRUE(platform.messageBox->shown.empty());
    EXPECT_EQ(state->window.exitCode, 0);
    if (GetParam().effectPumping) {
        EXPECT_EQ(state->run.EffectInterrupt, kInterruptClose);
    }
}

INSTANTIATE_TEST_SUITE_P(States, TerminateTest,
                         ::testing::Values(TerminateCase{"idle", false, false},
                                           TerminateCase{"busy", true, false},
                                           TerminateCase{"effect", true, true},
                                           TerminateCase{"window_animation", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Reports one Terminate at the given time, as the signal-watching source does.
class TerminatingEvents : public EventSource {
  public:
    TerminatingEvents(Clock& clock, std::uint64_t atMs) : clock_(clock), atMs_(atMs) {}
    bool Poll(InputEvent& event) override {
        if (reported_ || clock_.NowMs() < atMs_) return false;
        reported_ = true;
        event = InputEvent{};
        event.type = InputEvent::Type::Terminate;
        return true;
    }
    void MousePosition(int& x, int& y) override { x = y = 0; }
    void DiscardPendingKeys() override {}
    void WarpPointer(int, int) override {}
    bool WaitForEvent(std::uint64_t) override { return false; }

  private:
    Clock& clock_;
    std::uint64_t atMs_;
    bool reported_ = false;
};

TEST(CloseRequest, TerminateEventDuringTheLoopEndsItWithoutThePrompt) {
    test::TestPlatform platform("0 answer cancel\n");
    TerminatingEvents events(platform.clock, 100);
    PlatformServices services = platform.Services();
    services.events = events;
    EngineState state(services);
    RunMessageLoop(state, 10000);
    EXPECT_TRUE(state.window.closed);
    EXPECT_LT(platform.clock.NowMs(), 200u);
    EXPECT_TRUE(platform.messageBox->shown.empty());
}

// What a repaint shows: the stage while the text window is hidden; the
// window picture while the page roll plays, since it mixes its fades straight
// into it; else BackBuffer (the other roll too).
struct PaintCase {
    int runMode;
    bool pageRollPlaying;
    int shownBlue;  // stage 10, window picture 40, BackBuffer 1
};

class Paint : public ::testing::TestWithParam<PaintCase> {};

TEST_P(Paint, ShowsThePictureTheModeDrawsInto) {
    test::TestPlatform platform;
    auto state = platform.MakeState();
    state->surfaces.Stage.fill(10, 20, 30);
    state->stage.windowPicture.fill(40, 50, 60);
    state->surfaces.BackBuffer.fill(1, 2, 3);
    state->run.RunMode = GetParam().runMode;
    state->staffRoll.sroll.playing = GetParam().pageRollPlaying;
    PBPaint(*state);
    EXPECT_EQ(platform.display.LastFrame().pixels[0], GetParam().shownBlue);
}

INSTANTIATE_TEST_SUITE_P(Modes, Paint,
                         ::testing::Values(PaintCase{kRunWindowHidden, false, 10},
                                           PaintCase{kRunScript, false, 1},
                                           PaintCase{kRunStaffRoll, true, 40},
                                           PaintCase{kRunStaffRoll, false, 1}));

// An exception that escapes a command is the game's error box, not the end
// of the run: the script goes on with its next line and the system data is
// written at the end as always.
class EscapedErrorTest : public test::PlayedGameTest {};

TEST_F(EscapedErrorTest, IsShownAndTheRunGoesOn) {
    StartGame({{"main", "!S028=1\n@web http://example.invalid/\n!V001=7\n次の行。\n\\\n"}}, "");
    int calls = 0;
    state->commands.Register(CommandId::Web, [&](const CommandInvocation&) -> CommandResult {
        ++calls;
        throw std::runtime_error("the shell went away");
    });
    state->vars.readMarks.set(3);
    PlayUntil(2000);
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(platform->messageBox->shown.size(), 1u);
    EXPECT_EQ(platform->messageBox->shown[0], "the shell went away");
    EXPECT_EQ(state->vars.V(1), 7);
    EXPECT_EQ(state->run.WaitKind, 1) << "the text after it is shown and waits for a click";
    TerminateRun(*state);
    const auto file = platform->files.ReadFile(saves.File("save0.dat"));
    ASSERT_TRUE(file);
    EXPECT_EQ((*file)[896], 0x08);
}

}  // namespace
}  // namespace vellum
