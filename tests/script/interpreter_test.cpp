/*
 * Drives the text interpreter through ScriptFixture, which puts script lines straight into the
 * main buffer and calls RunInterpreterStep once per step. Each test then checks the page rows, the
 * closed backlog lines and the wait fields of the run state. Typed text goes to row 1 onward, and
 * row 0 holds a speaker name. Before the next step, the tests clear WaitKind or WaitTicks
 * themselves. Setting CharDelay to 0 lets a whole line finish in one step, while tests that keep
 * the fixture's CharDelay see one character per step.
 */
#include "script/interpreter.h"

#include <gtest/gtest.h>

#include "script/script_fixture.h"
#include "text/text_flow.h"

namespace vellum {
namespace {

class InterpreterTest : public test::ScriptFixture {};

// Each step types one character, so the five characters take five steps. Only the sixth step
// reaches the line's end, which closes the backlog line and moves the cursor to column 0 of the
// next row.
TEST_F(InterpreterTest, TypedTextShowsOneCharacterPerStepThenEndsTheLine) {
    start({"こんにちは", "次"});
    step();
    EXPECT_EQ(row(1), "こ");
    EXPECT_EQ(state->page.column, 4);  // indented by one full-width character
    step(4);
    EXPECT_EQ(row(1), "こんにちは");
    EXPECT_TRUE(Backlog().empty());
    step();  // the line's end closes the backlog line and moves to the next row
    EXPECT_EQ(Backlog(), std::vector<std::string>{"こんにちは"});
    EXPECT_EQ(state->page.row, 2);
    EXPECT_EQ(state->page.column, 0);
    step();
    EXPECT_EQ(row(2), "次");
}

// With CharDelay 0, the first step runs the assignment and types the whole text line, and the
// line's end sets S164 back to 0. The second step runs the later assignment and the calc line, and
// neither clears the 9.
TEST_F(InterpreterTest, TheEndOfATextLineClearsS164) {
    run().CharDelay = 0;
    start({"!S164=7", "text", "!S164=9", "@calc V001=1"});
    step();
    EXPECT_EQ(state->vars.S(164), 0);
    step();
    EXPECT_EQ(state->vars.S(164), 9);  // only text lines clear it
}

// The marker %30 stops the step with 30 wait ticks after the text before it. Once the test clears
// them, two more steps type 世 and 界 on the same row.
TEST_F(InterpreterTest, PauseMarkerWaitsThenTheLineGoesOnOnTheSameRow) {
    start({"こんにちは%30世界"});
    StepUntilWait();
    EXPECT_EQ(run().WaitTicks, 30);
    EXPECT_EQ(row(1), "こんにちは");
    run().WaitTicks = 0;
    step(2);
    EXPECT_EQ(row(1), "こんにちは世界");
}

// One pause case: the script line, whether skip mode is on, the wait ticks the first step must
// leave, and what row 1 holds once the second step finishes the line.
struct PauseCase {
    const char* line;
    bool skip;
    int waitTicks;
    const char* shownAfterPause;
};

class PauseMarkerTest : public test::ScriptFixture, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PauseMarkerTest, WaitsTheGivenTicks) {
    const PauseCase& c = GetParam();
    run().CharDelay = 0;
    run().SkipMode = c.skip ? 1 : 0;
    start({c.line});
    step();
    EXPECT_EQ(run().WaitTicks, c.waitTicks);
    run().WaitTicks = 0;
    step();
    EXPECT_EQ(row(1), c.shownAfterPause);
}

// A marker with no number waits 10 ticks, and so does %0, whose 0 is then typed as text. %7 waits
// 7, and in skip mode even %30 leaves no wait.
INSTANTIATE_TEST_SUITE_P(Cases, PauseMarkerTest,
                         ::testing::Values(PauseCase{"%あ", false, 10, "あ"},
                                           PauseCase{"%0あ", false, 10, "0あ"},
                                           PauseCase{"%7あ", false, 7, "あ"},
                                           PauseCase{"%-5あ", false, 0, "あ"},  // negative waits count as 0
                                           PauseCase{"%30あ", true, 0, "あ"}));

// The backslash closes the backlog line at once and drops 'more'. The test clears the wait and
// starts the new page itself before the next line is read.
TEST_F(InterpreterTest, BackslashWaitsForAClickAndDiscardsTheRestOfTheLine) {
    run().CharDelay = 0;
    start({"text\\more", "next"});
    step();
    EXPECT_EQ(run().WaitKind, kWaitClickNewPage);
    EXPECT_EQ(row(1), "text");
    EXPECT_EQ(Backlog(), std::vector<std::string>{"text"});
    run().WaitKind = 0;
    StartNewPage(*state);
    step();
    EXPECT_EQ(row(1), "next");
}

// Unlike the backslash, 〓 keeps the line open: after the click, the next step types 'more' right
// after 'text' on the same row.
TEST_F(InterpreterTest, SamePageMarkerContinuesTheLineAfterTheClick) {
    run().CharDelay = 0;
    start({"text〓more"});
    step();
    EXPECT_EQ(run().WaitKind, kWaitClickSamePage);
    EXPECT_EQ(row(1), "text");
    EXPECT_TRUE(Backlog().empty());  // the backlog line stays open
    run().WaitKind = 0;
    step();
    EXPECT_EQ(row(1), "textmore");
}

// When 〓 comes first on its line, the text after it is dropped, so the next typed line, 'kept',
// lands on row 1.
TEST_F(InterpreterTest, SamePageMarkerFirstOnTheLineDiscardsTheRest) {
    run().CharDelay = 0;
    start({"〓lost", "kept"});
    step();
    EXPECT_EQ(run().WaitKind, kWaitClickSamePage);
    run().WaitKind = 0;
    step();
    EXPECT_EQ(row(1), "kept");
}

// A CharDelay of 3 leaves 2 wait ticks after the first character. Setting it to 0 afterwards lets
// one step type the other two.
TEST_F(InterpreterTest, CharDelayPacesTypedText) {
    run().CharDelay = 3;
    start({"あいう"});
    step();
    EXPECT_EQ(row(1), "あ");
    EXPECT_EQ(run().WaitTicks, 2);

    run().WaitTicks = 0;
    run().CharDelay = 0;
    step();
    EXPECT_EQ(row(1), "あいう");
}

// The first step types あ. With InstantText set, the second step types いう at once, stops at the
// backslash's wait and clears the flag there.
TEST_F(InterpreterTest, InstantTextShowsTheRestUpToTheWaitAndIsClearedThere) {
    start({"あいう\\"});
    step();
    run().InstantText = true;
    step();
    EXPECT_EQ(row(1), "あいう");
    EXPECT_EQ(run().WaitKind, kWaitClickNewPage);
    EXPECT_FALSE(run().InstantText);
}

// One step in skip mode types あ, い and う and passes the = line's wait. It stops at the backslash
// line, which closes an empty backlog line of its own.
TEST_F(InterpreterTest, SkipModeRunsTextLinesUpToTheNextWaitInOneStep) {
    run().SkipMode = 1;
    start({"あ", "い", "=", "う", "\\", "え"});
    step();
    // The same-page wait is ignored while skipping.
    EXPECT_EQ(run().WaitKind, kWaitClickNewPage);
    EXPECT_EQ(Backlog(), (std::vector<std::string>{"あ", "い", "う", ""}));
}

// A line that must set a wait, the WaitKind it must set, and what row 1 shows after one step.
struct WaitLineCase {
    const char* line;
    int waitKind;
    const char* shown;
};

class WaitLineTest : public test::ScriptFixture, public ::testing::WithParamInterface<WaitLineCase> {};

// InstantText is set first so that each wait kind is also checked to clear it.
TEST_P(WaitLineTest, SetsItsWaitKindAndEndsTheStep) {
    start({GetParam().line, "after"});
    run().InstantText = true;
    step();
    EXPECT_EQ(run().WaitKind, GetParam().waitKind);
    EXPECT_FALSE(run().InstantText);
    EXPECT_EQ(row(1), GetParam().shown);
}

// Each bare wait line shows nothing. After あ, the ▼ marker waits with the same kind as the
// backslash and drops 'rest'.
INSTANTIATE_TEST_SUITE_P(Kinds, WaitLineTest,
                         ::testing::Values(WaitLineCase{"\\", 1, ""}, WaitLineCase{"~", 4, ""},
                                           WaitLineCase{"+", 5, ""}, WaitLineCase{"=", 2, ""},
                                           WaitLineCase{"あ▼rest", 1, "あ"}));

// The first step types 'a'. The second passes the label, the comment, the block end, the unknown
// command and the empty line before typing 'text'.
TEST_F(InterpreterTest, ControlLinesAreIgnoredAndTheStepGoesOn) {
    run().CharDelay = 0;
    start({"a", ":label", "; comment", "}", "@nosuchcommand", "", "text"});
    step(2);
    EXPECT_EQ(row(1), "a");
    EXPECT_EQ(row(3), "text");  // the empty line moved the cursor one row down
}

// With a 40-character line and SPD_MAX 10, the expected 40 / 18 + 10 works out to 12 ticks when
// the backslash wait begins.
TEST_F(InterpreterTest, AutoTicksAreComputedWhenAWaitStarts) {
    state->definition.SPD_MAX = 10;
    run().AutoSpeed = 4;
    run().CharDelay = 0;
    start({std::string(40, 'a'), "\\"});
    step(2);
    EXPECT_EQ(run().WaitKind, kWaitClickNewPage);
    EXPECT_EQ(run().AutoTicks, 40 / 18 + 10);
}

// The speaker line puts string 0 on row 0 and logs it as its own backlog line. The same step then
// goes on to type the first character of the next line.
TEST_F(InterpreterTest, SpeakerLineNamesTheSpeakerFromAStringVariable) {
    SetString(0, "太郎");
    start({">＄０", "こんにちは"});
    step();
    EXPECT_EQ(row(0), "太郎");
    EXPECT_EQ(Backlog(), std::vector<std::string>{"太郎"});
    EXPECT_EQ(row(1), "こ");
}

// Only a full-width digit after ＄ selects a string variable, so here ＄Ａ is shown as written.
TEST_F(InterpreterTest, SpeakerLineWithAnotherCharacterAfterTheDollarIsLiteral) {
    start({">＄Ａ"});
    step();
    EXPECT_EQ(row(0), "＄Ａ");
}

// With S(160) set to 1, the name is written on row 0 and logged in one step. The next step types
// the body's first character on row 1.
TEST_F(InterpreterTest, FullScreenSpeakerLineIsTypedAtTheCursorWithoutPauses) {
    state->vars.S(160) = 1;
    start({">名前", "本文"});
    step();
    EXPECT_EQ(row(0), "名前");
    EXPECT_EQ(Backlog(), std::vector<std::string>{"名前"});
    step();
    EXPECT_EQ(row(1), "本");
}

// ＄２ is replaced by string 2 in both the row and the backlog. ＄Ａ, which a speaker line keeps as
// written, is dropped from typed text.
TEST_F(InterpreterTest, DollarWithFullWidthDigitTypesTheStringVariable) {
    run().CharDelay = 0;
    SetString(2, "花子");
    start({"「＄２」＄Ａと"});
    step();
    EXPECT_EQ(row(1), "「花子」と");
    EXPECT_EQ(Backlog(), std::vector<std::string>{"「花子」と"});
}

// ▽ after い closes the backlog line and clears the page, so row 1 is empty, the page counts no
// characters and う is never typed. The next step types え on the fresh page.
TEST_F(InterpreterTest, ClearMarkerStartsANewPage) {
    run().CharDelay = 0;
    start({"あ", "い▽う", "え"});
    step(2);
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(PageCharacterCount(*state), 0);
    EXPECT_EQ(Backlog(), (std::vector<std::string>{"あ", "い"}));
    step();
    EXPECT_EQ(row(1), "え");
}

// The marks ◆, § and √ appear on the row, but only the letters between them reach the backlog.
TEST_F(InterpreterTest, MarksAreDrawnButNotLogged) {
    run().CharDelay = 0;
    start({"◆a§b√"});
    step();
    EXPECT_EQ(row(1), "◆a§b√");
    EXPECT_EQ(Backlog(), std::vector<std::string>{"ab"});
}

// The reading in <かん> takes no columns on row 1, and the '<' with no '>' drops the rest of the
// line.
TEST_F(InterpreterTest, RubyDoesNotMoveTheCursor) {
    run().CharDelay = 0;
    start({"漢<かん>字<unterminated"});
    step();
    EXPECT_EQ(row(1), "漢字");
    EXPECT_EQ(Backlog(), std::vector<std::string>{"漢字"});
}

// Tags act in order. [col 3] and [COL:5] set the colour of the characters after them, and [$3]
// inserts string 3. The unknown tag and [$12] add nothing to the row, and [delay 7] leaves
// CharDelay at 7.
TEST_F(InterpreterTest, InlineTagsInTheirOrder) {
    run().CharDelay = 0;
    SetString(3, "名");
    start({"[col 3]a[COL:5]b[2]c[1]d[$3][$12][unknown tag]e[delay 7]f"});
    step();
    EXPECT_EQ(row(1), "abcd名ef");
    // Colours are kept per column of row 1, so index 3 holds 'b', the character after [COL:5].
    const auto& colours = state->page.colour[1];
    EXPECT_EQ(colours[2], 3);  // 'a' after the indent
    EXPECT_EQ(colours[3], 5);
    EXPECT_EQ(run().CharDelay, 7);
}

// [?V001+1] types the value 21 into the text, and [cv ABC] records ABC as the last voice without
// showing anything.
TEST_F(InterpreterTest, ExpressionAndVoiceTagsActInsideTheLine) {
    run().CharDelay = 0;
    state->vars.V(1) = 20;
    start({"a[?V001+1]b[cv ABC]c"});
    step();
    EXPECT_EQ(row(1), "a21bc");
    EXPECT_EQ(state->sound.lastVoice, "ABC");
}

// After [2], each character moves the cursor three columns, so 'a' at column 2 is followed by 'b'
// at column 5.
TEST_F(InterpreterTest, WideSpacingAdvancesThreeColumns) {
    run().CharDelay = 0;
    start({"[2]ab"});
    step();
    EXPECT_EQ(state->page.text[1][2], 'a');
    EXPECT_EQ(state->page.text[1][5], 'b');
}

// [wait 12] ends the first step with 12 ticks. [wait -3] ends the second with none, and the third
// step types 'c'.
TEST_F(InterpreterTest, WaitTagEndsTheStepAndNegativeWaitsCountAsZero) {
    run().CharDelay = 0;
    start({"a[wait 12]b[wait -3]c"});
    step();
    EXPECT_EQ(run().WaitTicks, 12);
    EXPECT_EQ(row(1), "a");
    run().WaitTicks = 0;
    step();
    EXPECT_EQ(run().WaitTicks, 0);
    EXPECT_EQ(row(1), "ab");
    step();
    EXPECT_EQ(row(1), "abc");
}

// The unclosed [col 3 ends the line: only 'a' is logged, and the next step types 'b' as a line of
// its own.
TEST_F(InterpreterTest, ATagWithoutClosingBracketFinishesTheLine) {
    run().CharDelay = 0;
    start({"a[col 3", "b"});
    step();
    EXPECT_EQ(Backlog(), (std::vector<std::string>{"a"}));
    step();
    EXPECT_EQ(Backlog(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(InterpreterTest, LinesOf2048BytesOrMoreAreRefusedWhole) {
    run().CharDelay = 0;
    start({std::string(3000, 'x'), std::string(2047, 'y'), "ok"});
    step(2);
    // The 2047-byte line is typed (wrapping many times); the longer one is skipped.
    const auto lines = Backlog();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front()[0], 'y');
    EXPECT_EQ(lines.back(), "ok");
    for (const auto& line : lines) EXPECT_EQ(line.find('x'), std::string::npos);
}

// maxLinesPerStep caps how many lines one step reads when no wait stops it. With 30, the loop adds
// 15 to V001 in each step.
TEST_F(InterpreterTest, AScriptLoopingWithoutWaitsYieldsAfterItsLineBudget) {
    state->script.maxLinesPerStep = 30;
    start({":top", "!V001=V001+1", "@go top"});
    step();
    EXPECT_EQ(state->vars.V(1), 15) << "two lines a round: the jump lands after its label";
    step();
    EXPECT_EQ(state->vars.V(1), 30) << "the next step goes on where it stopped";
}

// Over three steps, the read position stays equal to the length after the only line, and no wait
// is set.
TEST_F(InterpreterTest, TheScriptStaysAtItsEnd) {
    start({"@backto"});
    step(3);
    EXPECT_EQ(state->script.readPosition, state->script.length);
    EXPECT_EQ(run().WaitKind, 0);
}

// A label and a jump back to it would loop forever, yet the step still returns, with needLine set
// so the next step reads a fresh line.
TEST_F(InterpreterTest, ALoopOfControlLinesDoesNotHangTheStep) {
    start({":top", "@go top"});
    step();  // returns after a bounded number of lines
    EXPECT_TRUE(state->script.needLine);
}

// ResetTextFlow sets CharDelay back to 1 and zeroes the wait fields, the interaction kind and both
// cursor coordinates.
TEST_F(InterpreterTest, ResetTextFlowRestoresPacingAndTheCursor) {
    run().CharDelay = 0;
    run().WaitKind = 2;
    run().WaitTicks = 9;
    run().InteractionKind = 1;
    state->page.column = 8;
    state->page.row = 3;
    ResetTextFlow(*state);
    EXPECT_EQ(run().CharDelay, 1);
    EXPECT_EQ(run().WaitKind, 0);
    EXPECT_EQ(run().WaitTicks, 0);
    EXPECT_EQ(run().InteractionKind, 0);
    EXPECT_EQ(state->page.column, 0);
    EXPECT_EQ(state->page.row, 0);
}

}  // namespace
}  // namespace vellum
