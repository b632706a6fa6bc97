// vellum-tool: the content tools (archives, scripts, pictures, sounds, games).
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tool_commands.h"

namespace {

void PrintUsage(std::FILE* out) {
    std::fputs(
        "usage: vellum-tool COMMAND ARGUMENTS...\n"
        "  vellum-tool COMMAND --help shows the usage of one command\n\n",
        out);
    for (const vellum::tool::ToolCommand& command : vellum::tool::ToolCommands())
        vellum::tool::PrintForms(out, command);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace vellum::tool;
    // argv[0] is dropped, so args[0] is the command name.
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        // With no arguments the general usage goes to stderr with exit code 2, while asking for
        // help prints it to stdout with 0.
        PrintUsage(stderr);
        return 2;
    }
    if (args[0] == "--help" || args[0] == "-h") {
        PrintUsage(stdout);
        return 0;
    }
    const ToolCommand* command = FindToolCommand(args[0]);
    if (!command) {
        std::fprintf(stderr, "vellum-tool: unknown command '%s'\n", args[0].c_str());
        PrintUsage(stderr);
        return 2;
    }
    std::vector<std::string> rest(args.begin() + 1, args.end());
    // Help wins wherever it stands, so "archive pack --help" answers too.
    if (std::find(rest.begin(), rest.end(), "--help") != rest.end()) {
        PrintCommandUsage(stdout, *command);
        return 0;
    }
    // The command gets the arguments after its name, and its return value becomes the process exit
    // code.
    return command->run(rest);
}
