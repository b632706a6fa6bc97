/*
 * Tests the name-entry dialog built by MakeNameEntryDialog. Its fields start from string variables
 * 0 and 1. ＯＫ checks the names and, when they pass, writes them to those variables, to the
 * settings and to the stored settings; Finish then sets S(6). The fixture writes a game config
 * with default names, plays to 500 ms and builds the dialog. It then drives the dialog with Line,
 * which goes through ActionForLine and Act just as an input script's dialog line does. Sjis and
 * Variable convert between UTF-8 and the game's code page so that results can be compared.
 */
#include "menus/name_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "core/engine_state.h"
#include "platform/input_event.h"
#include "script/script_buffer.h"
#include "settings/settings_store.h"
#include "support/game_builder.h"
#include "support/played_game.h"

namespace vellum {
namespace {

constexpr const char* kStory = "!S028=1\n物語。\n\\\n";

// Throwing makes a wrong id fail the test at once instead of returning some other control.
const DialogControl& ControlOf(const Dialog& dialog, int id) {
    for (const DialogControl& control : dialog.view().controls)
        if (control.id == id) return control;
    throw std::logic_error("no control " + std::to_string(id));
}

class NameEntryTest : public test::PlayedGameTest {
  protected:
    // A game whose default names are 山田 and `givenDefault`.
    void Start(const std::string& givenDefault = "太郎") {
        // An empty givenDefault leaves out the DEFAULT_NAME2 line, giving a game with no given
        // name.
        const std::string config = "DEFAULT_NAME:山田\n" +
                                   (givenDefault.empty() ? "" : "DEFAULT_NAME2:" + givenDefault + "\n") +
                                   test::kTestGameConfig;
        StartGame({{"main", kStory}, {"_config", config}}, "");
        PlayUntil(500);
        // The dialog is built after play has started, so the string variables already hold the
        // default names.
        dialog = MakeNameEntryDialog(*state);
    }

    // What an input script's `dialog <caption> [value]` line does.
    void Line(std::string_view caption, std::string_view value = "") {
        std::string why;
        // An ASSERT failure here returns only from Line, so the caller's later checks still run.
        const auto action = ActionForLine(dialog->view(), caption, value, why);
        ASSERT_TRUE(action) << why;
        dialog->Act(*action);
    }
    // The converted result is dereferenced without a check, so callers pass only text that the
    // code page can hold.
    std::string Sjis(std::string_view utf8) { return *platform->codec.FromUtf8(utf8); }
    std::string Variable(int n) {
        return platform->codec.ToUtf8(NameView(state->vars.strings[std::size_t(n)]));
    }
    // The names as the next run reads them.
    SettingsStore StoredSettings() {
        SettingsStore stored;
        ReadAllSettings(stored, platform->settings, state->definition);
        return stored;
    }

