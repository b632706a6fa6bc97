/*
 * Tests how characters flow onto the text page: each test drives PutCharacter, EndTextLine,
 * ClearPage or the backlog calls on the fixture's engine state, then reads the page grid, cursor,
 * counters and backlog lines directly. put() converts the text with Sjis and feeds it one
 * character at a time.
 */
#include "text/text_flow.h"

#include <gtest/gtest.h>

#include "core/state_dump.h"
#include "resources/definition_entry.h"
#include "script/script_fixture.h"
#include "text/text_window_commands.h"

namespace vellum {
namespace {

class TextFlowTest : public test::ScriptFixture {
  protected:
    // The window is open, as while a page is typed: a first character on a
    // hidden window would clear the page.
    TextFlowTest() { SetTextWindowShownFlag(*state, true); }
    // Splits the converted bytes into characters, so that each PutCharacter call receives one
    // whole character: a byte IsLead accepts takes the next byte with it, and any other byte
    // stands alone.
    void put(const std::string& utf8Text) {
        const std::string bytes = Sjis(utf8Text);
        for (std::size_t i = 0; i < bytes.size();) {
            const std::size_t width = IsLead(std::uint8_t(bytes[i])) ? 2 : 1;
            PutCharacter(*state, std::string_view(bytes).substr(i, width));
            i += width;
        }
    }
    // Control bytes below 0x20 and every byte above 0x7E count as the first of a pair; printable
    // bytes from 0x20 to 0x7E are single characters.
    static bool IsLead(std::uint8_t b) { return b < 0x20 || b > 0x7E; }
    int Wrap() { return DefinitionWrapColumn(state->definition, false); }
};

// 「 opens row 1 at column 0, but the next line starts two columns in, so い's first byte lands at
// column 2 and the cursor ends at 4.
TEST_F(TextFlowTest, LinesOpeningWithABracketStartFlush) {
    put("「あ");
    EXPECT_EQ(state->page.row, 1);
    EXPECT_EQ(state->page.text[1][0], 0x81);
    EndTextLine(*state);
    put("い");
    EXPECT_EQ(state->page.text[2][2], 0x82);  // indented one full-width character
    EXPECT_EQ(state->page.column, 4);
}

// At exactly the wrap column 。 still stays on row 1. Two columns further there is no room, so it
// moves to row 2. An ordinary character at the wrap column wraps and sets S(38).
TEST_F(TextFlowTest, HangingPunctuationMayStandPastTheWrapColumn) {
    state->page.row = 1;
    state->page.column = Wrap();
    put("。");
    EXPECT_EQ(state->page.row, 1);
    EXPECT_NE(state->page.text[1][std::size_t(Wrap())], 0);

    state->page.column = Wrap() + 2;
    put("。");
    EXPECT_EQ(state->page.row, 2);
    EXPECT_EQ(state->page.column, 4);

    state->page.column = Wrap();
    put("漢");
    EXPECT_EQ(state->page.row, 3);
    EXPECT_EQ(state->vars.S(38), 1);  // wrapped
}

// The full-width space triggers the wrap and is dropped, so row 2 holds only 字 and the page counts
// one character.
TEST_F(TextFlowTest, AWrappedLineSwallowsALeadingFullWidthSpace) {
    state->page.row = 1;
    state->page.column = Wrap() + 2;  // past the room for hanging characters
    put("　字");
    EXPECT_EQ(row(2), "字");
    EXPECT_EQ(state->page.text[2][2], 0x8E);
    EXPECT_EQ(PageCharacterCount(*state), 1);
}

TEST_F(TextFlowTest, WrappingClosesTheBacklogLine) {
    run().CharDelay = 0;
    start({std::string(60, 'a')});
    step();
    ASSERT_EQ(Backlog().size(), 2u);
    EXPECT_EQ(Backlog()[0].size(), std::size_t(Wrap() - 2 + 1));  // the character that wraps ends the first
}

TEST_F(TextFlowTest, WideSpacingIsIgnoredInTheFullScreenLayout) {
    state->vars.S(160) = 1;
    SetWideSpacing(*state, true);
    put("ab");
    EXPECT_EQ(state->page.row, 0);
    EXPECT_EQ(state->page.column, 2);
}

TEST_F(TextFlowTest, TextPastThePageIsNotStored) {
    state->page.row = kPageRows - 1;
    for (int i = 0; i < 200; ++i) put("字");
    EXPECT_EQ(state->page.row, kPageRows);
    EXPECT_EQ(PageCharacterCount(*state), 200);
}

TEST_F(TextFlowTest, ClearPageResetsEverything) {
    put("あ");
    SetWideSpacing(*state, true);
    state->page.colourIndex = 3;
    ClearPage(*state);
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(state->page.column, 0);
    EXPECT_EQ(state->page.row, 0);
    EXPECT_FALSE(state->page.wideSpacing);
    EXPECT_EQ(state->page.colourIndex, 0);
    EXPECT_EQ(PageCharacterCount(*state), 0);
    EXPECT_TRUE(state->page.dirty);
}

// 205 lines push out the first five, so index 0 holds "5". After 68 bytes, the two-byte あ would
// need 70 of the 69 bytes, so it is dropped whole rather than split.
TEST_F(TextFlowTest, BacklogKeepsTheLast200LinesOf69Bytes) {
    for (int i = 0; i < 205; ++i) {
        AppendBacklogText(*state, std::to_string(i));
        CloseBacklogLine(*state);
    }
    EXPECT_EQ(state->backlog.closedCount, 200);
    EXPECT_EQ(BacklogLine(*state, 0), "5");
    EXPECT_EQ(BacklogLine(*state, 199), "204");
    AppendBacklogText(*state, std::string(68, 'x') + Sjis("あ"));
    CloseBacklogLine(*state);
    EXPECT_EQ(BacklogLine(*state, 199), std::string(68, 'x'));  // the character would not fit whole
}

TEST_F(TextFlowTest, StateDumpShowsThePageAndTheBacklog) {
    run().CharDelay = 0;
    SetString(0, "太郎");
    start({">＄０", "こんにちは", "@call x"});
    step(2);
    const std::string dump = BuildStateDump(*state);
    EXPECT_NE(dump.find("\"text_page\": [\"太郎\", \"こんにちは\", \"\""), std::string::npos);
    EXPECT_NE(dump.find("\"backlog\": [\"太郎\", \"こんにちは\"]"), std::string::npos);
    EXPECT_NE(dump.find("\"script\": \"main\""), std::string::npos);
}

}  // namespace
}  // namespace vellum
