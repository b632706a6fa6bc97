/*
 * Runs start-up and the first idle pass against a test game folder and the test platform's
 * settings store and message box. The tests cover the initial script variables, values taken from
 * stored settings, creation of the recollection file, command-line screen mode overrides, the quit
 * path when an archive is missing, and file lookup in any letter case. SetUp writes the game and
 * points the launch at two temporary folders, with saves in a "slots" subfolder that start-up
 * creates. Where a test needs stored values, it writes them to the settings store before
 * RunStartup.
 */
#include "core/startup.h"

#include <cstdio>

#include <gtest/gtest.h>

#include "core/main_window.h"
#include "graphics/screen_mode.h"
#include "script/script_buffer.h"
#include "support/game_builder.h"
#include "support/test_platform.h"

namespace vellum {
namespace {

// The key path and section these tests write settings under, which start-up reads for this test
// game.
constexpr const char* kKeyPath = "Software\\VellumTests";
constexpr const char* kSection = "VELLUMTEST";

class StartupTest : public ::testing::Test {
  protected:
    // state is built as a member before SetUp runs, so only its launch paths are set here; the
    // slots folder does not exist yet.
    void SetUp() override {
        test::WriteTestGame(game.path(), {{"main", "最初の行\\\n"}});
        state->launch.gameDirectory = game.path();
        state->launch.saveDirectory = save.path() + "/slots";
    }

