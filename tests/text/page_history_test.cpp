/*
 * Runs scripts and direct RecordPage calls against the page history to check what a page record
 * holds and how a same-page wait records provisionally. It also checks that the ring of fifty
 * records wraps and how a long stage description is cut.
 */
#include <gtest/gtest.h>

#include "script/script_fixture.h"
#include "script/system_values.h"
#include "text/backlog_commands.h"

namespace vellum {
namespace {

class PageHistoryTest : public test::ScriptFixture {
  protected:
    PageHistoryTest() { run().CharDelay = 0; }
    const PageHistory& pages() { return state->backlog.pages; }
    std::string RecordRow(int record, int row) {
        std::string bytes;
        // Zero bytes in the stored row are skipped, so an unused row reads as an empty string.
        for (std::uint8_t b : pages().records[std::size_t(record)].text[std::size_t(row)])
            if (b != 0) bytes.push_back(char(b));
        return Utf8(bytes);
    }
};

TEST_F(PageHistoryTest, AClickWaitRecordsThePageAsShown) {
    state->vars.S(kOverlayLevelValue) = 77;
    state->vars.S(80) = 1;
    state->vars.S(99) = 20;
    state->vars.S(kTextLayoutValue) = 1;
    state->stage.backgroundName = "BG01";
    state->stage.layout.characterString = "A1,B2";
    state->sound.pageVoiceList = "V1 V2 ";
    start({"あい", "\\"});
    step(2);
    ASSERT_EQ(pages().count, 1);
    const PageRecord& record = pages().records[0];
    EXPECT_EQ(RecordRow(0, 0), "あい") << "the full-screen layout starts at row 0";
    EXPECT_EQ(record.overlayLevel, 77);
    // values[0] holds S080 and values[19] holds S099.
    EXPECT_EQ(record.values[0], 1);
    EXPECT_EQ(record.values[19], 20);
    // The stage string joins the background name and the character string with a comma.
    EXPECT_STREQ(record.stage.data(), "BG01,A1,B2");
    EXPECT_STREQ(record.voices.data(), "V1 V2 ");
    EXPECT_EQ(record.layout, 1);
    EXPECT_TRUE(state->sound.pageVoiceList.empty()) << "the next page starts its own voice list";
}

TEST_F(PageHistoryTest, ASamePageWaitRecordsProvisionallyAndTheNextRecordReplacesIt) {
    start({"a", "=", "b", "\\"});
    step(2);
    EXPECT_EQ(pages().count, 0);
    EXPECT_EQ(state->vars.S(kProvisionalPageValue), 1);
    // In the default layout text starts at row 1, so the provisional page's first line is row 1.
    EXPECT_EQ(RecordRow(0, 1), "a");
    // Clearing the wait kind lets the script continue past the "=" wait.
    run().WaitKind = 0;
    step(2);
    EXPECT_EQ(pages().count, 1);
    EXPECT_EQ(state->vars.S(kProvisionalPageValue), 0);
    EXPECT_EQ(RecordRow(0, 1), "a");
    EXPECT_EQ(RecordRow(0, 2), "b");
}

TEST_F(PageHistoryTest, FiftyPagesAreKeptInARing) {
    for (int page = 0; page < 51; ++page) {
        state->vars.S(80) = page;
        RecordPage(*state, false);
    }
    EXPECT_EQ(pages().count, 51);
    // The fifty-first record wraps onto slot 0, so slot 0 holds page 50 while slot 1 still holds
    // page 1; the count goes on past fifty.
    EXPECT_EQ(pages().records[0].values[0], 50);
    EXPECT_EQ(pages().records[1].values[0], 1);
}

TEST_F(PageHistoryTest, ALongStageDescriptionIsCutBetweenCharacters) {
    state->stage.backgroundName = std::string(125, 'B');
    state->stage.layout.characterString = "\x82\xA0\x82\xA0";  // two full-width characters
    RecordPage(*state, false);
    // 125 + "," leave room for one byte: the character after them is left out whole.
    EXPECT_EQ(std::string(pages().records[0].stage.data()), std::string(125, 'B') + ",");
}

}  // namespace
}  // namespace vellum
