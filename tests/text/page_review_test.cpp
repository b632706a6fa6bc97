/*
 * Records pages directly through RecordPage and drives the page review. The tests cover when the
 * review opens, stepping between older and newer pages and how a provisional page counts. They
 * also check that closing restores the story's page, values and background picture, and that a
 * damaged page count stays inside the ring of fifty.
 */
#include "text/page_review.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "script/system_values.h"
#include "support/test_platform.h"
#include "text/backlog_commands.h"

namespace vellum {
namespace {

// Pages recorded with S080 holding the page's number and one character of
// text, over solid-colour backgrounds.
class PageReviewTest : public ::testing::Test {
  protected:
    PageReviewTest() {
        // Story controls start on; one case below turns them off to show that the review then
        // refuses to open.
        state->vars.S(kStoryControlsValue) = 1;
        state->definition.MOJI_MAX_X = 52;
        state->definition.MOJI_MAX_Y = 4;
    }
    void RecordPages(int count, bool lastProvisional = false) {
        for (int i = 1; i <= count; ++i) {
            state->vars.S(kPageValuesFirst) = i;
            // Odd and even pages get different solid-colour backgrounds, so the background shown
            // tells which kind of page is under review.
            state->stage.backgroundName = i % 2 == 0 ? "S100" : "S010";
            state->page.text[1][0] = std::uint8_t('A' + i % 26);
            RecordPage(text, lastProvisional && i == count);
        }
    }
    // While reviewing, the shown page's values are in place, so S080 reads the reviewed page's
    // number.
    int ShownPage() const { return state->vars.S(kPageValuesFirst); }

    test::TestPlatform platform;
    std::unique_ptr<EngineState> state = platform.MakeState();
    TextContext& text = *state;
};

TEST_F(PageReviewTest, OpensOnlyWithTwoPagesCountingAProvisionalOne) {
    struct Case {
        int pages;
        bool provisional;
        int storyControls;
        bool opens;
    } const cases[] = {
        {0, false, 1, false}, {1, false, 1, false}, {1, true, 1, false},  // one page, provisional or not
        {2, true, 1, true},   {2, false, 1, true},  {5, false, 0, false},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty backlog in script mode, so earlier recordings don't
        // count.
        state->backlog = BacklogState();
        state->run.RunMode = kRunScript;
        state->vars.S(kStoryControlsValue) = c.storyControls;
        RecordPages(c.pages, c.provisional);
        EXPECT_EQ(OpenPageReview(text), c.opens) << c.pages << " pages, provisional " << c.provisional;
        EXPECT_EQ(state->run.RunMode, c.opens ? kRunPageReview : kRunScript);
        ClosePageReview(text);
    }
}

TEST_F(PageReviewTest, StepsBackAndLeavesAfterTheNewestPage) {
    RecordPages(3);
    state->vars.S(kPageValuesFirst) = 77;
    state->page.text[1][0] = 'Z';
    ASSERT_TRUE(OpenPageReview(text));
    EXPECT_EQ(ShownPage(), 2) << "the page before the newest";
    // Page 2's text byte is 'A' + 2, and its background is the even-page one.
    EXPECT_EQ(state->page.text[1][0], 'A' + 2);
    EXPECT_EQ(state->page.colour[1][0], 4) << "reviewed text has its own colour";
    EXPECT_EQ(state->stage.backgroundName, "S100");
    ShowOlderPage(text);
    EXPECT_EQ(ShownPage(), 1);
    ShowOlderPage(text);
    EXPECT_EQ(ShownPage(), 1) << "no page before the first";
    // ShowNewerPage returns false while the review stays open and true once stepping past the
    // newest page closes it.
    EXPECT_FALSE(ShowNewerPage(text));
    EXPECT_EQ(ShownPage(), 2);
    EXPECT_TRUE(ShowNewerPage(text)) << "past the newest page the review closes";
    EXPECT_EQ(state->run.RunMode, kRunScript);
    EXPECT_EQ(ShownPage(), 77);
    EXPECT_EQ(state->page.text[1][0], 'Z') << "the story's own page is back";
    EXPECT_EQ(state->vars.S(kSpeakerColourValue), 0xFFFFFF);
}

TEST_F(PageReviewTest, AProvisionalPageIsTheNewestAndTheRingHoldsFiftyPages) {
    RecordPages(3, true);  // the third page waits on "=": two pages and a provisional one
    ASSERT_EQ(state->backlog.pages.count, 2);
    ASSERT_TRUE(OpenPageReview(text));
    // The provisional third page counts as the newest, so the review opens on page 2, the one
    // before it.
    EXPECT_EQ(ShownPage(), 2);
    ClosePageReview(text);

    state->backlog = BacklogState();
    // The earlier provisional recording left this value set; it is cleared along with the backlog
    // so the sixty pages are recorded as ordinary ones.
    state->vars.S(kProvisionalPageValue) = 0;
    RecordPages(60);
    ASSERT_TRUE(OpenPageReview(text));
    EXPECT_EQ(ShownPage(), 59);
    for (int i = 0; i < 60; ++i) ShowOlderPage(text);
    // With sixty pages, the ring of fifty keeps pages 11 to 60, so stepping back stops at 11.
    EXPECT_EQ(ShownPage(), 11) << "fifty pages back at most";
}

// The story's background comes back as it was, also when its name would not
// load it again: the last frame of an ended animation has no name, and a
// failed load left the picture before it under a new name.
TEST_F(PageReviewTest, ClosingPutsBackTheBackgroundThatWasShown) {
    struct Case {
        const char* what;
        const char* name;
    } const cases[] = {
        {"an ended animation's last frame", ""},
        {"a picture no archive holds", "NOSUCH"},
        {"a solid colour", "S00G"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state->backlog = BacklogState();
        state->run.RunMode = kRunScript;
        RecordPages(3);
        state->stage.backgroundName = c.name;
        Surface& layer = state->surfaces.BackgroundLayer;
        layer.fill(0xFF, 0, 0);  // solid blue, which no recorded page has
        const Surface shown = layer;
        ASSERT_TRUE(OpenPageReview(text));
        ASSERT_NE(layer.row(0)[0], 0xFF) << "the reviewed page's own background";
        ClosePageReview(text);
        EXPECT_EQ(state->stage.backgroundName, c.name);
        ASSERT_EQ(layer.ByteSize(), shown.ByteSize());
        // The layer must be restored byte for byte, and the stage rebuilt from it shows the same
        // blue at (400, 300).
        EXPECT_TRUE(std::equal(layer.data(), layer.data() + layer.ByteSize(), shown.data()));
        EXPECT_EQ(state->surfaces.Stage.row(300)[400 * 3], 0xFF) << "the stage is rebuilt from it";
    }
}

TEST_F(PageReviewTest, ADamagedPageCountFromASavedGameStaysInsideTheRing) {
    RecordPages(3);
    // A negative count leaves no pages to review.
    state->backlog.pages.count = -7;
    EXPECT_FALSE(OpenPageReview(text));
    // A huge count is kept within the ring: stepped back as far as it goes, the review index stops
    // at 50.
    state->backlog.pages.count = 1000003;
    ASSERT_TRUE(OpenPageReview(text));
    for (int i = 0; i < 60; ++i) ShowOlderPage(text);
    EXPECT_EQ(state->backlog.review.index, 50);
}

}  // namespace
}  // namespace vellum
