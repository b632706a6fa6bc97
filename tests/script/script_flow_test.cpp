/*
 * Exercises calls, returns, chains, jumps, labels, blocks, conditions and the buffer searches by
 * running scripts through ScriptFixture. Members are added under upper-case names, and the main
 * script starts straight in the buffer. NextText steps until one more backlog line is closed, so a
 * test can wait for the next typed line however many control lines come first. CurrentName tracks
 * the script the flow is in, while loadedName shows whose bytes the buffer holds, and the two
 * differ when a load fails.
 */
#include "script/script_flow.h"

#include <gtest/gtest.h>

#include "script/script_fixture.h"
#include "script/script_search.h"

namespace vellum {
namespace {

class ScriptFlowTest : public test::ScriptFixture {
  protected:
    // CharDelay 0 lets each text line finish in one step.
    ScriptFlowTest() { run().CharDelay = 0; }
    // Steps until a text line has been typed; returns the backlog's last line.
    std::string NextText() {
        const int before = state->backlog.closedCount;
        // The loop stops after at most 50 steps, so a script that types nothing more ends it with
        // the old last line.
        for (int i = 0; i < 50 && state->backlog.closedCount == before; ++i) step();
        return Backlog().empty() ? "" : Backlog().back();
    }
};

// The call loads SUB and starts after :part2. @end returns to the line after the call, and a
// second call to the same label works again from depth 0.
TEST_F(ScriptFlowTest, CallEntersALabelAndEndReturnsAfterTheCall) {
    AddScript("SUB", {"skipped", ":part2", "in sub", "@end", "never"});
    const std::vector<std::string> mainLines = {"@call sub:part2", "back", "@call sub:part2", "again"};
    AddScript("MAIN", mainLines);
    start(mainLines, "main");
    EXPECT_EQ(NextText(), "in sub");
    EXPECT_EQ(CurrentName(), "sub");
    EXPECT_EQ(state->script.depth, 1);
    EXPECT_EQ(NameView(state->script.loadedName), "sub");
    EXPECT_EQ(NextText(), "back");
    EXPECT_EQ(CurrentName(), "main");
    EXPECT_EQ(state->script.depth, 0);
    EXPECT_EQ(NextText(), "in sub");
    EXPECT_EQ(NextText(), "again");
    EXPECT_EQ(state->script.depth, 0);
}

// Reaching the end of the called script without @end also returns to the caller.
TEST_F(ScriptFlowTest, TheEndOfACalledScriptReturnsToo) {
    AddScript("MAIN", {"@call sub", "back"});
    AddScript("SUB", {"sub text"});
    start({"@call sub", "back"}, "main");
    EXPECT_EQ(NextText(), "sub text");
    EXPECT_EQ(NextText(), "back");
    EXPECT_EQ(CurrentName(), "main");
}

// $3 takes the script name from string 3, which the source finds as ROUTE_B.
TEST_F(ScriptFlowTest, CallThroughAStringVariable) {
    AddScript("ROUTE_B", {"route b"});
    SetString(3, "route_b");
    start({"@call $3"});
    EXPECT_EQ(NextText(), "route b");
    EXPECT_EQ(CurrentName(), "route_b");
}

// Returning to main cannot reload it, so the buffer keeps SUB's bytes. The name and the position
// 10, the start of the line after the call, are still restored.
TEST_F(ScriptFlowTest, ReturningToAScriptThatCannotBeLoadedKeepsTheBufferAndTakesThePosition) {
    AddScript("SUB", {"@end", "never"});
    start({"@call sub", "caller"}, "main");  // "main" is in no archive
    step(2);
    EXPECT_EQ(state->script.depth, 0);
    EXPECT_EQ(CurrentName(), "main");
    EXPECT_EQ(state->script.readPosition, std::int32_t(sizeof("@call sub")));
    EXPECT_EQ(NameView(state->script.loadedName), "sub");
}

TEST_F(ScriptFlowTest, CallToAMissingScriptKeepsTheDepthAndStillLooksForTheLabel) {
    start({"@call nothere:tail", "skipped", ":tail", "here"});
    // The label search matches the ':' inside the call line itself first.
    EXPECT_EQ(NextText(), "skipped");
    EXPECT_EQ(state->script.depth, 0);
    EXPECT_EQ(CurrentName(), "main");
}

// Each DEEP level calls itself, and after twelve steps the depth stops at kCallStackDepth. The
// next ten typed lines unwind every level back to 0.
TEST_F(ScriptFlowTest, TheTenthNestedCallIsRefused) {
    AddScript("DEEP", {"@call deep", "unwound"});
    start({"@call deep"});
    step(12);
    EXPECT_EQ(state->script.depth, kCallStackDepth);
    // The refused call goes on with the next line; every level then unwinds.
    std::vector<std::string> texts;
    for (int i = 0; i < 10; ++i) texts.push_back(NextText());
    EXPECT_EQ(texts.front(), "unwound");
    EXPECT_EQ(state->script.depth, 0);
}

// Chaining from inside a call drops the caller, so after 'chained' no later step logs anything
// from the main script.
TEST_F(ScriptFlowTest, ChainEmptiesTheCallStackAndJumpsToItsLabel) {
    AddScript("SUB", {"@chain next:go", "never"});
    AddScript("NEXT", {"no", ":go", "chained"});
    start({"@call sub", "never back"});
    EXPECT_EQ(NextText(), "chained");
    EXPECT_EQ(state->script.depth, 0);
    EXPECT_EQ(CurrentName(), "next");
    step(3);
    EXPECT_EQ(Backlog().back(), "chained");  // no return to the caller
}

// The missing script still becomes the current name, but the old buffer goes on with its next
// line.
TEST_F(ScriptFlowTest, ChainToAMissingScriptKeepsTheOldBufferRunning) {
    start({"@chain nothere", "still here"});
    EXPECT_EQ(NextText(), "still here");
    EXPECT_EQ(CurrentName(), "nothere");
}

// SUB jumps past the label first so that the chain line runs. The search for tail then finds the
// label in SUB's bytes, while the depth drops to 0 and the name becomes nothere.
TEST_F(ScriptFlowTest, ChainToAMissingScriptStillLooksForTheLabelInTheOldBuffer) {
    // The label lies before the chain line, which would match the search itself.
    AddScript("SUB",
              {"@go start", ":tail", "found in the old script", ":start", "@chain nothere:tail", "never"});
    start({"@call sub"});
    EXPECT_EQ(NextText(), "found in the old script");
    EXPECT_EQ(state->script.depth, 0);
    EXPECT_EQ(CurrentName(), "nothere");
    EXPECT_EQ(NameView(state->script.loadedName), "sub");
}

// The chain alone sets CharDelay back to 1 and the cursor row to 0.
TEST_F(ScriptFlowTest, ChainResetsTheTextFlow) {
    AddScript("NEXT", {"x"});
    run().CharDelay = 0;
    state->page.row = 5;
    start({"@chain next"});
    step();
    EXPECT_EQ(run().CharDelay, 1);
    EXPECT_EQ(state->page.row, 0);
}

// The label search ignores the case of single-byte letters.
TEST_F(ScriptFlowTest, GoJumpsToALabelIgnoringCase) {
    start({"@go START", "skipped", ":Start", "found"});
    EXPECT_EQ(NextText(), "found");
}

// 径 (8C 61) and 窟 (8C 41) differ only in a second byte that looks like
// 'a' and 'A': only single-byte letters ignore case.
TEST_F(ScriptFlowTest, LabelsCompareTwoByteCharactersExactly) {
    // The search has to pass :窟 and stop only at :径.
    start({"@go 径", "skipped", ":窟", "wrong label", ":径", "right label"});
    EXPECT_EQ(NextText(), "right label");
}

// 'star' is not the whole of ':Start', so no label matches and the next line runs.
TEST_F(ScriptFlowTest, MissingLabelGoesOnWithTheNextLine) {
    start({"@go star", "next", ":Start"});
    EXPECT_EQ(NextText(), "next");
}

// The colon inside 'text:mark' is found first, and the result 10 is the start of the line after
// it.
TEST_F(ScriptFlowTest, LabelSearchFindsAColonInsideTextFirst) {
    start({"text:mark", "after text", ":mark", "after label"});
    EXPECT_EQ(FindLabel(state->script, "MARK"), std::int32_t(sizeof("text:mark")));
}

// Both the plain block and the named block with a condition are passed over without typing.
TEST_F(ScriptFlowTest, BlocksAreSkippedInNormalFlow) {
    start({"{", "hidden", "}", "{:blk(V001=1)", "hidden too", "}:BLK", "shown"});
    EXPECT_EQ(NextText(), "shown");
}

// With no closing brace, the search fails and the read position becomes kSearchNotFound.
TEST_F(ScriptFlowTest, UnclosedBlockEndsTheScript) {
    start({"{", "hidden"});
    step();
    EXPECT_EQ(state->script.readPosition, kSearchNotFound);
    EXPECT_TRUE(Backlog().empty());
}

TEST_F(ScriptFlowTest, IfWithAFalseConditionGoesOnAfterTheLine) {
    start({"@if (V001=1) @go skip", "next", ":skip", "after"});
    EXPECT_EQ(NextText(), "next");
}

// Conditions joined by & must all hold. V001 is 2 and F010 is still 0, so the jump runs.
TEST_F(ScriptFlowTest, IfWithATrueConditionRunsItsCommand) {
    start({"!V001=2", "@if (V001=2&F010=0) @go skip", "next", ":skip", "after"});
    EXPECT_EQ(NextText(), "after");
}

// RunIfTarget is called on the line directly and does not test the false condition. It drops the
// condition and the two spaces after it, moves the command to the line's start and asks for it to
// be dispatched again.
TEST_F(ScriptFlowTest, IfTargetCommandIsDispatchedAtOnce) {
    start({"@if (V001>=3&F010=1)  @string 4 shown", "next"});
    step();  // fetch a line to fill the line buffer; the condition is false
    const std::string line = Sjis("@if (V001>=3&F010=1)  @string 4 shown");
    state->script.line.fill(0);
    line.copy(state->script.line.data(), line.size());
    EXPECT_EQ(RunIfTarget(*state), CommandResult::Redispatch);
    EXPECT_EQ(std::string(state->script.line.data()), "@string 4 shown");
}

// A target without '@' is a label: the jump sets the position to 12, the start of 'after label',
// and ends the step.
TEST_F(ScriptFlowTest, IfTargetLabelJumps) {
    start({"first", ":skip", "after label"});
    const std::string line = "@if (V001=0|V002=0) skip";
    state->script.line.fill(0);
    line.copy(state->script.line.data(), line.size());
    EXPECT_EQ(RunIfTarget(*state), CommandResult::EndStep);
    EXPECT_EQ(state->script.readPosition, std::int32_t(sizeof("first") + sizeof(":skip")));
}

// The value of S(6) and the text the backlog must hold after two steps.
struct CjmpCase {
    int value;
    const char* shown;
};

class CjmpTest : public test::ScriptFixture, public ::testing::WithParamInterface<CjmpCase> {};

TEST_P(CjmpTest, RunsOnlyTheChosenCase) {
    run().CharDelay = 0;
    state->vars.S(6) = GetParam().value;
    start({"@cjmp", "{", "A", "{", "B", "{", "C", "}", "after"});
    step(2);
    std::string shown;
    for (const auto& line : Backlog()) shown += line;
    EXPECT_EQ(shown, GetParam().shown);
}

// The values 0 to 2 pick the first, second or third block, 5 and -1 pick none, and 'after' runs in
// every case.
INSTANTIATE_TEST_SUITE_P(Values, CjmpTest,
                         ::testing::Values(CjmpCase{0, "Aafter"}, CjmpCase{1, "Bafter"},
                                           CjmpCase{2, "Cafter"}, CjmpCase{5, "after"},
                                           CjmpCase{-1, "after"}));

// Chaining to NEXT after @backto leaves S(10) at 0. Without the chain, S(10) holds 6, the start of
// the @backto line.
TEST_F(ScriptFlowTest, BacktoRecordsTheLineStartAndLoadClearsIt) {
    AddScript("NEXT", {"x"});
    start({"first", "@backto", "@chain next"});
    step(3);
    EXPECT_EQ(state->vars.S(10), 0);
    run().CharDelay = 0;
    start({"first", "@backto"});
    step(2);
    EXPECT_EQ(state->vars.S(10), std::int32_t(sizeof("first")));
}

// The buffer holds 'a' at 0, '}x' at 2, '{:Name(1)' at 5, '}:NAME' at 15 and 'b' at 22.
TEST_F(ScriptFlowTest, Searches) {
    start({"a", "}x", "{:Name(1)", "}:NAME", "b"});
    const ScriptBuffer& script = state->script;
    EXPECT_EQ(FindLineStart(script, 0, '}'), 2);
    EXPECT_EQ(FindLineStart(script, 0, 'q'), kSearchNotFound);
    // Names compare without case, and the '(1)' after the block name is not compared.
    EXPECT_EQ(FindNamedBlockStart(script, 0, "name"), 5);
    // The '(2)' in the search name is not compared either, so the '}:NAME' line at 15 matches.
    EXPECT_EQ(FindNamedBlockEnd(script, 0, "name(2)"), 15);
    // 'nam' is not the whole name, so nothing is found.
    EXPECT_EQ(FindNamedBlockEnd(script, 0, "nam"), kSearchNotFound);
    EXPECT_EQ(FindByte(script, 3, 'b'), 22);
    // A byte that is not found gives back the start position, 3.
    EXPECT_EQ(FindByte(script, 3, 'z'), 3);
}

}  // namespace
}  // namespace vellum
