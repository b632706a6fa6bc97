// Runs the real vellum binary headless and checks what it leaves behind.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/posix/file_instance_lock.h"
#include "support/game_builder.h"
#include "support/test_platform.h"

namespace vellum {
namespace {

using test::RunCommand;

class HeadlessRun : public ::testing::Test {
  protected:
    void SetUp() override {
        test::WriteTestGame(game.path(), {{"main", "はじめまして。\\\n次のページ。\\\n"}});
    }

    test::CommandResult vellum(std::vector<std::string> args) {
        std::vector<std::string> argv = {VELLUM_BIN,         "--headless", "--config-dir",
                                         out.File("config"), "--save-dir", out.File("save")};
        argv.insert(argv.end(), args.begin(), args.end());
        argv.push_back(game.path());
        return RunCommand(argv);
    }

    test::TempDir game;
    test::TempDir out;
};

TEST_F(HeadlessRun, RunsForTheGivenTimeAndWritesItsOutputs) {
    auto result =
        vellum({"--run-for", "1000", "--dump-state", out.File("d.json"), "--screenshot", out.File("s.png")});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    const std::string dump = test::ReadText(out.File("d.json"));
    EXPECT_NE(dump.find("\"run_mode\": 0"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"idle_ticks\": 50"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"title\": \"テストゲーム\""), std::string::npos) << dump;
    EXPECT_EQ(test::ReadText(out.File("s.png")).substr(1, 3), "PNG");
}

TEST_F(HeadlessRun, PlaysMainAndWaitsForAClick) {
    auto result = vellum({"--run-for", "1000", "--dump-state", out.File("d.json")});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const std::string dump = test::ReadText(out.File("d.json"));
    EXPECT_NE(dump.find("\"script\": \"main\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"wait_kind\": 1"), std::string::npos) << dump;
    EXPECT_NE(dump.find("はじめまして。"), std::string::npos) << dump;
}

TEST_F(HeadlessRun, ClicksTurnThePages) {
    test::WriteText(out.File("in.txt"), "1000 click 400 300\n1500 dump " + out.File("page2.json") + "\n");
    auto result = vellum({"--input", out.File("in.txt"), "--run-for", "2000"});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const std::string dump = test::ReadText(out.File("page2.json"));
    const auto pageStart = dump.find("\"text_page\"");
    const std::string page = dump.substr(pageStart, dump.find("\"backlog\"") - pageStart);
    EXPECT_NE(page.find("次のページ。"), std::string::npos) << dump;
    EXPECT_EQ(page.find("はじめまして。"), std::string::npos) << dump;
    // The first page's line went to the backlog.
    EXPECT_NE(dump.find("はじめまして。", dump.find("\"backlog\"")), std::string::npos) << dump;
}

TEST_F(HeadlessRun, ScriptedCloseWithOkEndsTheRunEarly) {
    test::WriteText(out.File("in.txt"), "200 close\n200 answer ok\n");
    auto result =
        vellum({"--input", out.File("in.txt"), "--run-for", "100000", "--dump-state", out.File("d.json")});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(test::ReadText(out.File("d.json")).find("\"idle_ticks\": 1"), std::string::npos);
}

TEST_F(HeadlessRun, ScriptedDumpMidRun) {
    test::WriteText(out.File("in.txt"), "400 dump " + out.File("mid.json") + "\n");
    auto result = vellum({"--input", out.File("in.txt"), "--run-for", "1000"});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(test::ReadText(out.File("mid.json")).find("\"idle_ticks\": 20"), std::string::npos);
}

TEST(GameData, MissingArchivesStopWithExitCodeThree) {
    for (const char* keep : {"", "vx_data.vlm"}) {
        test::TempDir game;
        test::WriteTestGame(game.path(), {{"main", "text\\\n"}});
        if (std::string(keep).empty())
            std::remove((game.path() + "/vx_data.vlm").c_str());
        else
            std::remove((game.path() + "/vx_gra.vlm").c_str());
        auto result = RunCommand({VELLUM_BIN, "--headless", "--config-dir", game.File("cfg"), "--run-for",
                                  "5000", "--dump-state", game.File("d.json"), game.path()});
        EXPECT_EQ(result.exitCode, 3) << result.output;
        // The window closes on the first idle pass, without the close prompt.
        EXPECT_NE(test::ReadText(game.File("d.json")).find("\"idle_ticks\": 1,"), std::string::npos);
        EXPECT_NE(result.output.find("cannot read"), std::string::npos) << result.output;
    }
}

TEST(HeadlessRunArguments, BadArgumentsExitWithTwo) {
    for (auto args : std::vector<std::vector<std::string>>{{VELLUM_BIN, "--frobnicate"},
                                                           {VELLUM_BIN, "--run-for", "x"}}) {
        auto result = RunCommand(args);
        EXPECT_EQ(result.exitCode, 2) << result.output;
    }
    test::TempDir dir;
    test::WriteText(dir.File("in.txt"), "10 click 1\n");
    auto result = RunCommand({VELLUM_BIN, "--headless", "--input", dir.File("in.txt")});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.output.find("line 1"), std::string::npos) << result.output;
}

TEST(HeadlessRunArguments, HelpAndVersion) {
    EXPECT_NE(RunCommand({VELLUM_BIN, "--help"}).output.find("--dump-state"), std::string::npos);
    EXPECT_NE(RunCommand({VELLUM_BIN, "--version"}).output.find("vellum "), std::string::npos);
}

TEST(SingleInstance, SecondCopyExitsWithOneAndShowsNothing) {
    test::TempDir runtime;
    ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    FileInstanceLock first;
    ASSERT_TRUE(first.TryAcquire("VELLUMENGINE"));
    // Not headless: the lock is taken before any window is opened.
    auto result = RunCommand({VELLUM_BIN, "--run-for", "10"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.output.empty()) << result.output;
    first.Release();
}

}  // namespace
}  // namespace vellum
