/*
 * Checks that a dialog opened over a running story holds the story while it is open and lets it go
 * on once it closes. NoteDialog is a two-control test double that counts Finish calls through a
 * reference to a fixture field. The fixture starts a two-page game with a scripted input log,
 * plays to a given time and then opens the dialog through OpenDialog. Each test plays on and
 * checks the run state, the state dump, the dialog's controls and the published view.
 */
#include "menus/dialog_slot.h"

#include <gtest/gtest.h>

#include "core/engine_state.h"
#include "core/state_dump.h"
#include "support/played_game.h"

namespace vellum {
namespace {

// Ids that Act tests and that dialog lines in the input script reach through the controls'
// captions.
enum : int { kCloseButton = 1, kNameField = 2 };

// A dialog with a close button and a text field that keeps what it is sent.
class NoteDialog : public Dialog {
  public:
    // The counter is held by reference because the dialog is handed to OpenDialog as a unique_ptr,
    // and the test still needs to read how often Finish ran.
    explicit NoteDialog(int& finished) : finished_(finished) {
        view_.open = true;
        view_.caption = "メモ";
        DialogControl close;
        close.id = kCloseButton;
        close.kind = ControlKind::Button;
        close.caption = "閉じる";
        close.isDefault = true;
        DialogControl field;
        field.id = kNameField;
        field.kind = ControlKind::TextField;
        field.caption = "名前";
        // The order matters: the last test reads the text field as controls[1].
        view_.controls = {close, field};
    }
    void Act(const DialogAction& action) override {
        if (action.kind == DialogAction::Kind::Text) Control(kNameField).text = action.text;
        // A Text action only fills the field. A Close action, or any action whose control is the
        // close button, closes the dialog.
        if (action.kind == DialogAction::Kind::Close || action.control == kCloseButton) Close();
    }
    // Each test that closes the dialog expects exactly one Finish.
    void Finish() override { ++finished_; }

  private:
    int& finished_;
};

// Each "\\" line ends a page, so a click that the story receives moves it from the first page to
// the second.
const std::map<std::string, std::string> kGame = {
    {"main", "一ページ目。\n\\\n二ページ目。\n\\\n"},
};

class DialogCommandsTest : public test::PlayedGameTest {
  protected:
    // Playing to ms before opening means that input due earlier has already reached the story. An
    // ASSERT failure inside this helper returns only from the helper, not from the calling test.
    void OpenAt(std::uint64_t ms, const std::string& input) {
        StartGame(kGame, input);
        PlayUntil(ms);
        ASSERT_TRUE(OpenDialog(*state, std::make_unique<NoteDialog>(finished), DialogOptions{}));
    }
    int finished = 0;
};

TEST_F(DialogCommandsTest, TheStoryWaitsUnderTheDialogAndGoesOnWhenItCloses) {
    // Timeline: the dialog opens at 1000, the click at 1200 lands under it, the dump at 1500
    // records it open, the line at 2000 presses 閉じる, and the click at 2500 reaches the story.
    OpenAt(1000, "1200 click 400 300\n1500 dump " + saves.File("open.json") + "\n2000 dialog 閉じる\n" +
                     "2500 click 400 300\n");
    PlayUntil(1900);
    EXPECT_TRUE(state->run.Busy);
    const std::string open = test::ReadText(saves.File("open.json"));
    EXPECT_NE(open.find("\"dialog\": \"メモ\""), std::string::npos) << open;
    // The click at 1200 must not have reached the story, so page one is still shown in the dump.
    EXPECT_NE(open.find("一ページ目"), std::string::npos) << "the click under the dialog turned the page";
    PlayUntil(2200);
    EXPECT_FALSE(DialogOpen(state->dialogs));
    EXPECT_FALSE(state->run.Busy);
    EXPECT_EQ(finished, 1);
    PlayUntil(3000);
    const std::string dump = BuildStateDump(*state);
    EXPECT_NE(dump.find("二ページ目"), std::string::npos) << dump;
    // With no dialog open, the dump writes an empty caption.
    EXPECT_NE(dump.find("\"dialog\": \"\""), std::string::npos) << dump;
}

TEST_F(DialogCommandsTest, TheDialogOwnsTheKeyboardAndDropsWhatWasTypedBeforeIt) {
    // The first Escape is due, not yet taken, when the dialog opens: it is
    // dropped, and the one typed later closes the dialog.
    StartGame(kGame, "0 key escape\n500 key escape\n");
    // The dialog opens before any play, so the Escape due at 0 is still waiting and is thrown
    // away.
    ASSERT_TRUE(OpenDialog(*state, std::make_unique<NoteDialog>(finished), DialogOptions{}));
    PlayUntil(400);
    EXPECT_TRUE(DialogOpen(state->dialogs));
    PlayUntil(700);
    EXPECT_FALSE(DialogOpen(state->dialogs));
    EXPECT_EQ(finished, 1);
}

TEST_F(DialogCommandsTest, CtrlLetGoUnderTheDialogEndsTheSkipping) {
    StartGame(kGame, "100 keydown ctrl\n600 keyup ctrl\n");
    PlayUntil(300);
    // Holding Ctrl from 100 turned skipping on.
    ASSERT_EQ(state->run.SkipMode, 1);
    ASSERT_TRUE(OpenDialog(*state, std::make_unique<NoteDialog>(finished), DialogOptions{}));
    // The keyup at 600 arrives while the dialog is open and still ends skipping.
    PlayUntil(800);
    EXPECT_EQ(state->run.SkipMode, 0);
}

TEST_F(DialogCommandsTest, ALineTextReachesTheFieldAndASecondDialogIsRefused) {
    OpenAt(1000, "1100 dialog 名前 山田 花子\n");
    int other = 0;
    // A second dialog is refused while one is open, and its counter is never touched.
    EXPECT_FALSE(OpenDialog(*state, std::make_unique<NoteDialog>(other), DialogOptions{}));
    PlayUntil(1300);
    ASSERT_TRUE(DialogOpen(state->dialogs));
    // Everything after the caption, blanks included, becomes the field's text.
    EXPECT_EQ(state->dialogs.open->view().controls[1].text, "山田 花子");
    // The published copy of the view carries the same text as the live dialog.
    ASSERT_TRUE(state->dialogs.published);
    EXPECT_EQ(state->dialogs.published->controls[1].text, "山田 花子");
}

}  // namespace
}  // namespace vellum
