/*
 * Checks where the wheel, Backspace, the backlog menu item, the right button and the quick buttons
 * take the player: page review, the backlog or the panic picture. Each test first plays a
 * three-page game through the scripted clicks. It then calls the form handlers directly and reads
 * the run state, the page's text row and the state dump. The review and the backlog both set
 * MenuLock, and the tests expect it to be cleared whenever the player leaves either one.
 */
#include "core/play_modes.h"
#include "core/screen_stack.h"

#include <gtest/gtest.h>

#include "core/engine_state.h"
#include "core/menu_actions.h"
#include "core/state_dump.h"
#include "graphics/stage_layers.h"
#include "menus/menu_items.h"
#include "menus/quick_buttons.h"
#include "platform/input_event.h"
#include "support/played_game.h"

namespace vellum {
namespace {

// Three pages, the story waiting on the third, with the log of their lines.
const std::map<std::string, std::string> kGame = {
    {"main", "!S000=0\n!S028=1\n一ページ目。\n\\\n二ページ目。\n\\\n三ページ目。\n\\\n"},
    {"stitle", "タイトル画面。\n\\\n"},
};

class BacklogRoutingTest : public test::PlayedGameTest {
  protected:
    // With both scripted clicks (at 1000 and 2000) the story waits on the third page; a shorter
    // input leaves it waiting on an earlier page.
    void Start(const std::string& input) {
        StartGame(kGame, input);
        PlayUntil(3000);
    }
    std::string Dump() { return BuildStateDump(*state); }
    // The text of page row 1, the first row under the name, as UTF-8.
    std::string TextRow() {
        std::string bytes;
        // The row is a fixed-size array padded with zero bytes, so zeros are dropped to compare
        // only the characters written.
        for (std::uint8_t b : state->page.text[1])
            if (b != 0) bytes.push_back(char(b));
        // The row holds bytes in the game's encoding; the codec turns them into UTF-8 so they
        // compare against the literals here.
        return platform->codec.ToUtf8(bytes);
    }
};

TEST_F(BacklogRoutingTest, TheWheelOpensThePageReviewOrTheBacklogAsThePlayerChose) {
    struct Case {
        int wheelMode;
        int runMode;
        bool backlogOpen;
    } const cases[] = {{0, kRunPageReview, false}, {1, kRunScript, true}};
    // Each case restarts the game, so a review or backlog opened by the previous case does not
    // carry over.
    for (const Case& c : cases) {
        Start("1000 click 400 300\n2000 click 400 300\n");
        state->input.WHEEL_MODE = c.wheelMode;
        // A delta of 1 is the wheel turned up, the direction that opens the review or the log.
        FormMouseWheel(*state, 1);
        EXPECT_EQ(state->run.RunMode, c.runMode) << "wheel mode " << c.wheelMode;
        EXPECT_EQ(state->run.BacklogOpen, c.backlogOpen) << "wheel mode " << c.wheelMode;
        EXPECT_TRUE(state->run.MenuLock);
    }
}

TEST_F(BacklogRoutingTest, InTheReviewTheWheelTowardThePlayerLeavesAfterTheNewestPage) {
    Start("1000 click 400 300\n2000 click 400 300\n");
    FormMouseWheel(*state, 1);
    ASSERT_EQ(state->run.RunMode, kRunPageReview);
    // The review opens on the page before the one the story waits on.
    EXPECT_EQ(TextRow(), "二ページ目。");
    FormMouseWheel(*state, 1);
    EXPECT_EQ(TextRow(), "一ページ目。") << "one page further back";
    FormMouseWheel(*state, 1);
    EXPECT_EQ(TextRow(), "一ページ目。") << "no page before the first";
    // A delta of -1 steps forward again; from the second page, one more step passes the newest
    // logged page.
    FormMouseWheel(*state, -1);
    EXPECT_EQ(TextRow(), "二ページ目。");
    FormMouseWheel(*state, -1);
    EXPECT_EQ(state->run.RunMode, kRunScript);
    EXPECT_FALSE(state->run.MenuLock);
    EXPECT_EQ(TextRow(), "三ページ目。") << "the story's page is back";
}

TEST_F(BacklogRoutingTest, BackspaceAndTheMenuItemOpenTheBacklogAndBackspaceOrTheRightButtonClosesIt) {
    Start("1000 click 400 300\n");
    // The key code is passed as a character, which is the only form FormKeyPress takes.
    FormKeyPress(*state, char32_t(kKeyBackspace));
    ASSERT_TRUE(state->run.BacklogOpen);
    EXPECT_EQ(state->vars.S(65), 1);
    EXPECT_NE(Dump().find("\"backlog_open\": true"), std::string::npos);
    FormKeyPress(*state, U'z');
    EXPECT_TRUE(state->run.BacklogOpen) << "only Backspace is heard while the log is open";
    FormKeyPress(*state, char32_t(kKeyBackspace));
    EXPECT_FALSE(state->run.BacklogOpen);
    EXPECT_FALSE(state->run.MenuLock);
    EXPECT_EQ(state->vars.S(65), 0);

    // Choosing the item only records it; the later play pass acts on it, so the log is checked
    // after PlayUntil.
    ChooseMenuItem(*state, int(MenuItemId::N4));
    PlayUntil(3500);
    ASSERT_TRUE(state->run.BacklogOpen);
    const int waitKind = state->run.WaitKind;
    // The left button must leave the story's wait as it was, while the right button in the next
    // step closes the log.
    PBMouseDown(*state, true);
    EXPECT_EQ(state->run.WaitKind, waitKind) << "a left click on the log does not end the story's wait";
    PBMouseDown(*state, false);
    EXPECT_FALSE(state->run.BacklogOpen);
}

TEST_F(BacklogRoutingTest, WithoutAPanicPictureTheRightButtonDoesNothing) {
    Start("");
    // Both panic tests use this right-button mode; with no picture file present, the action shows
    // nothing and does not leave the engine Busy.
    state->input.RC_MODE = 4;
    RightButtonAction(*state);
    EXPECT_FALSE(state->backlog.panic.shown);
    EXPECT_FALSE(state->run.Busy);
    EXPECT_NE(Dump().find("\"panic_shown\": false"), std::string::npos);
}

TEST_F(BacklogRoutingTest, APanicPictureInAnyLetterCaseIsShownAndAClickTakesItAway) {
    Start("");
    // The picture is 4 by 4 and far smaller than the stage, and its name is upper case so that the
    // lookup has to ignore letter case.
    Surface picture(4, 4);
    picture.fill(0, 0, 255);
    const auto bytes = EncodeBmp(picture);
    ASSERT_TRUE(platform->files.WriteFileAtomic(game.File("PANIC.BMP"), bytes));
    state->input.RC_MODE = 4;
    RightButtonAction(*state);
    ASSERT_TRUE(state->backlog.panic.shown);
    EXPECT_TRUE(state->run.MenuLock);
    EXPECT_TRUE(state->sound.muted);
    EXPECT_EQ(state->surfaces.BackBuffer.width(), 800);
    // Bytes are 3 per pixel, so byte 2 of row 0 is the third channel of the first pixel; pixel
    // (100,100) starts at byte 300 and lies outside the picture.
    EXPECT_EQ(state->surfaces.BackBuffer.row(0)[2], 255);
    EXPECT_EQ(state->surfaces.BackBuffer.row(100)[100 * 3 + 2], 0) << "outside the small picture: black";
    EXPECT_NE(Dump().find("\"panic_shown\": true"), std::string::npos);
    // The click that clears the picture also unmutes the sound and releases the menu lock.
    PBMouseDown(*state, false);
    EXPECT_FALSE(state->backlog.panic.shown);
    EXPECT_FALSE(state->sound.muted);
    EXPECT_FALSE(state->run.MenuLock);
}


// In the review the skip button pages back and the voice button forward;
// the review's own menu lock does not hold them.
TEST_F(BacklogRoutingTest, InTheReviewTheSkipAndVoiceButtonsPageThroughIt) {
    Start("1000 click 400 300\n2000 click 400 300\n");
    // Two buttons on the stage's top left: skip, and the voice beside it.
    state->definition.QB[kButtonSkip - 1] = {kPlacementOnStage, 40, 20, 10, 10, 0, 0};
    // The mouse points used below, (20,15) and (70,15), fall on the skip button and then on the
    // voice button set here.
    state->definition.QB[kButtonVoice - 1] = {kPlacementOnStage, 40, 20, 60, 10, 40, 0};
    state->settings.Seen = 0;  // skip is not held back on unread text
    FormMouseWheel(*state, 1);
    ASSERT_EQ(state->run.RunMode, kRunPageReview);
    ASSERT_EQ(TextRow(), "二ページ目。");
    // A press acts on the button under the last moved-to position, so each press is preceded by a
    // move.
    PBMouseMove(*state, 20, 15);
    PBMouseDown(*state, true);
    EXPECT_EQ(TextRow(), "一ページ目。") << "the skip button pages back";
    PBMouseMove(*state, 70, 15);
    PBMouseDown(*state, true);
    EXPECT_EQ(TextRow(), "二ページ目。") << "the voice button pages forward";
    // A second press on the voice button goes forward from the second page past the newest one.
    PBMouseDown(*state, true);
    EXPECT_EQ(state->run.RunMode, kRunScript) << "past the newest page the review ends";
    EXPECT_FALSE(state->run.MenuLock);
}

}  // namespace
}  // namespace vellum