    test::TempDir game;
    test::TempDir save;
    test::TestPlatform platform;
    std::unique_ptr<EngineState> state = platform.MakeState();
};

TEST_F(StartupTest, FreshInstallationStartsWithTheInitialValues) {
    RunStartup(*state);
    ASSERT_TRUE(state->run.StartPending);
    EXPECT_FALSE(state->run.QuitRequested);
    const VariableBanks& v = state->vars;
    EXPECT_EQ(v.S(0), 3);
    EXPECT_EQ(v.S(8), 8);
    EXPECT_EQ(v.S(20), 250);
    EXPECT_EQ(v.S(21), 550);
    EXPECT_EQ(v.S(27), 5);
    EXPECT_EQ(v.S(32), 520);
    EXPECT_EQ(v.S(33), 30);
    EXPECT_EQ(v.S(37), 0xFFFFFF);
    EXPECT_EQ(v.S(6), 0);
    EXPECT_EQ(state->definition.SPD_MAX, 10);
    // Start-up reads the store but never writes it.
    EXPECT_EQ(platform.settings.writeBatches, 0);
}

TEST_F(StartupTest, ScriptsSeeTheDatePanelAndWindowStyleSettings) {
    RunStartup(*state);
    EXPECT_EQ(state->vars.S(50), 1);  // both settings default to 1
    EXPECT_EQ(state->vars.S(51), 1);

    platform.settings.WriteInteger(kKeyPath, kSection, "DatePanel", 0);
    platform.settings.WriteInteger(kKeyPath, kSection, "TXWStyle", 2);
    // A second state from the same platform shares the settings store, so it sees the values just
    // written; the launch paths are copied across.
    auto again = platform.MakeState();
    again->launch = state->launch;
    RunStartup(*again);
    EXPECT_EQ(again->vars.S(50), 0);
    EXPECT_EQ(again->vars.S(51), 2);
}

TEST_F(StartupTest, CreatesTheRecollectionRecordsOnTheFirstStart) {
    RunStartup(*state);
    const std::string kaiso = test::ReadText(save.path() + "/slots/kaiso.dat");
    // The file is expected to be 2640 bytes, all zero, on a first start.
    ASSERT_EQ(kaiso.size(), 2640u);
    EXPECT_EQ(kaiso.find_first_not_of('\0'), std::string::npos);
}

TEST_F(StartupTest, RenamedPlayerSetsTheNameFlagAndTheStringVariable) {
    // The stored name is raw bytes in the game's encoding and is compared as bytes, with no
    // conversion.
    platform.settings.WriteString(kKeyPath, kSection, "PlayerName", "\x83\x41\x83\x4c");  // アキ
    platform.settings.WriteInteger(kKeyPath, kSection, "Clear", 2);
    RunStartup(*state);
    EXPECT_EQ(state->vars.S(6), 1);
    EXPECT_EQ(std::string(state->vars.strings[0].data()), "\x83\x41\x83\x4c");
    EXPECT_EQ(state->vars.S(100), 2);
}

TEST_F(StartupTest, NarrowDesktopStartsBorderlessWithoutStoringIt) {
    // A desktop 600 wide leads start-up to pick borderless for this run only; the stored SMode
    // stays 0.
    platform.display.desktopSize = {600, 480};
    RunStartup(*state);
    EXPECT_EQ(state->screen.SMode, kScreenBorderless);
    EXPECT_EQ(state->settings.SMode, 0);
}

struct ScreenOverrideCase {
    const char* name;
    int storedSMode;
    ScreenModeOverride launch;
    int expectedSMode;
    bool fullScreen;
};

class ScreenOverrideTest : public StartupTest, public ::testing::WithParamInterface<ScreenOverrideCase> {};

// --window and --fullscreen decide the mode of this run; the stored mode stays.
TEST_P(ScreenOverrideTest, CommandLineOverridesTheStoredModeForThisRun) {
    const ScreenOverrideCase& c = GetParam();
    platform.settings.WriteInteger(kKeyPath, kSection, "SMode", c.storedSMode);
    state->launch.screenMode = c.launch;
    RunStartup(*state);
    StartGame(*state);
    // The mode is checked after the first idle pass. The settings copy and the store both still
    // hold the stored mode, so an override is never saved.
    EXPECT_EQ(state->screen.SMode, c.expectedSMode);
    EXPECT_EQ(state->screen.FullScreenMode, c.fullScreen);
    EXPECT_EQ(state->settings.SMode, c.storedSMode);
    EXPECT_EQ(platform.settings.ReadInteger(kKeyPath, kSection, "SMode"), c.storedSMode);
}

// For example, a stored 2 with a Window override gives SMode 0 and no full screen for this run.
INSTANTIATE_TEST_SUITE_P(
    Modes, ScreenOverrideTest,
    ::testing::Values(ScreenOverrideCase{"stored_full_screen", 1, ScreenModeOverride::None, 1, true},
                      ScreenOverrideCase{"window_over_full_screen", 1, ScreenModeOverride::Window, 0, false},
                      ScreenOverrideCase{"window_over_borderless", 2, ScreenModeOverride::Window, 0, false},
                      ScreenOverrideCase{"full_screen_over_window", 0, ScreenModeOverride::FullScreen, 1,
                                         true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, FirstIdlePassLoadsMain) {
    RunStartup(*state);
    StartGame(*state);
    // StartGame runs the first idle pass, which loads and starts main.
    EXPECT_EQ(std::string(NameView(state->script.currentName)), "main");
    EXPECT_TRUE(state->run.ScriptRunning);
    EXPECT_GT(state->script.length, 0);
}

TEST_F(StartupTest, MissingGameDataAsksNothingElseAndQuits) {
    // With the picture archive removed, start-up shows one message and requests a quit with exit
    // code 3 instead of a start.
    std::remove((game.path() + "/vx_gra.vlm").c_str());
    RunStartup(*state);
    EXPECT_TRUE(state->run.QuitRequested);
    EXPECT_FALSE(state->run.StartPending);
    EXPECT_EQ(state->window.exitCode, 3);
    ASSERT_EQ(platform.messageBox->shown.size(), 1u);
    EXPECT_EQ(platform.messageBox->shown[0], "ゲームデータを読み込めません。");
}

// A game that cannot start (an unmounted disc folder, a folder copied in
// part) must not touch the player's files on its way out.
class FailedStartTest : public StartupTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FailedStartTest, LeavesEveryPlayerFileAsItWas) {
    const std::string folder = save.path() + "/slots";
    // These sizes and fill bytes are distinct, so any rewrite or truncation of either file shows
    // up in the byte comparisons below.
    const std::vector<std::uint8_t> save0(11140, 0x5A), kaiso(2640, 0x33);
    ASSERT_TRUE(platform.files.MakeDirectories(folder));
    ASSERT_TRUE(platform.files.WriteFileAtomic(folder + "/save0.dat", save0));
    ASSERT_TRUE(platform.files.WriteFileAtomic(folder + "/kaiso.dat", kaiso));
    ASSERT_TRUE(platform.settings.WriteInteger(kKeyPath, kSection, "GV04", 7));
    std::remove((game.path() + "/" + GetParam()).c_str());

    // The window is created and then closed, so the whole failed-start and close path runs before
    // the player's files are checked.
    FormCreate(*state);
    RequestClose(*state);
    ASSERT_TRUE(state->window.closed);
    EXPECT_EQ(state->window.exitCode, 3);
    EXPECT_EQ(platform.files.ReadFile(folder + "/save0.dat"), save0);
    EXPECT_EQ(platform.files.ReadFile(folder + "/kaiso.dat"), kaiso);
    // Exactly two entries means that no new file was written into the save folder.
    EXPECT_EQ(platform.files.ListDirectory(folder).size(), 2u);
    EXPECT_EQ(platform.settings.ReadInteger(kKeyPath, kSection, "GV04"), 7);
}

INSTANTIATE_TEST_SUITE_P(MissingArchive, FailedStartTest, ::testing::Values("vx_data.vlm", "vx_gra.vlm"),
                         [](const auto& info) {
                             // Character 3 is 'd' in "vx_data.vlm" and 'g' in "vx_gra.vlm", which
                             // selects the case name.
                             return std::string(info.param[3] == 'd' ? "Scripts" : "Pictures");
                         });

// Folders copied from a disc or a Windows installation name their files in
// upper or mixed case.
TEST_F(StartupTest, GameFilesAreFoundInAnyLetterCase) {
    // Both archives are renamed, one to upper case and one to mixed case, before start-up looks
    // for them.
    for (const auto& [from, to] :
         {std::pair{"vx_data.vlm", "VX_DATA.VLM"}, std::pair{"vx_gra.vlm", "Vx_Gra.vlm"}})
        ASSERT_EQ(std::rename((game.path() + "/" + from).c_str(), (game.path() + "/" + to).c_str()), 0);
    RunStartup(*state);
    EXPECT_FALSE(state->run.QuitRequested);
    EXPECT_TRUE(state->run.StartPending);
    StartGame(*state);
    EXPECT_GT(state->script.length, 0);
}

}  // namespace
}  // namespace vellum
