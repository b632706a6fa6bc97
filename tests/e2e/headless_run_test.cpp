// Runs the real vellum binary headless and checks what it leaves behind.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/posix/file_instance_lock.h"
#include "support/test_platform.h"

namespace vellum {
namespace {

using test::runCommand;

TEST(HeadlessRun, RunsForTheGivenTimeAndWritesItsOutputs) {
    test::TempDir dir;
    auto result = runCommand({VELLUM_BIN, "--headless", "--run-for", "1000", "--dump-state", dir.file("d.json"),
                              "--screenshot", dir.file("s.png"), dir.path()});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    const std::string dump = test::readText(dir.file("d.json"));
    EXPECT_NE(dump.find("\"run_mode\": 0"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"idle_ticks\": 50"), std::string::npos) << dump;
    EXPECT_EQ(test::readText(dir.file("s.png")).substr(1, 3), "PNG");
}

TEST(HeadlessRun, ScriptedCloseWithOkEndsTheRunEarly) {
    test::TempDir dir;
    test::writeText(dir.file("in.txt"), "200 close\n200 answer ok\n");
    auto result = runCommand({VELLUM_BIN, "--headless", "--input", dir.file("in.txt"), "--run-for", "100000",
                              "--dump-state", dir.file("d.json"), dir.path()});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(test::readText(dir.file("d.json")).find("\"idle_ticks\": 1"), std::string::npos);
}

TEST(HeadlessRun, ScriptedDumpMidRun) {
    test::TempDir dir;
    test::writeText(dir.file("in.txt"), "400 dump " + dir.file("mid.json") + "\n");
    auto result =
        runCommand({VELLUM_BIN, "--headless", "--input", dir.file("in.txt"), "--run-for", "1000", dir.path()});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(test::readText(dir.file("mid.json")).find("\"idle_ticks\": 20"), std::string::npos);
}

TEST(HeadlessRun, BadArgumentsExitWithTwo) {
    for (auto args : std::vector<std::vector<std::string>>{{VELLUM_BIN, "--frobnicate"},
                                                           {VELLUM_BIN, "--run-for", "x"}}) {
        auto result = runCommand(args);
        EXPECT_EQ(result.exitCode, 2) << result.output;
    }
    test::TempDir dir;
    test::writeText(dir.file("in.txt"), "10 click 1\n");
    auto result = runCommand({VELLUM_BIN, "--headless", "--input", dir.file("in.txt")});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.output.find("line 1"), std::string::npos) << result.output;
}

TEST(HeadlessRun, HelpAndVersion) {
    EXPECT_NE(runCommand({VELLUM_BIN, "--help"}).output.find("--dump-state"), std::string::npos);
    EXPECT_NE(runCommand({VELLUM_BIN, "--version"}).output.find("vellum "), std::string::npos);
}

TEST(SingleInstance, SecondCopyExitsWithOneAndShowsNothing) {
    test::TempDir runtime;
    ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    FileInstanceLock first;
    ASSERT_TRUE(first.tryAcquire("VELLUMENGINE"));
    // Not headless: the lock is taken before any window is opened.
    auto result = runCommand({VELLUM_BIN, "--run-for", "10"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.output.empty()) << result.output;
    first.release();
}

}  // namespace
}  // namespace vellum
