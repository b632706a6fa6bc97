#include "script/script_flow.h"

#include <gtest/gtest.h>

#include "script/script_fixture.h"
#include "script/script_search.h"

namespace vellum {
namespace {

class ScriptFlowTest : public test::ScriptFixture {
  protected:
    ScriptFlowTest() { run().CharDelay = 0; }
    // Steps until a text line has been typed; returns the backlog's last line.
    std::string nextText() {
        const int before = state->backlog.closedCount;
        for (int i = 0; i < 50 && state->backlog.closedCount == before; ++i) step();
        return backlog().empty() ? "" : backlog().back();
    }
};

TEST_F(ScriptFlowTest, CallEntersALabelAndEndReturnsAfterTheCall) {
    addScript("SUB", {"skipped", ":part2", "in sub", "@end", "never"});
    const std::vector<std::string> mainLines = {"@call sub:part2", "back", "@call sub:part2", "again"};
    addScript("MAIN", mainLines);
    start(mainLines, "main");
    EXPECT_EQ(nextText(), "in sub");
    EXPECT_EQ(currentName(), "sub");
    EXPECT_EQ(state->script.depth, 1);
    EXPECT_EQ(nameView(state->script.loadedName), "sub");
    EXPECT_EQ(nextText(), "back");
    EXPECT_EQ(currentName(), "main");
    EXPECT_EQ(state->script.depth, 0);
    EXPECT_EQ(nextText(), "in sub");
    EXPECT_EQ(nextText(), "again");
    EXPECT_EQ(state->script.depth, 0);
}

TEST_F(ScriptFlowTest, TheEndOfACalledScriptReturnsToo) {
    addScript("MAIN", {"@call sub", "back"});
    addScript("SUB", {"sub text"});
    start({"@call sub", "back"}, "main");
    EXPECT_EQ(nextText(), "sub text");
    EXPECT_EQ(nextText(), "back");
    EXPECT_EQ(currentName(), "main");
}

TEST_F(ScriptFlowTest, CallThroughAStringVariable) {
    addScript("ROUTE_B", {"route b"});
    setString(3, "route_b");
    start({"@call $3"});
    EXPECT_EQ(nextText(), "route b");
    EXPECT_EQ(currentName(), "route_b");
}

TEST_F(ScriptFlowTest, ReturningToAScriptThatCannotBeLoadedKeepsTheBufferAndTakesThePosition) {
    addScript("SUB", {"@end", "never"});
    start({"@call sub", "caller"}, "main");  // "main" is in no archive
    step(2);
    EXPECT_EQ(state->script.depth, 0);
    EXPECT_EQ(currentName(), "main");
    EXPECT_EQ(state->script.readPosition, std::int32_t(sizeof("@call sub")));
    EXPECT_EQ(nameView(state->script.loadedName), "sub");
}

TEST_F(ScriptFlowTest, CallToAMissingScriptKeepsTheDepthAndStillLooksForTheLabel) {
    start({"@call nothere:tail", "skipped", ":tail", "here"});
    // The label search matches the ':' inside the call line itself first.
    EXPECT_EQ(nextText(), "skipped");
    EXPECT_EQ(state->script.depth, 0);
    EXPECT_EQ(currentName(), "main");
}

TEST_F(ScriptFlowTest, TheTenthNestedCallIsRefused) {
    addScript("DEEP", {"@call deep", "unwound"});
    start({"@call deep"});
    step(12);
    EXPECT_EQ(state->script.depth, kCallStackDepth);
    // The refused call goes on with the next line; every level then unwinds.
    std::vector<std::string> texts;
    for (int i = 0; i < 10; ++i) texts.push_back(nextText());
    EXPECT_EQ(texts.front(), "unwound");
    EXPECT_EQ(state->script.depth, 0);
}

TEST_F(ScriptFlowTest, ChainEmptiesTheCallStackAndJumpsToItsLabel) {
    addScript("SUB", {"@chain next:go", "never"});
    addScript("NEXT", {"no", ":go", "chained"});
    start({"@call sub", "never back"});
    EXPECT_EQ(nextText(), "chained");
    EXPECT_EQ(state->script.depth, 0);
    EXPECT_EQ(currentName(), "next");
    step(3);
    EXPECT_EQ(backlog().back(), "chained");  // no return to the caller
}

TEST_F(ScriptFlowTest, ChainToAMissingScriptKeepsTheOldBufferRunning) {
    start({"@chain nothere", "still here"});
    EXPECT_EQ(nextText(), "still here");
    EXPECT_EQ(currentName(), "nothere");
}

TEST_F(ScriptFlowTest, ChainResetsTheTextFlow) {
    addScript("NEXT", {"x"});
    run().CharDelay = 0;
    state->page.row = 5;
    start({"@chain next"});
    step();
    EXPECT_EQ(run().CharDelay, 1);
    EXPECT_EQ(state->page.row, 0);
}

TEST_F(ScriptFlowTest, GoJumpsToALabelIgnoringCase) {
    start({"@go START", "skipped", ":Start", "found"});
    EXPECT_EQ(nextText(), "found");
}

TEST_F(ScriptFlowTest, MissingLabelGoesOnWithTheNextLine) {
    start({"@go star", "next", ":Start"});
    EXPECT_EQ(nextText(), "next");
}

TEST_F(ScriptFlowTest, LabelSearchFindsAColonInsideTextFirst) {
    start({"text:mark", "after text", ":mark", "after label"});
    EXPECT_EQ(FindLabel(state->script, "MARK"), std::int32_t(sizeof("text:mark")));
}

TEST_F(ScriptFlowTest, BlocksAreSkippedInNormalFlow) {
    start({"{", "hidden", "}", "{:blk(V001=1)", "hidden too", "}:BLK", "shown"});
    EXPECT_EQ(nextText(), "shown");
}

TEST_F(ScriptFlowTest, UnclosedBlockEndsTheScript) {
    start({"{", "hidden"});
    step();
    EXPECT_EQ(state->script.readPosition, kSearchNotFound);
    EXPECT_TRUE(backlog().empty());
}

TEST_F(ScriptFlowTest, IfWithAFalseConditionGoesOnAfterTheLine) {
    start({"@if (V001=1) @go skip", "next", ":skip", "after"});
    EXPECT_EQ(nextText(), "next");
}

TEST_F(ScriptFlowTest, IfWithATrueConditionRunsItsCommand) {
    start({"!V001=2", "@if (V001=2&F010=0) @go skip", "next", ":skip", "after"});
    EXPECT_EQ(nextText(), "after");
}

TEST_F(ScriptFlowTest, IfTargetCommandIsDispatchedAtOnce) {
    start({"@if (V001>=3&F010=1)  @string 4 shown", "next"});
    step();  // fetch a line to fill the line buffer; the condition is false
    const std::string line = sjis("@if (V001>=3&F010=1)  @string 4 shown");
    state->script.line.fill(0);
    line.copy(state->script.line.data(), line.size());
    EXPECT_EQ(RunIfTarget(*state), CommandResult::Redispatch);
    EXPECT_EQ(std::string(state->script.line.data()), "@string 4 shown");
}

TEST_F(ScriptFlowTest, IfTargetLabelJumps) {
    start({"first", ":skip", "after label"});
    const std::string line = "@if (V001=0|V002=0) skip";
    state->script.line.fill(0);
    line.copy(state->script.line.data(), line.size());
    EXPECT_EQ(RunIfTarget(*state), CommandResult::EndStep);
    EXPECT_EQ(state->script.readPosition, std::int32_t(sizeof("first") + sizeof(":skip")));
}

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
    for (const auto& line : backlog()) shown += line;
    EXPECT_EQ(shown, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Values, CjmpTest,
                         ::testing::Values(CjmpCase{0, "Aafter"}, CjmpCase{1, "Bafter"},
                                           CjmpCase{2, "Cafter"}, CjmpCase{5, "after"},
                                           CjmpCase{-1, "after"}));

TEST_F(ScriptFlowTest, BacktoRecordsTheLineStartAndLoadClearsIt) {
    addScript("NEXT", {"x"});
    start({"first", "@backto", "@chain next"});
    step(3);
    EXPECT_EQ(state->vars.S(10), 0);
    run().CharDelay = 0;
    start({"first", "@backto"});
    step(2);
    EXPECT_EQ(state->vars.S(10), std::int32_t(sizeof("first")));
}

TEST_F(ScriptFlowTest, Searches) {
    start({"a", "}x", "{:Name(1)", "}:NAME", "b"});
    const ScriptBuffer& script = state->script;
    EXPECT_EQ(FindLineStart(script, 0, '}'), 2);
    EXPECT_EQ(FindLineStart(script, 0, 'q'), kSearchNotFound);
    EXPECT_EQ(FindNamedBlockStart(script, 0, "name"), 5);
    EXPECT_EQ(FindNamedBlockEnd(script, 0, "name(2)"), 15);
    EXPECT_EQ(FindNamedBlockEnd(script, 0, "nam"), kSearchNotFound);
    EXPECT_EQ(FindByte(script, 3, 'b'), 22);
    EXPECT_EQ(FindByte(script, 3, 'z'), 3);
}

}  // namespace
}  // namespace vellum