    std::unique_ptr<Dialog> dialog;
};

TEST_F(NameEntryTest, TheFieldsStartFromTheStringVariables) {
    Start();
    EXPECT_EQ(dialog->view().caption, "名前の変更");
    EXPECT_EQ(ControlOf(*dialog, kNameEntryFamilyName).text, "山田");
    EXPECT_EQ(ControlOf(*dialog, kNameEntryGivenName).text, "太郎");
    EXPECT_FALSE(ControlOf(*dialog, kNameEntryThirdName).visible);
}

// A name is 1 to 6 characters, each of them full-width.
TEST_F(NameEntryTest, OkKeepsOnlyFullWidthNamesOfOneToSixCharacters) {
    struct Case {
        const char* family;
        bool kept;
    };
    // Six full-width characters pass while seven are refused. Half-width or mixed text is refused,
    // and so is an empty name.
    const Case cases[] = {
        {"あいうえおか", true},
        {"Ａ", true},
        {"あいうえおかき", false},  // 14 bytes
        {"あaいう", false},         // the letter stands where a lead byte must
        {"ｱｲｳｴ", false},            // half-width katakana are single bytes
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        // Each case starts a fresh game, so a name kept by an earlier case cannot leak into the
        // next one.
        Start();
        Line("苗字", c.family);  // the visible field, not the hidden one of that caption
        Line("ＯＫ");
        EXPECT_EQ(dialog->closed(), c.kept);
        // When a name is refused, the field falls back to the stored name and the dialog stays
        // open.
        const std::string expected = c.kept ? c.family : "山田";
        EXPECT_EQ(Variable(0), expected);
        EXPECT_EQ(ControlOf(*dialog, kNameEntryFamilyName).text, expected);
        EXPECT_EQ(state->settings.PlayerName, Sjis(expected));
        EXPECT_EQ(StoredSettings().PlayerName, Sjis(expected));
        // Finish is called even when the dialog did not close; S(6) is 1 only in the cases where a
        // name was kept.
        dialog->Finish();
        EXPECT_EQ(state->vars.S(6), c.kept ? 1 : 0);
    }
}

// The family name passes, the given name does not: nothing is kept yet.
TEST_F(NameEntryTest, ARefusedGivenNameLeavesTheFamilyNameAsItWas) {
    Start();
    Line("苗字", "佐藤");
    // Seven characters are refused for the given name. Its field reverts, the family field keeps
    // 佐藤, and variable 0 is left unchanged.
    Line("名前", "ジロウジロウジ");
    Line("ＯＫ");
    EXPECT_FALSE(dialog->closed());
    EXPECT_EQ(ControlOf(*dialog, kNameEntryFamilyName).text, "佐藤");
    EXPECT_EQ(ControlOf(*dialog, kNameEntryGivenName).text, "太郎");
    EXPECT_EQ(Variable(0), "山田");
    // The reverted given name now passes, so the second ＯＫ stores both names.
    Line("ＯＫ");
    EXPECT_TRUE(dialog->closed());
    EXPECT_EQ(Variable(0), "佐藤");
    EXPECT_EQ(Variable(1), "太郎");
}

TEST_F(NameEntryTest, DefaultThenOkRestoresTheDefaultNames) {
    Start();
    Line("苗字", "佐藤");
    Line("ＯＫ");
    dialog->Finish();
    ASSERT_EQ(state->vars.S(6), 1);

    dialog = MakeNameEntryDialog(*state);
    EXPECT_EQ(ControlOf(*dialog, kNameEntryFamilyName).text, "佐藤");
    // デフォルト refills the fields from the configured defaults, not from the names currently stored.
    Line("デフォルト");
    Line("ＯＫ");
    ASSERT_TRUE(dialog->closed());
    dialog->Finish();
    EXPECT_EQ(state->vars.S(6), 0);
    EXPECT_EQ(StoredSettings().PlayerName, Sjis("山田"));
}

TEST_F(NameEntryTest, AGameWithoutAGivenNameChecksAndKeepsOnlyTheFamilyName) {
    Start("");
    Line("苗字", "佐藤");
    Line("名前", "x");  // not checked
    Line("ＯＫ");
    ASSERT_TRUE(dialog->closed());
    EXPECT_EQ(Variable(0), "佐藤");
    // With no given name configured, variable 1 and PlayerName2 stay empty.
    EXPECT_EQ(Variable(1), "");
    EXPECT_EQ(state->settings.PlayerName2, "");
}

TEST_F(NameEntryTest, ClosingTheWindowKeepsTheNames) {
    Start();
    Line("苗字", "佐藤");
    // Escape closes the dialog without storing the typed name.
    dialog->Key(kKeyEscape);
    ASSERT_TRUE(dialog->closed());
    dialog->Finish();
    EXPECT_EQ(Variable(0), "山田");
    EXPECT_EQ(state->settings.PlayerName, Sjis("山田"));
    EXPECT_EQ(state->vars.S(6), 0);
}

TEST_F(NameEntryTest, ANameTheCodePageCannotHoldIsRefusedWithANote) {
    Start();
    Line("苗字", "佐藤");
    // The emoji cannot be held by the code page. The field keeps its earlier text and shows a
    // note, and ＯＫ then stores that earlier text.
    Line("苗字", "🍣");
    const DialogControl& field = ControlOf(*dialog, kNameEntryFamilyName);
    EXPECT_EQ(field.text, "佐藤");
    EXPECT_FALSE(field.note.empty());
    Line("ＯＫ");
    EXPECT_EQ(Variable(0), "佐藤");
}

}  // namespace
}  // namespace vellum
