#include "core/output_paths.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/startup.h"
#include "support/game_builder.h"
#include "support/test_platform.h"

namespace vellum {
namespace {

// The real file system, except that the game folder reads as read-only, as a
// system-wide install does (tests may run as root, who may write anywhere).
class ReadOnlyGameFolder : public PosixFileSystem {
  public:
    explicit ReadOnlyGameFolder(std::string game) : game_(std::move(game)) {}
    bool IsWritableDirectory(const std::string& path) override {
        return path != game_ && PosixFileSystem::IsWritableDirectory(path);
    }

  private:
    std::string game_;
};

class SaveFolderTest : public ::testing::Test {
  protected:
    // Starts the engine on a game with `gameId`; the game folder is writable or not.
    std::unique_ptr<EngineState> Start(const std::string& gameId, bool gameFolderWritable) {
        std::string config = test::kTestGameConfig;
        config.replace(config.find("GAME_ID:VELLUMTEST"), 18, "GAME_ID:" + gameId);
        test::WriteTestGame(game.path(), {{"_config", config}, {"main", "text\\\n"}});
        PlatformServices services = platform.Services();
        if (!gameFolderWritable) services.files = readOnly;
        auto state = std::make_unique<EngineState>(services);
        RegisterAllCommands(*state);
        state->launch.gameDirectory = game.path();
        state->launch.userDataDirectory = data.path() + "/vellum";
        RunStartup(*state);
        return state;
    }

    test::TempDir game;
    test::TempDir data;
    test::TestPlatform platform;
    ReadOnlyGameFolder readOnly{game.path()};
};

TEST_F(SaveFolderTest, WritableGameFolderKeepsTheSaves) {
    auto state = Start("MYGAME", true);
    EXPECT_EQ(SaveDirectory(*state), game.path());
    EXPECT_TRUE(std::filesystem::exists(game.File("kaiso.dat")));
}

TEST_F(SaveFolderTest, ReadOnlyGameFolderSavesUnderTheUserDataFolder) {
    auto state = Start("MYGAME", false);
    EXPECT_EQ(SaveDirectory(*state), data.path() + "/vellum/MYGAME");
    EXPECT_TRUE(std::filesystem::exists(data.File("vellum/MYGAME/kaiso.dat")));
    EXPECT_FALSE(std::filesystem::exists(game.File("kaiso.dat")));
}

TEST_F(SaveFolderTest, SaveDirOptionWinsOverBoth) {
    auto state = Start("MYGAME", false);
    state->launch.saveDirectory = data.File("chosen");
    EXPECT_EQ(SaveDirectory(*state), data.File("chosen"));
}

struct HostileIdCase {
    const char* name;
    const char* gameId;  // as the game definition's source text writes it
    const char* folder;  // what it becomes under the user data folder
};

class HostileGameId : public SaveFolderTest, public ::testing::WithParamInterface<HostileIdCase> {};

// Whatever the game calls itself, its saves stay one level below the user
// data folder.
TEST_P(HostileGameId, StaysOneFolderBelowTheUserDataFolder) {
    auto state = Start(GetParam().gameId, false);
    EXPECT_EQ(SaveDirectory(*state), data.path() + "/vellum/" + GetParam().folder);
    EXPECT_TRUE(std::filesystem::exists(data.path() + "/vellum/" + GetParam().folder + "/kaiso.dat"));
}

INSTANTIATE_TEST_SUITE_P(Ids, HostileGameId,
                         ::testing::Values(HostileIdCase{"parent", "..", "_."},
                                           HostileIdCase{"climb", "../../etc", "_._.__etc"},
                                           HostileIdCase{"absolute", "/tmp/x", "_tmp_x"},
                                           HostileIdCase{"backslash", "a\\b", "a_b"},
                                           HostileIdCase{"japanese", "ゲーム", "ゲーム"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vellum
