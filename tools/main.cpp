// vellum-tool: the content tools (archives, scripts, pictures, sounds, games).
#include <cstdio>
#include <string>
#include <vector>

#include "tool_commands.h"

namespace {

// Printed when there are no arguments, on --help, and after an unknown command.
const char kUsage[] =
    "usage: vellum-tool COMMAND ...\n"
    "  archive list ARCHIVE\n"
    "  archive unpack ARCHIVE DIR\n"
    "  archive pack [--layout script|sized] [--name-width W] ARCHIVE FILE...\n"
    "  script decode MEMBER OUT.txt\n"
    "  script encode IN.txt MEMBER\n"
    "  picture decode MEMBER OUT.png\n"
    "  picture encode IN.png MEMBER\n"
    "  picture export GAME_DIR NAME OUT.png\n"
    "  sound decode MEMBER OUT.wav [--coding delta|block]\n"
    "  sound encode IN.wav MEMBER [--coding delta|block]\n"
    "  build-game SRC_DIR OUT_DIR\n"
    "  demo-assets PARAMS OUT_SRC_DIR\n";

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // With no arguments the usage goes to stderr with exit status 2; --help asks for it, so it
    // goes to stdout with status 0.
    if (args.empty() || args[0] == "--help") {
        std::fputs(kUsage, args.empty() ? stderr : stdout);
        return args.empty() ? 2 : 0;
    }
    const std::string& command = args[0];
    // Each command runner gets only the arguments after the command word.
    std::vector<std::string> rest(args.begin() + 1, args.end());
    if (command == "archive") return vellum::tool::RunArchiveCommand(rest);
    if (command == "script") return vellum::tool::RunScriptCommand(rest);
    if (command == "picture") return vellum::tool::RunPictureCommand(rest);
    if (command == "sound") return vellum::tool::RunSoundCommand(rest);
    if (command == "build-game") return vellum::tool::RunBuildGame(rest);
    if (command == "demo-assets") return vellum::tool::RunDemoAssets(rest);
    // An unknown command prints its name and then the usage, and exits 2 like the no-argument
    // case.
    std::fprintf(stderr, "vellum-tool: unknown command '%s'\n%s", command.c_str(), kUsage);
    return 2;
}
