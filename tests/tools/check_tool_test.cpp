// Runs the built vellum-tool's check command.
#include <gtest/gtest.h>

#include "e2e/demo_game_support.h"
#include "support/game_builder.h"
#include "support/test_platform.h"

namespace vellum {
namespace {

using test::RunCommand;

// Findings come in line order, one line each in the form "SCRIPT:line: severity: reason", and any
// error makes the exit code 1.
TEST(CheckTool, ReportsAnErrorWithExitCodeOne) {
    test::TempDir dir;
    test::WriteTestGame(dir.path(), {{"main", "@go nowhere\n@se SE_NONE\n"}});
    const auto result = RunCommand({VELLUM_TOOL_BIN, "check", dir.path()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output,
              "MAIN:1: error: the script MAIN has no label nowhere\n"
              "MAIN:2: warning: no archive holds the sound SE_NONE\n");
}

// With --json, the findings are printed as one JSON array on one line; warnings alone still exit
// with 0.
TEST(CheckTool, WarningsAloneExitWithZeroAndJsonHoldsThem) {
    test::TempDir dir;
    test::WriteTestGame(dir.path(), {{"main", "@se SE_NONE\n"}});
    const auto result = RunCommand({VELLUM_TOOL_BIN, "check", dir.path(), "--json"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(
        result.output,
        "[{\"script\": \"MAIN\", \"line\": 1, \"severity\": \"warning\", \"reason\": \"no archive holds "
        "the sound SE_NONE\"}]\n");
}

TEST(CheckTool, RefusesBadArgumentsAndFoldersThatAreNoGame) {
    test::TempDir dir;
    struct Case {
        std::vector<std::string> args;
        int exitCode;
    };
    // No folder, an unknown flag or two folders are usage errors (2); an empty folder or a missing
    // path is not a game (1).
    const Case cases[] = {
        {{}, 2},           {{dir.path(), "--fast"}, 2}, {{dir.path(), dir.path()}, 2},
        {{dir.path()}, 1}, {{dir.File("missing")}, 1},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv = {VELLUM_TOOL_BIN, "check"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const auto result = RunCommand(argv);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
        // Each refusal is reported in exactly one line.
        EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1) << result.output;
    }
}

using CheckDemo = DemoGame;

// The demo may produce warnings; only an ": error: " line fails this test.
TEST_F(CheckDemo, TheDemoHasNoError) {
    const auto result = RunCommand({VELLUM_TOOL_BIN, "check", game()});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output.find(": error: "), std::string::npos) << result.output;
}

}  // namespace
}  // namespace vellum
