#include "core/menu_actions.h"

#include <gtest/gtest.h>

#include "core/engine_state.h"
#include "core/main_window.h"
#include "core/state_dump.h"
#include "graphics/screen_mode.h"
#include "menus/dialog_slot.h"
#include "menus/yes_no_prompt.h"
#include "platform/menu_host.h"
#include "support/game_builder.h"
#include "support/played_game.h"
#include "support/test_platform.h"

namespace vellum {
namespace {

// The story goes two scripts deep and waits there; the title waits at once.
const std::map<std::string, std::string> kGame = {
    {"main", "!S000=0\n!S028=1\n@call SUB1\n"},
    {"sub1", "@call SUB2\n"},
    {"sub2", "深いところ。\n\\\n"},
    {"stitle", "タイトル画面。\n\\\n"},
};

class MenuCommandsTest : public test::PlayedGameTest {
  protected:
    void Start(const std::string& input, const std::map<std::string, std::string>& scripts = kGame) {
        StartGame(scripts, input);
    }
    bool QuickSaveExists() { return bool(platform->files.FileSize(saves.File("save/save99.dat"))); }
    std::string Script() { return std::string(NameView(state->script.currentName)); }
};

TEST_F(MenuCommandsTest, TheMenuLineChoosesAnItemAsThePlayerWould) {
    Start("1000 menu クイックセーブ\n");
    PlayUntil(3000);
    EXPECT_TRUE(QuickSaveExists());
}

TEST_F(MenuCommandsTest, ReturningToTheTitleAsksFirstAndLeavesADeepCallStack) {
    Start("1000 menu タイトルへ戻る\n1500 dump " + saves.File("asking.json") +
          "\n2000 move 320 200\n2100 click 320 200\n");
    PlayUntil(1800);
    ASSERT_EQ(state->script.depth, 2);
    EXPECT_EQ(state->run.DialogState, kPromptReturnToTitle);
    const std::string asking = test::ReadText(saves.File("asking.json"));
    EXPECT_NE(asking.find("\"dialog\": \"タイトルへ戻りますか？\""), std::string::npos) << asking;
    EXPECT_NE(asking.find("\"menu_lock\": true"), std::string::npos) << asking;
    PlayUntil(3000);
    EXPECT_EQ(state->script.depth, 0);
    EXPECT_EQ(Script(), "STITLE");
    EXPECT_EQ(state->run.DialogState, 0);
    EXPECT_FALSE(state->run.MenuLock);
    EXPECT_EQ(state->run.WaitKind, kWaitClickNewPage);  // the title's own wait
}

TEST_F(MenuCommandsTest, NoAndAClickElsewhereOnlyCloseThePrompt) {
    Start("1000 menu タイトルへ戻る\n2000 click 420 200\n");
    PlayUntil(3000);
    EXPECT_EQ(state->script.depth, 2);
    EXPECT_EQ(state->run.DialogState, 0);
}

TEST_F(MenuCommandsTest, TheReturnToTheTitleDropsThePacingOfTheStory) {
    Start("1000 menu タイトルへ戻る\n2000 click 320 200\n");
    PlayUntil(1500);
    state->run.SkipMode = 1;
    state->run.AutoSpeed = 4;
    state->run.HoldTicks = 50;
    state->run.InstantText = true;
    PlayUntil(3000);
    ASSERT_EQ(Script(), "STITLE");
    EXPECT_EQ(state->run.SkipMode, 0);
    EXPECT_EQ(state->run.AutoSpeed, 0);
    EXPECT_EQ(state->run.HoldTicks, 0);
}

TEST_F(MenuCommandsTest, APendingClickActionWaitsForTheIdlePass) {
    Start("1500 click 400 300\n", {{"main", "!S056=56\n待つ。\n\\\n"}, {"stitle", "タイトル。\n\\\n"}});
    PlayUntil(3000);
    EXPECT_EQ(Script(), "STITLE");
    EXPECT_EQ(state->vars.S(56), 0);
}

TEST_F(MenuCommandsTest, KeysAndTheWheelDoNothingUnderTheConfigurationScreen) {
    Start("1000 key q\n1100 keydown ctrl\n1200 wheel down\n");
    PlayUntil(500);
    ASSERT_EQ(state->run.WaitKind, kWaitClickNewPage);
    state->run.ConfigOpen = true;
    PlayUntil(2000);
    EXPECT_FALSE(QuickSaveExists());
    EXPECT_EQ(state->run.SkipMode, 0);
    EXPECT_EQ(state->run.WaitKind, kWaitClickNewPage);  // the wheel did not turn the page
}

TEST_F(MenuCommandsTest, OneSavingRuleForTheKeyAndTheMenu) {
    // S028 at 0 forbids saving, by the Q key as by the menu.
    Start("1000 key q\n1500 menu クイックセーブ\n", {{"main", "!S000=0\n待つ。\n\\\n"}, {"stitle", ""}});
    PlayUntil(3000);
    EXPECT_FALSE(QuickSaveExists());
    const std::string dump = BuildStateDump(*state);
    EXPECT_NE(dump.find("{\"caption\": \"クイックセーブ\", \"menu\": \"popup\", \"enabled\": false"),
              std::string::npos)
        << dump;
}

TEST_F(MenuCommandsTest, ASecondRightClickClosesThePopupInsteadOfActingAgain) {
    Start("1000 click 100 100 right\n1500 click 100 100 right\n");
    PlayUntil(1200);
    EXPECT_TRUE(state->menus.popupOpen);
    EXPECT_EQ(state->menus.popupX, 116);
    PlayUntil(2000);
    EXPECT_FALSE(state->menus.popupOpen);
}

TEST_F(MenuCommandsTest, TabIsTheRightButtonAndCTheSettingsItem) {
    Start("1000 key tab\n1200 keydown ctrl\n1400 key c\n");
    PlayUntil(1100);
    EXPECT_TRUE(state->menus.popupOpen);
    PlayUntil(1300);
    EXPECT_EQ(state->run.SkipMode, 1);
    PlayUntil(2000);  // "設定" stops skip and auto before its screen opens
    EXPECT_EQ(state->run.SkipMode, 0);
    EXPECT_EQ(OpenDialogCaption(state->dialogs), "設定");
}

// Where the script allows loading only (S000 = 1), the L key opens the load
// dialog and the S key nothing; at 0 the S key opens the save dialog.
TEST_F(MenuCommandsTest, TheLAndSKeysFollowTheSavePermission) {
    const struct {
        const char* permission;
        const char* input;
        const char* dialog;
    } cases[] = {
        {"1", "1000 key s\n", ""},
        {"1", "1000 key l\n", "ロード"},
        {"0", "1000 key s\n", "セーブ"},
        {"2", "1000 key l\n", ""},
    };
    for (const auto& c : cases) {
        Start(c.input,
              {{"main", std::string("!S000=") + c.permission + "\n!S028=1\n待つ。\n\\\n"}, {"stitle", ""}});
        PlayUntil(2000);
        EXPECT_EQ(OpenDialogCaption(state->dialogs), c.dialog) << "S000=" << c.permission << " " << c.input;
    }
}

class RecordingMenuHost final : public MenuHost {
  public:
    void ShowMenus(const MenuView& view) override { views.push_back(view); }
    std::vector<MenuView> views;
};

TEST_F(MenuCommandsTest, TheWindowGetsTheMenusWhenTheyChangeAndReportsChoicesById) {
    Start("1000 click 100 100 right\n");
    RecordingMenuHost host;
    state->platform.menus = host;
    PlayUntil(900);
    ASSERT_FALSE(host.views.empty());
    const std::size_t shown = host.views.size();
    ASSERT_EQ(host.views.back().entries.size(), kMenuItemCount);
    EXPECT_FALSE(host.views.back().popupOpen);
    PlayUntil(950);
    EXPECT_EQ(host.views.size(), shown);  // unchanged menus are not handed over again
    PlayUntil(1500);
    ASSERT_EQ(host.views.size(), shown + 1);
    EXPECT_TRUE(host.views.back().popupOpen);
    EXPECT_EQ(host.views.back().popupX, 116);

    ChooseMenuItem(*state, int(MenuItemId::N8));
    PlayUntil(2500);
    EXPECT_TRUE(QuickSaveExists());
    EXPECT_FALSE(host.views.back().popupOpen);  // a pop-up item closes the pop-up
    // An item that may not be chosen now, and a number that is no item, do nothing.
    ChooseMenuItem(*state, int(MenuItemId::N1));
    ChooseMenuItem(*state, 999);
    EXPECT_FALSE(state->input.chosenMenuItem);
}

// Headless, nothing draws the menus, so nothing counts as shown: a window
// that comes later gets them as they are, though they have not changed.
TEST_F(MenuCommandsTest, AWindowThatComesLaterGetsTheUnchangedMenus) {
    Start("");
    PlayUntil(900);
    EXPECT_FALSE(state->menus.published);
    RecordingMenuHost host;
    state->platform.menus = host;
    PublishMenus(*state);
    ASSERT_EQ(host.views.size(), 1u);
    EXPECT_EQ(host.views.back().entries.size(), kMenuItemCount);
}

// The "visible" of the first item of the dump's menus with this caption (the
// menu bar's, which comes first).
bool DumpedVisible(EngineState& state, const std::string& caption) {
    const std::string dump = BuildStateDump(state);
    const std::size_t item = dump.find("\"" + caption + "\"", dump.find("\"menus\""));
    const std::size_t visible = dump.find("\"visible\": ", item);
    EXPECT_NE(visible, std::string::npos) << caption;
    return dump.compare(visible + 11, 4, "true") == 0;
}

// Full screen hides the menu bar's four items together: the menus the
// engine keeps, the state dump and what the window draws all follow, and
// the bar, with nothing left on it, goes as well.
TEST_F(MenuCommandsTest, FullScreenHidesTheMenuBarsFourItems) {
    Start("");
    RecordingMenuHost host;
    state->platform.menus = host;
    PlayUntil(900);
    struct Case {
        const char* what;
        int mode;
        bool shown;
    } const cases[] = {
        {"borderless", kScreenBorderless, false},
        {"exclusive", kScreenExclusive, false},
        {"borderless after exclusive", kScreenBorderless, false},
        {"exclusive again", kScreenExclusive, false},
        {"back in a window", kScreenWindow, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ApplyScreenModeSetting(*state, c.mode);
        for (MenuItemId id : {MenuItemId::N14, MenuItemId::N20, MenuItemId::N21, MenuItemId::N26})
            EXPECT_EQ(ItemVisible(state->menus, ItemOf(state->menus, id)), c.shown) << int(id);
        EXPECT_TRUE(ItemVisible(state->menus, ItemOf(state->menus, MenuItemId::N9))) << "the pop-up stays";
        EXPECT_EQ(DumpedVisible(*state, "ロード"), c.shown);
        EXPECT_EQ(DumpedVisible(*state, "ゲーム終了"), c.shown) << "an entry under a hidden heading";
        ASSERT_FALSE(host.views.empty());
        EXPECT_EQ(host.views.back().menuBarShown, c.shown);
        for (const MenuEntryView& e : host.views.back().entries)
            if (e.id == int(MenuItemId::N20)) {
                EXPECT_EQ(e.visible, c.shown);
            }
    }
}

}  // namespace
}  // namespace vellum
