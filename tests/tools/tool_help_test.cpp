// vellum-tool's usage: one form for every command, on --help and on wrong arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_platform.h"

namespace vellum {
namespace {

using test::RunCommand;

// Every command with one call whose arguments are wrong.
const struct {
    // The command name as typed right after the binary.
    const char* command;
    // Arguments that must make the command fail with exit code 2. For demo-assets, giving no
    // arguments at all is the wrong call.
    std::vector<std::string> wrongArguments;
} kCommands[] = {
    {"archive", {"list"}},
    {"script", {"decode", "only-one"}},
    {"picture", {"export", "game"}},
    {"sound", {"encode", "only-one"}},
    {"build-game", {"only-one"}},
    {"demo-assets", {}},
    {"icon", {"64"}},
};

// Every usage form starts on its own line, indented by two spaces. The trailing space stops one
// command's name from matching the start of a longer name.
std::string UsageLineOf(const std::string& command) {
    return "\n  vellum-tool " + command + " ";
}

TEST(ToolHelp, HelpListsEveryCommandAndExitsZero) {
    const auto result = RunCommand({VELLUM_TOOL_BIN, "--help"});
    EXPECT_EQ(result.exitCode, 0);
    for (const auto& c : kCommands)
        EXPECT_NE(result.output.find(UsageLineOf(c.command)), std::string::npos) << c.command;
}

TEST(ToolHelp, NoArgumentsPrintsTheUsageAndExitsTwo) {
    const auto result = RunCommand({VELLUM_TOOL_BIN});
    EXPECT_EQ(result.exitCode, 2);
    // With no arguments the full usage is printed, checked here through the archive form.
    EXPECT_NE(result.output.find(UsageLineOf("archive")), std::string::npos) << result.output;
}

// A command's help shows its own usage in the top-level form and nothing of the others.
TEST(ToolHelp, CommandHelpShowsOnlyThatCommandInTheSameForm) {
    const auto all = RunCommand({VELLUM_TOOL_BIN, "--help"}).output;
    for (const auto& c : kCommands) {
        for (const std::vector<std::string>& where :
             {std::vector<std::string>{"--help"}, std::vector<std::string>{"x", "--help"}}) {
            std::vector<std::string> argv{VELLUM_TOOL_BIN, c.command};
            argv.insert(argv.end(), where.begin(), where.end());
            const auto result = RunCommand(argv);
            EXPECT_EQ(result.exitCode, 0) << c.command;
            const std::string prefix = "usage:\n";
            ASSERT_EQ(result.output.compare(0, prefix.size(), prefix), 0) << result.output;
            // Keeping the newline from "usage:\n" makes the forms begin with "\n  vellum-tool ",
            // just as they do in the full help. The whole block can then be searched for verbatim.
            const std::string forms = result.output.substr(prefix.size() - 1);
            EXPECT_NE(all.find(forms), std::string::npos) << c.command << " help differs:\n" << forms;
            for (const auto& other : kCommands) {
                if (std::string(other.command) == c.command) continue;
                EXPECT_EQ(forms.find(UsageLineOf(other.command)), std::string::npos)
                    << c.command << " shows " << other.command;
            }
        }
    }
}

// Wrong arguments still take one line: the reason, then every form the
// command's help shows.
TEST(ToolHelp, WrongArgumentsGiveAReasonAndTheCommandsFormsInOneLine) {
    for (const auto& c : kCommands) {
        std::vector<std::string> argv{VELLUM_TOOL_BIN, c.command};
        argv.insert(argv.end(), c.wrongArguments.begin(), c.wrongArguments.end());
        const auto result = RunCommand(argv);
        EXPECT_EQ(result.exitCode, 2) << c.command;
        EXPECT_EQ(result.output.rfind("vellum-tool: ", 0), 0u) << result.output;
        // The only newline allowed is the final character, so the output is a single line.
        EXPECT_EQ(result.output.find('\n'), result.output.size() - 1) << result.output;
        const auto usage = result.output.find(" (usage: ");
        ASSERT_NE(usage, std::string::npos) << result.output;
        const auto help = RunCommand({VELLUM_TOOL_BIN, c.command, "--help"}).output;
        const std::string formStart = "\n  vellum-tool ";
        int forms = 0;
        // Each search starts one past the previous match, so every form in the command's help is
        // visited once.
        for (auto at = help.find(formStart); at != std::string::npos; at = help.find(formStart, at + 1)) {
            const auto end = help.find('\n', at + 1);
            // Adding 3 skips the newline and the two-space indent. The form then runs from
            // "vellum-tool" to the end of its line and must appear after " (usage: ".
            const std::string form = help.substr(at + 3, end - at - 3);
            EXPECT_NE(result.output.find(form, usage), std::string::npos)
                << form << " missing in " << result.output;
            ++forms;
        }
        // At least one form must be found; an empty help would otherwise pass the loop with no
        // checks.
        EXPECT_GT(forms, 0) << help;
    }
}

TEST(ToolHelp, UnknownCommandExitsTwoWithTheFullUsage) {
    const auto result = RunCommand({VELLUM_TOOL_BIN, "frobnicate"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.output.find("unknown command 'frobnicate'"), std::string::npos);
    // icon is the last command in kCommands, and its form showing up confirms the full usage was
    // printed.
    EXPECT_NE(result.output.find(UsageLineOf("icon")), std::string::npos) << result.output;
}

}  // namespace
}  // namespace vellum
