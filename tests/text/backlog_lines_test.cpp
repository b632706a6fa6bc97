/*
 * Tests the backlog line store through its public functions on an engine built by the test
 * platform: lines are appended and closed, then read back by index counted from the oldest kept
 * line.
 */
#include "text/backlog_lines.h"

#include <gtest/gtest.h>

#include <string>

#include "script/system_values.h"
#include "support/test_platform.h"

namespace vellum {
namespace {

class BacklogLinesTest : public ::testing::Test {
  protected:
    test::TestPlatform platform;
    // platform is declared first, so it is built before the engine that uses it and destroyed
    // after it; text is the engine seen as a TextContext.
    std::unique_ptr<EngineState> state = platform.MakeState();
    TextContext& text = *state;

    void AddLine(const std::string& line) {
        AppendBacklogText(text, line);
        CloseBacklogLine(text);
    }
};

TEST_F(BacklogLinesTest, KeepsTheNewest200LinesAndDropsTheOldest) {
    for (int i = 1; i <= 250; ++i) AddLine("line " + std::to_string(i));
    ASSERT_EQ(state->backlog.closedCount, 200);
    EXPECT_EQ(BacklogLine(text, 0), "line 51");
    EXPECT_EQ(BacklogLine(text, 199), "line 250");
    EXPECT_EQ(state->backlog.writePosition, 0);
    EXPECT_EQ(BacklogLine(text, 200), "") << "no line past the closed ones";
}

TEST_F(BacklogLinesTest, ClosingALineClearsTheWrappedMarkAndEmptiesTheNextSlot) {
    for (int i = 0; i < 200; ++i) AddLine("old");
    AppendBacklogText(text, "partial");
    // The wrapped mark is set so the test can see the close reset it.
    state->vars.S(kWrappedValue) = 1;
    CloseBacklogLine(text);
    EXPECT_EQ(state->vars.S(kWrappedValue), 0);
    EXPECT_EQ(BacklogLine(text, 199), "partial");
    // The slot at index kBacklogLines is the open line.
    EXPECT_EQ(state->backlog.lines[kBacklogLines][0], 0) << "the open slot starts empty";
}

TEST_F(BacklogLinesTest, AVoiceLineIsTheMarkAndTheNameOnALineOfItsOwn) {
    AppendBacklogText(text, "text");
    // A voice appends "@" and its name to the open line and closes it, so the second voice gets a
    // line of its own.
    AppendBacklogVoice(text, "V01");
    EXPECT_EQ(BacklogLine(text, 0), "text@V01");
    AppendBacklogVoice(text, "V02");
    EXPECT_EQ(BacklogLine(text, 1), "@V02");
}

TEST_F(BacklogLinesTest, ALongLineIsCutBetweenCharactersAt69Bytes) {
    std::string line;
    // With "x" first, 1 + 34 * 2 = 69 bytes fit exactly; without it, 34 characters make 68 bytes
    // and a 35th would reach 70.
    for (int i = 0; i < 40; ++i) line += "\x82\xA0";  // 80 bytes of full-width characters
    AddLine("x" + line);
    EXPECT_EQ(BacklogLine(text, 0).size(), 69u);
    AddLine(line);
    EXPECT_EQ(BacklogLine(text, 1).size(), 68u) << "a two-byte character is never split";
}

}  // namespace
}  // namespace vellum
