// Runs the real vellum binary headless and checks what it leaves behind.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/posix/file_instance_lock.h"
#include "support/game_builder.h"
#include "support/test_platform.h"

namespace vellum {
namespace {

using test::RunCommand;

// Fixture for runs of the real binary on one shared test game: SetUp writes the game before each
// test and vellum() starts the binary on it, so each test gets its own game folder and output
// folder.
class HeadlessRun : public ::testing::Test {
  protected:
    void SetUp() override {
        // The main script holds two pages, each ended by a backslash line break; the tests below
        // expect the run to stop on the first page and a click to bring up the second.
        test::WriteTestGame(game.path(), {{"main", "はじめまして。\\\n次のページ。\\\n"}});
    }

    // Config and save folders point into out, so nothing a run writes leaves this test's temporary
    // folder; the extra arguments go before the game path, which stays last on the command line.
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
    // 50 idle passes in 1000 ms means one pass per 20 ms of run time, the rate the other tick
    // counts in this file also follow: 400 ms gives 20 and 300 ms gives 15.
    EXPECT_NE(dump.find("\"idle_ticks\": 50"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"title\": \"テストゲーム\""), std::string::npos) << dump;
    // A PNG file's signature spells PNG in bytes 1 to 3, so this checks that a PNG was written
    // without decoding the picture.
    EXPECT_EQ(test::ReadText(out.File("s.png")).substr(1, 3), "PNG");
}

// A run whose time is up ends as a closed window does: the global values
// the story set are kept in the settings.
TEST(HeadlessRunEnd, RunningOutOfTimeKeepsWhatTheStorySet) {
    // Built by hand rather than with the fixture, because its main script must first set global 1
    // to 7 with the !G1=7 line.
    test::TempDir game, out;
    test::WriteTestGame(game.path(), {{"main", "!G1=7\nはじめまして。\\\n"}});
    const auto result = RunCommand({VELLUM_BIN, "--headless", "--config-dir", out.File("config"),
                                    "--save-dir", out.File("save"), "--run-for", "500", game.path()});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    ASSERT_TRUE(std::filesystem::is_directory(out.File("config"))) << "no settings were written";
    std::string settings;
    // The test does not fix the settings file's name, so every regular file under the config
    // folder is read and searched as one text.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(out.File("config")))
        if (entry.is_regular_file()) settings += test::ReadText(entry.path().string());
    EXPECT_NE(settings.find("GV01=7"), std::string::npos) << settings;
}

TEST_F(HeadlessRun, PlaysMainAndWaitsForAClick) {
    auto result = vellum({"--run-for", "1000", "--dump-state", out.File("d.json")});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const std::string dump = test::ReadText(out.File("d.json"));
    // The run is still parked on the first page of main, and that page's text is in the dump.
    EXPECT_NE(dump.find("\"script\": \"main\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"wait_kind\": 1"), std::string::npos) << dump;
    EXPECT_NE(dump.find("はじめまして。"), std::string::npos) << dump;
}

TEST_F(HeadlessRun, ClicksTurnThePages) {
    // Each input line is a time in ms, a command and its arguments: the click at 1000 ms turns the
    // page, and the dump at 1500 ms records the result while the 2000 ms run is still going.
    test::WriteText(out.File("in.txt"), "1000 click 400 300\n1500 dump " + out.File("page2.json") + "\n");
    auto result = vellum({"--input", out.File("in.txt"), "--run-for", "2000"});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const std::string dump = test::ReadText(out.File("page2.json"));
    const auto pageStart = dump.find("\"text_page\"");
    // The current page is cut out as the part of the dump between the text_page and backlog keys,
    // which relies on text_page coming first; the checks can then tell the page apart from the
    // backlog after it.
    const std::string page = dump.substr(pageStart, dump.find("\"backlog\"") - pageStart);
    EXPECT_NE(page.find("次のページ。"), std::string::npos) << dump;
    EXPECT_EQ(page.find("はじめまして。"), std::string::npos) << dump;
    // The first page's line went to the backlog.
    EXPECT_NE(dump.find("はじめまして。", dump.find("\"backlog\"")), std::string::npos) << dump;
}

TEST_F(HeadlessRun, ScriptedCloseWithOkEndsTheRunEarly) {
    // Both lines fire at 200 ms, close first: the close asks for confirmation and the answer
    // accepts it, so the run ends early instead of running on toward 100000 ms.
    test::WriteText(out.File("in.txt"), "200 close\n200 answer ok\n");
    auto result =
        vellum({"--input", out.File("in.txt"), "--run-for", "100000", "--dump-state", out.File("d.json")});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(test::ReadText(out.File("d.json")).find("\"idle_ticks\": 1"), std::string::npos);
}

TEST_F(HeadlessRun, ScriptedDumpMidRun) {
    // At the 20 ms rate, a dump at 400 ms should show 20 idle passes, which proves it was taken at
    // its scripted time and not at the end of the 1000 ms run.
    test::WriteText(out.File("in.txt"), "400 dump " + out.File("mid.json") + "\n");
    auto result = vellum({"--input", out.File("in.txt"), "--run-for", "1000"});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(test::ReadText(out.File("mid.json")).find("\"idle_ticks\": 20"), std::string::npos);
}

TEST_F(HeadlessRun, ReadsTheInputScriptFromAnyStream) {
    // /dev/null is an input script with no lines at all, and the run must still succeed.
    auto result = vellum({"--input", "/dev/null", "--run-for", "100"});
    EXPECT_EQ(result.exitCode, 0) << result.output;

    // A named pipe, as a process substitution hands over.
    const std::string fifo = out.File("in.fifo");
    // The named pipe can be read and written only by this user.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a pipe for writing blocks until some reader opens it, so the write runs on its own
    // thread while vellum runs on this one.
    std::thread writer([&] {
        // The reader goes away at once when it refuses the pipe: the write
        // then fails instead of ending this test process.
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
        // A single dump at 300 ms, which at 20 ms per idle pass should report 15 ticks.
        test::WriteText(fifo, "300 dump " + out.File("mid.json") + "\n");
    });
    result = vellum({"--input", fifo, "--run-for", "500"});
    // Should vellum never have opened the pipe, the writer is let go.
    const int release = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    writer.join();
    if (release >= 0) ::close(release);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(test::ReadText(out.File("mid.json")).find("\"idle_ticks\": 15"), std::string::npos);
}

// A logout, kill or Ctrl+C ends even a long run at once, writing what a
// normal end writes.
class TerminationSignal : public HeadlessRun, public ::testing::WithParamInterface<int> {};

// The run is set to last 1000000000 ms so that only the signal can end it within the test. The
// dump at 100 ms shows the child is running past start-up before the signal is sent.
TEST_P(TerminationSignal, EndsTheRunAtOnceInTheOrderlyWay) {
    test::WriteText(out.File("in.txt"), "100 dump " + out.File("running.json") + "\n");
    test::ChildProcess child({VELLUM_BIN, "--headless", "--config-dir", out.File("config"), "--save-dir",
                              out.File("save"), "--input", out.File("in.txt"), "--run-for", "1000000000",
                              "--dump-state", out.File("end.json"), game.path()},
                             test::EnvironmentWithout({}));
    ASSERT_TRUE(child.Started());
    // Polls every 10 ms, up to 1000 times (about 10 s), for the mid-run dump to appear.
    for (int i = 0; i < 1000 && !std::filesystem::exists(out.File("running.json")); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(std::filesystem::exists(out.File("running.json")));
    child.Signal(GetParam());
    // Waits up to 10000 ms. An orderly end means exit code 0 and the end-of-run dump written while
    // the script is still main.
    const auto result = child.Wait(10000);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(test::ReadText(out.File("end.json")).find("\"script\": \"main\""), std::string::npos);
}

// Runs the test once for SIGTERM and once for SIGINT; the lambda names the two instances term and
// int.
INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignal, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) {
                             return std::string(info.param == SIGTERM ? "term" : "int");
                         });

TEST(NoDisplay, SaysSoSuggestsHeadlessAndExitsWithFour) {
    test::TempDir game;
    test::TempDir runtime;
    test::WriteTestGame(game.path(), {{"main", "text\\\n"}});
    // All three variables are dropped, then XDG_RUNTIME_DIR is put back as a new empty folder, so
    // of the three only the display is missing.
    auto environment = test::EnvironmentWithout({"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"});
    environment.push_back("XDG_RUNTIME_DIR=" + runtime.path());
    test::ChildProcess child({VELLUM_BIN, "--config-dir", game.File("cfg"), "--run-for", "3000", game.path()},
                             environment);
    const auto result = child.Wait(20000);
    // Exit code 4 is the no-window case, and its message must point at --headless; --help lists
    // the same code.
    EXPECT_EQ(result.exitCode, 4) << result.output;
    EXPECT_NE(result.output.find("no window can be opened"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("--headless"), std::string::npos) << result.output;
}

// A fresh build: the engine alone, with no demo game built beside it.
TEST(DemoGameMissing, NotBuiltYetSaysHowToBuildIt) {
    test::TempDir bin;
    // The binary is copied alone into an empty folder and started with no game path, so no demo
    // game sits beside it. Owner execute is added so the copy can run whatever mode it got.
    std::filesystem::copy_file(VELLUM_BIN, bin.File("vellum"));
    std::filesystem::permissions(bin.File("vellum"), std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    auto result = RunCommand({bin.File("vellum"), "--headless", "--run-for", "100"});
    // Exit code 3, the same code as for unreadable game data, with a hint that names the make demo
    // build step.
    EXPECT_EQ(result.exitCode, 3) << result.output;
    EXPECT_NE(result.output.find("demo game is not built yet"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("make demo"), std::string::npos) << result.output;
}

TEST(GameData, MissingArchivesStopWithExitCodeThree) {
    // Two rounds, one per archive: when keep is empty, vx_data.vlm is removed; otherwise
    // vx_gra.vlm is removed and vx_data.vlm stays.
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
    // An unknown option and a non-numeric --run-for both fail while the arguments are parsed, with
    // exit code 2.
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
    const std::string help = RunCommand({VELLUM_BIN, "--help"}).output;
    EXPECT_NE(help.find("--dump-state"), std::string::npos);
    // The help text lists the exit codes with their meanings, here code 4.
    EXPECT_NE(help.find("4 no window can be opened"), std::string::npos) << help;
    EXPECT_NE(RunCommand({VELLUM_BIN, "--version"}).output.find("vellum "), std::string::npos);
}

TEST(SingleInstance, SecondCopyExitsWithOneAndShowsNothing) {
    test::TempDir runtime;
    ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    FileInstanceLock first;
    // This process holds the VELLUMENGINE lock under the fresh runtime folder set just above, so
    // the binary started next finds another copy already running.
    ASSERT_EQ(first.TryAcquire("VELLUMENGINE"), LockOutcome::Acquired);
    // Not headless: the lock is taken before any window is opened.
    auto result = RunCommand({VELLUM_BIN, "--run-for", "10"});
    // Exit code 1 with no output at all: the second copy gives up silently.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.output.empty()) << result.output;
    first.Release();
}

}  // namespace
}  // namespace vellum
