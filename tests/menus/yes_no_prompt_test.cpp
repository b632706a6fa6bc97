/*
 * Tests the yes/no prompt that OpenYesNoPrompt draws over the back buffer. Opening sets the dialog
 * state to the prompt id and locks menus. PromptHover tracks whether the pointer is on Yes.
 * PromptClick returns the id for a left click on Yes and 0 otherwise, and in both cases closes the
 * prompt and restores the back buffer. When panel pictures are absent, the prompt draws a darkened
 * strip instead.
 */
#include "menus/yes_no_prompt.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/engine_state.h"
#include "support/test_platform.h"

namespace vellum {
namespace {

class YesNoPromptTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Surface& back = state->surfaces.BackBuffer;
        // Fills the first byte of each pixel with x + y, wrapping at 256, so the darkening and any
        // drawing left behind show up against a known pattern; before holds it for comparison.
        for (int y = 0; y < back.height(); ++y)
            for (int x = 0; x < back.width(); ++x) back.row(y)[x * 3] = std::uint8_t(x + y);
        before = back;
    }
    bool BackBufferAsBefore() const {
        return std::memcmp(before.data(), state->surfaces.BackBuffer.data(), before.ByteSize()) == 0;
    }

    test::TestPlatform platform;
    std::unique_ptr<EngineState> state = platform.MakeState();
    Surface before;
};

struct HoverCase {
    int x, y;
    bool yes;
};

TEST_F(YesNoPromptTest, YesAnswersOnlyInsideItsRectangle) {
    OpenYesNoPrompt(*state, kReturnToTitleQuestion, kPromptReturnToTitle);
    ASSERT_EQ(state->run.DialogState, kPromptReturnToTitle);
    EXPECT_TRUE(state->run.MenuLock);
    // The Yes rectangle runs from (300,194) to (369,223) inclusive. The cases sit on each edge and
    // one pixel outside it.
    const HoverCase cases[] = {{300, 194, true},  {369, 223, true},  {299, 200, false}, {370, 200, false},
                               {300, 193, false}, {300, 224, false}, {335, 210, true},  {420, 210, false}};
    for (const HoverCase& c : cases) {
        PromptHover(*state, c.x, c.y);
        EXPECT_EQ(state->prompt.answer == 1, c.yes) << c.x << "," << c.y;
    }
}

TEST_F(YesNoPromptTest, TheStripDarkensTheStageAndShowsTheQuestion) {
    OpenYesNoPrompt(*state, kQuickLoadQuestion, kPromptQuickLoad);
    const Surface& back = state->surfaces.BackBuffer;
    // Row 16 of the strip is a middle row: every byte at 63/256.
    const int x = 10, y = kStripTop + 16;
    // Darkening multiplies by 63 and shifts right by 8: a byte of 100 becomes 6300 >> 8 = 24.
    EXPECT_EQ(back.row(y)[x * 3], std::uint8_t((before.row(y)[x * 3] * 63) >> 8));
    // Above and below the strip nothing changed.
    EXPECT_EQ(0, std::memcmp(back.row(kStripTop - 1), before.row(kStripTop - 1), std::size_t(back.Stride())));
    EXPECT_EQ(0, std::memcmp(back.row(kStripTop + kStripHeight), before.row(kStripTop + kStripHeight),
                             std::size_t(back.Stride())));
}

TEST_F(YesNoPromptTest, ALeftClickOnYesAnswersAndEverythingElseOnlyCloses) {
    struct ClickCase {
        bool left;
        int x, y;
        int answered;
    };
    // Only a left click over Yes answers. A right click at the same point and left clicks off Yes
    // return 0, and every case still closes the prompt.
    for (const ClickCase& c : {ClickCase{true, 320, 200, kPromptQuickLoad}, ClickCase{false, 320, 200, 0},
                               ClickCase{true, 400, 200, 0}, ClickCase{true, 10, 10, 0}}) {
        OpenYesNoPrompt(*state, kQuickLoadQuestion, kPromptQuickLoad);
        PromptHover(*state, c.x, c.y);
        EXPECT_EQ(PromptClick(*state, c.left), c.answered) << c.x << "," << c.y;
        EXPECT_EQ(state->run.DialogState, 0);
        EXPECT_FALSE(state->run.MenuLock);
        EXPECT_TRUE(BackBufferAsBefore());
    }
}

TEST_F(YesNoPromptTest, AGameWhosePanelPicturesAreMissingGetsTheStrip) {
    state->definition.PANEL_USE = 1;
    state->definition.PANEL_BASE = {200, 200};
    OpenYesNoPrompt(*state, kQuickLoadQuestion, kPromptQuickLoad);
    // PANEL_USE asks for panels, but their pictures are absent, so no panel is used and the
    // strip's Yes area still answers.
    EXPECT_FALSE(state->prompt.panel);
    PromptHover(*state, 320, 200);
    EXPECT_EQ(PromptClick(*state, true), kPromptQuickLoad);
}

}  // namespace
}  // namespace vellum
