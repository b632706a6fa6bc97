/*
 * Exercises script commands by loading one or more script lines with start(), running them with
 * step(), and checking the variables, run flags, page rows or pixels they leave behind. Most tests
 * go through ScriptCommandsTest::RunLine, which loads and runs a single line.
 * SpecialCompletionRateTest rebuilds the engine state around a scripted font, so the drawing done
 * by "@special 6" can be checked pixel by pixel on a grey window picture.
 */
#include "commands/script_commands.h"

#include <gtest/gtest.h>

#include "script/script_fixture.h"
#include "text/glyph_fixture.h"

namespace vellum {
namespace {

class ScriptCommandsTest : public test::ScriptFixture {
  protected:
    // Runs one command line in one step.
    void RunLine(const std::string& line) {
        start({line});
        step();
    }
    // Converts the stored name of string variable n to UTF-8, so tests can compare it with plain
    // literals.
    std::string stringVariable(int n) { return Utf8(NameView(state->vars.strings[std::size_t(n)])); }
};

TEST_F(ScriptCommandsTest, StringSetsAVariableThatTextTypes) {
    RunLine("@string 2 花子");
    EXPECT_EQ(stringVariable(2), "花子");
    // CharDelay 0 lets the whole line of text appear within one step; "＄２" expands to string
    // variable 2 on the text row below the name row.
    run().CharDelay = 0;
    start({"＄２"});
    step();
    EXPECT_EQ(row(1), "花子");
}

TEST_F(ScriptCommandsTest, StringRefusesBadNumbersAndLongTexts) {
    SetString(1, "old");
    // 64 bytes is refused and the old value stays, while 63 bytes is accepted, so the limit is 63
    // bytes.
    RunLine("@string 1 " + std::string(64, 'x'));
    EXPECT_EQ(stringVariable(1), "old");
    RunLine("@string 1 " + std::string(63, 'x'));
    EXPECT_EQ(stringVariable(1), std::string(63, 'x'));
    RunLine("@string 12 abc");
    RunLine("@string -1 abc");
    // 12 and -1 lie outside 0 ... 9, and no variable may end up holding "2 abc" as a partly parsed
    // number would leave it.
    for (int n = 0; n < 10; ++n) EXPECT_NE(stringVariable(n), "2 abc");
}

TEST_F(ScriptCommandsTest, TitleKeepsAtMost63BytesWithoutSplittingACharacter) {
    // The text is 62 ASCII bytes plus "あ", which is 3 bytes in UTF-8, so 65 in all; the title in
    // string variable 9 drops the whole character rather than keeping 63 bytes.
    RunLine("@title " + std::string(62, 'a') + "あ");
    EXPECT_EQ(stringVariable(9), std::string(62, 'a'));
    RunLine("@title 第一章");
    EXPECT_EQ(stringVariable(9), "第一章");
}

// One sleep case gives the requested milliseconds, the skip mode and auto speed set before the
// command, and the HoldTicks the command must leave.
struct SleepCase {
    int milliseconds;
    int skip;
    int autoSpeed;
    int holdTicks;
};

class SleepTest : public test::ScriptFixture, public ::testing::WithParamInterface<SleepCase> {};

TEST_P(SleepTest, HoldsTheScriptInIdlePasses) {
    const SleepCase& c = GetParam();
    run().SkipMode = c.skip;
    run().AutoSpeed = c.autoSpeed;
    start({"@sleep " + std::to_string(c.milliseconds)});
    step();
    EXPECT_EQ(run().HoldTicks, c.holdTicks);
}

// 90 ms and 100 ms both give 3 hold ticks, 15 ms gives -1 (hold until a click), and skip mode or
// auto speed gives 0, so there is no hold.
INSTANTIATE_TEST_SUITE_P(Cases, SleepTest,
                         ::testing::Values(SleepCase{15, 0, 0, -1}, SleepCase{90, 0, 0, 3},
                                           SleepCase{100, 0, 0, 3}, SleepCase{90, 1, 0, 0},
                                           SleepCase{90, 0, 4, 0}));

TEST_F(ScriptCommandsTest, MarkSetsTheBitThenReportsTextAlreadyRead) {
    run().SkipMode = 1;
    state->vars.S(60) = 2;
    RunLine("@mark 12");
    EXPECT_TRUE(state->vars.readMarks.get(12));
    EXPECT_FALSE(state->script.TextAlreadyRead);
    EXPECT_EQ(run().SkipMode, 0);  // unread text stops skipping
    EXPECT_EQ(state->vars.S(60), 0);
    RunLine("@mark 12");
    EXPECT_TRUE(state->script.TextAlreadyRead);
    // A mark number past the range must not set bit 80000 either.
    RunLine("@mark 80001");
    EXPECT_FALSE(state->vars.readMarks.get(80000));
}

// F, T and V are cleared, E and S are kept, and G(6), G(7), G(8) are copied into V(200), V(201),
// V(202).
TEST_F(ScriptCommandsTest, GameinitClearsStoryVariablesAndKeepsTheRest) {
    auto& vars = state->vars;
    vars.F.set(5, true);
    vars.T.set(9999, true);
    vars.E.set(7, true);
    vars.V(3) = 4;
    vars.S(3) = 5;
    vars.G(6) = 60;
    vars.G(7) = 70;
    vars.G(8) = 80;
    RunLine("@gameinit");
    EXPECT_FALSE(vars.F.get(5));
    EXPECT_FALSE(vars.T.get(9999));
    EXPECT_TRUE(vars.E.get(7));
    EXPECT_EQ(vars.V(3), 0);
    EXPECT_EQ(vars.S(3), 5);
    EXPECT_EQ(vars.V(200), 60);
    EXPECT_EQ(vars.V(201), 70);
    EXPECT_EQ(vars.V(202), 80);
}

// The first @rec, with S(161) not yet 1, sets S(161) to 1 and clears S(162); once S(161) is 2,
// S(162) is kept and S(163) is cleared.
TEST_F(ScriptCommandsTest, RecStartsRecordingFromTheLoadedScript) {
    SetName(state->script.loadedName, "scene3");
    state->vars.F.set(1, true);
    state->vars.V(1) = 9;
    state->vars.S(162) = 4;
    RunLine("@rec");
    EXPECT_EQ(NameView(state->script.recordingStartName), "scene3");
    EXPECT_FALSE(state->vars.F.get(1));
    EXPECT_EQ(state->vars.V(1), 0);
    EXPECT_EQ(state->vars.S(161), 1);
    EXPECT_EQ(state->vars.S(162), 0);

    state->vars.S(161) = 2;
    state->vars.S(162) = 4;
    state->vars.S(163) = 5;
    RunLine("@rec");
    EXPECT_EQ(state->vars.S(162), 4);
    EXPECT_EQ(state->vars.S(163), 0);
}

TEST_F(ScriptCommandsTest, CompletionRateCountsThe228StoryFlags) {
    EXPECT_EQ(CompletionRatePercent(state->vars), 0);
    for (int n = 1; n <= 38; ++n) state->vars.E.set(n, true);
    state->vars.E.set(39, true);   // not a story flag
    state->vars.E.set(100, true);  // nor this
    // 3800 / 228 is about 16.7, which integer division makes 16.
    EXPECT_EQ(CompletionRatePercent(state->vars), 38 * 100 / 228);
}

TEST_F(ScriptCommandsTest, GameclrCountsAClearedGame) {
    RunLine("@gameclr");
    EXPECT_TRUE(state->vars.E.get(999));
    EXPECT_GE(state->vars.S(100), 1);
}

TEST_F(ScriptCommandsTest, ModeTogglesTheTextLayoutAndClearsThePage) {
    run().CharDelay = 0;
    start({"あ", "@mode 1", "い"});
    // step(2) runs the first text line and the @mode line, so the page shows what @mode cleared.
    step(2);
    EXPECT_EQ(state->vars.S(160), 1);
    EXPECT_EQ(state->vars.S(37), 0xFFFFFF);
    EXPECT_EQ(row(1), "");
    step();
    EXPECT_EQ(row(0), "い");  // the full-screen layout has no name row
    RunLine("@mode 1");
    EXPECT_EQ(state->vars.S(160), 1);
    RunLine("@mode 7");  // any other value switches back
    EXPECT_EQ(state->vars.S(160), 0);
}

TEST_F(ScriptCommandsTest, BreakStopsSkipAndAuto) {
    run().SkipMode = 1;
    run().AutoSpeed = 3;
    state->vars.S(61) = 2;
    RunLine("@break");
    EXPECT_EQ(run().SkipMode, 0);
    EXPECT_EQ(run().AutoSpeed, 0);
    EXPECT_EQ(state->vars.S(61), 0);
}

TEST_F(ScriptCommandsTest, TwSetClearsThePageData) {
    run().CharDelay = 0;
    start({"あ", "@tw_set 1"});
    step(2);
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(state->page.row, 0);
}

TEST_F(ScriptCommandsTest, WebHandsTheTargetOverAsOneArgument) {
    // The space and semicolon stay inside the one argument, and a target starting with "--" is not
    // opened, so the shell records exactly one target.
    RunLine("@web https://example.org/a b;c");
    RunLine("@web --help");
    ASSERT_EQ(platform.shell.opened.size(), 1u);
    EXPECT_EQ(platform.shell.opened[0], "https://example.org/a b;c");
}

// A sound card that is there but cannot be opened (another program holds it).
class UnopenableAudioDevice final : public AudioDevice {
  public:
    bool open(AudioSource&) override { return false; }
    void close() override {}
    bool IsOpen() const override { return false; }
    AudioOutputFormat Format() const override { return {}; }
};

TEST_F(ScriptCommandsTest, WaitVEndWaitsWhereverThereIsASoundDeviceEvenOneThatDidNotOpen) {
    UnopenableAudioDevice unopenable;
    struct Case {
        AudioDevice& device;
        bool waits;
        const char* what;
    };
    const Case cases[] = {
        {platform.audio, true, "a headless sound card"},
        {unopenable, true, "a sound card that cannot be opened"},
        {NullAudioDevice::Instance(), false, "no sound device at all"},
    };
    for (const Case& c : cases) {
        // Swaps the engine's sound device per case; WaitForVoice is reset first, so each case sees
        // only its own @wait_v_end.
        state->platform.audio = c.device;
        run().WaitForVoice = false;
        RunLine("@wait_v_end");
        EXPECT_EQ(run().WaitForVoice, c.waits) << c.what;
    }
}

TEST_F(ScriptCommandsTest, SpecialIsSkippedWhileSkippingWithEffectCut) {
    run().SkipMode = 1;
    start({"@special 6", "@backto"});
    step();
    // sizeof counts the terminating NUL, so this is the position just past the first line; @backto
    // was never reached.
    EXPECT_EQ(state->script.readPosition, std::int32_t(sizeof("@special 6")));  // result 1 ended the step
}

// special 6 with a font whose every character is a solid 4 x 8 box at the
// pen, its top at the line's top, with 10 pixels of advance.
class SpecialCompletionRateTest : public ScriptCommandsTest {
  protected:
    // The engine state is built again because the font service is handed over at construction, and
    // commands must then be registered on the new state.
    SpecialCompletionRateTest() {
        font.ascentPixels = 8;
        font.outlineFor = [this](const std::string& c) -> std::optional<GlyphOutline> {
            // Records every character asked for, so tests can see which digits were drawn.
            drawn += c;
            GlyphOutline o = test::ScriptedFont::Box(4, 8, 64, 0, 8);
            o.advanceX = 10;
            return o;
        };
        PlatformServices services = platform.Services();
        services.fonts = font;
        state = std::make_unique<EngineState>(services);
        RegisterAllCommands(*state);
        state->run.ScriptRunning = true;
        state->stage.windowPicture.resize(kStageWidth, kStageHeight);
        // Untouched pixels read 30, which tells drawn white (255) apart from background.
        state->stage.windowPicture.fill(30, 30, 30);
    }
    // Resets state before the derived members font and drawn are destroyed, because the font
    // callback captures this and writes drawn.
    ~SpecialCompletionRateTest() override { state.reset(); }
    // Reads the green byte of pixel (x, y), taking 3 bytes per pixel.
    int grey(int x, int y) const { return state->stage.windowPicture.row(y)[x * 3 + 1]; }

