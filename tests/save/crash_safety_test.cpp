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
// longer than any kill waits; every other save, a click turns the page, the
// story counts G0 up and the save writes the settings file too.
std::string SaveLoopInput() {
    std::string input;
    for (int ms = 500; ms < 2'000'000; ms += 900) {
        input += std::to_string(ms) + " key q\n";
        if (ms % 1800 == 500) input += std::to_string(ms + 880) + " click 400 300\n";
    }
    return input;
}

constexpr const char* kLoopingStory = "!S000=0\n!S028=1\n:top\n!G0=G0+1\n一ページ目。\n\\\n@go top\n";

// Empty when every settings file is whole: what the engine writes starts with
// its header line and ends with a line's end.
std::string CheckSettings(PosixFileSystem& files, const std::string& folder) {
    for (const std::string& name : files.ListDirectory(folder)) {
        // A write cut short leaves its temporary file beside the whole one.
        if (name.find(".tmp") != std::string::npos) continue;
        const auto bytes = files.ReadFile(folder + "/" + name);
        if (!bytes) return folder + "/" + name + ": unreadable";
        const std::string text(bytes->begin(), bytes->end());
        if (!text.starts_with("; Vellum settings") || !text.ends_with("\n") ||
            text.find("GV00=") == std::string::npos)
            return folder + "/" + name + ": torn:\n" + text;
    }
    return "";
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

// How long the engine takes from its start to its first save here: the
// kills fall after it, so that they land among the saves, however slowly
// this machine starts the engine today.
int MillisecondsToFirstSave(const std::vector<std::string>& argv, PosixFileSystem& files,
                            const std::string& slot) {
    test::ChildProcess engine(argv, test::EnvironmentWithout({}));
    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&] {
        return int(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                .count());
    };
    while (!files.FileSize(slot) && elapsed() < 30'000)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const int took = elapsed();
    engine.Signal(SIGKILL);
    engine.Wait(10'000);
    return took;
}

TEST(CrashSafety, EverySaveOnDiskLoadsAfterAKillAtAnyMoment) {
    // What a kill leaves on disk does not depend on the sanitizers, and an
    // engine built with them starts too slowly for a hundred kills in time:
    // the release run of the suite kills it.
    if (VELLUM_SANITIZED) GTEST_SKIP() << "killed in the release build's run";
    test::TempDir game, saves, config;
    test::WriteTestGame(game.path(), {{"main", kLoopingStory}});
    test::WriteText(saves.File("input.txt"), SaveLoopInput());
    const std::vector<std::string> argv = {
        VELLUM_BIN,   "--headless", "--input",      saves.File("input.txt"),
        "--save-dir", saves.path(), "--config-dir", config.path(),
        "--run-for",  "2000000",    game.path()};
    PosixFileSystem files;
    const std::string slot = saves.File("save/save99.dat");
    const int firstSaveMs = MillisecondsToFirstSave(argv, files, slot);
    ASSERT_TRUE(files.FileSize(slot)) << "the engine never saved";
    std::mt19937 random(20261214);
    std::uniform_int_distribution<int> killAfterMs(firstSaveMs, firstSaveMs + 400);
    for (int kill = 0; kill < kKills; ++kill) {
        test::ChildProcess engine(argv, test::EnvironmentWithout({}));
        ASSERT_TRUE(engine.Started());
        const int afterMs = killAfterMs(random);
        std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
        engine.Signal(SIGKILL);
        engine.Wait(10'000);
        ASSERT_EQ(CheckSlot(files, slot), "") << "kill " << kill << " after " << afterMs << " ms";
        ASSERT_EQ(CheckSystemData(files, saves.File("save0.dat")), "") << "kill " << kill;
        const auto records = files.ReadFile(saves.File("kaiso.dat"));
        if (records) {
            ASSERT_TRUE(DecodeRecollectionRecords(*records)) << "kill " << kill;
        }
        ASSERT_EQ(CheckSettings(files, config.path()), "") << "kill " << kill;
    }
    EXPECT_FALSE(files.ListDirectory(config.path()).empty()) << "the story never wrote its settings";
}

}  // namespace
}  // namespace vellum
