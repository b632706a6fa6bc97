// Kills the engine while it saves over and over, and checks after every kill
// that what lies on disk still loads: a crash or power loss during a save
// must never leave a torn slot or system data file.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <thread>

#include "base/bytes.h"
#include "platform/posix/posix_file_system.h"
#include "save/slot_file.h"
#include "save/system_data.h"
#include "support/game_builder.h"
#include "support/test_platform.h"

namespace vellum {
namespace {

constexpr int kKills = 100;

// A quick save every 900 virtual milliseconds (the banner takes 850), for
// longer than any kill waits.
std::string SaveLoopInput() {
    std::string input;
    for (int ms = 500; ms < 2'000'000; ms += 900) input += std::to_string(ms) + " key q\n";
    return input;
}

// Empty when the file is absent or whole; else what is wrong with it.
std::string CheckSlot(PosixFileSystem& files, const std::string& path) {
    if (!files.FileSize(path)) return "";
    const auto bytes = files.ReadFile(path);
    std::string error;
    if (!bytes || !DecodeSlot(*bytes, error)) return path + ": " + error;
    return "";
}

std::string CheckSystemData(PosixFileSystem& files, const std::string& path) {
    if (!files.FileSize(path)) return "";
    const auto bytes = files.ReadFile(path);
    if (!bytes || bytes->size() != system_data::kFileBytes) return path + ": torn";
    const std::span<const std::uint8_t> file(*bytes);
    if (SystemDataChecksum(file.first(system_data::kChecksumOffset)) !=
        LoadU32(file.data() + system_data::kChecksumOffset))
        return path + ": bad checksum";
    return "";
}

TEST(CrashSafety, EverySaveOnDiskLoadsAfterAKillAtAnyMoment) {
    test::TempDir game, saves, config;
    test::WriteTestGame(game.path(), {{"main", "!S000=0\n一ページ目。\n\\\n"}});
    test::WriteText(saves.File("input.txt"), SaveLoopInput());
    const std::vector<std::string> argv = {
        VELLUM_BIN,   "--headless", "--input",      saves.File("input.txt"),
        "--save-dir", saves.path(), "--config-dir", config.path(),
        "--run-for",  "2000000",    game.path()};
    PosixFileSystem files;
    std::mt19937 random(20261214);
    std::uniform_int_distribution<int> killAfterMs(30, 400);
    int killedWithASave = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        test::ChildProcess engine(argv, test::EnvironmentWithout({}));
        ASSERT_TRUE(engine.Started());
        const int afterMs = killAfterMs(random);
        std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
        engine.Signal(SIGKILL);
        engine.Wait(10'000);
        const std::string slot = saves.File("save/save99.dat");
        ASSERT_EQ(CheckSlot(files, slot), "") << "kill " << kill << " after " << afterMs << " ms";
        ASSERT_EQ(CheckSystemData(files, saves.File("save0.dat")), "") << "kill " << kill;
        const auto records = files.ReadFile(saves.File("kaiso.dat"));
        if (records) {
            ASSERT_TRUE(DecodeRecollectionRecords(*records)) << "kill " << kill;
        }
        if (files.FileSize(slot)) ++killedWithASave;
    }
    // The kills fell while the engine was saving, not all before its first save.
    EXPECT_GT(killedWithASave, kKills / 2);
}

}  // namespace
}  // namespace vellum