    test::ScriptedFont font;
    std::string drawn;
};

TEST_F(SpecialCompletionRateTest, DrawsThePercentInWhiteEndingAtColumn570) {
    for (int n = 1; n <= 38; ++n) state->vars.E.set(n, true);
    // 38 + 19 = 57 flags, and 5700 / 228 = 25, so two glyphs of advance 10 right-aligned to 570
    // start at 550.
    for (int n = 101; n <= 119; ++n) state->vars.E.set(n, true);  // 57 of 228 flags: 25%
    RunLine("@special 6");
    EXPECT_EQ(drawn, "25");
    // "2" at 550 ... 553, "5" at 560 ... 563, rows 12 ... 19.
    for (auto [x, y] : {std::pair{550, 12}, {553, 19}, {560, 12}, {563, 19}}) EXPECT_EQ(grey(x, y), 255) << x;
    // Pixels just left and right of each box, at 570, and above and below rows 12 ... 19 must stay
    // background.
    for (auto [x, y] : {std::pair{549, 12}, {554, 12}, {564, 12}, {570, 12}, {550, 11}, {550, 20}, {551, 21}})
        EXPECT_EQ(grey(x, y), 30) << x << "," << y;
}

TEST_F(SpecialCompletionRateTest, NothingIsDrawnWhileSkippingWithEffectCut) {
    run().SkipMode = 1;
    RunLine("@special 6");
    EXPECT_EQ(drawn, "");
    EXPECT_EQ(grey(560, 12), 30);
}

}  // namespace
}  // namespace vellum
