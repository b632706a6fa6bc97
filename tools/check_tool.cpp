// vellum-tool check
#include <cstdio>
#include <string>
#include <vector>

#include "check/game_check.h"
#include "platform/posix/iconv_text_codec.h"
#include "platform/posix/posix_file_system.h"
#include "tool_commands.h"

namespace vellum::tool {

// Arguments may come in any order: --json anywhere switches the output, any other word starting
// with '-' is rejected, and one further word names the game folder. A second such word is an
// error, while an empty argument leaves the folder unset.
int RunCheckCommand(const std::vector<std::string>& args) {
    std::string gameDir;
    bool json = false;
    for (const std::string& arg : args) {
        if (arg == "--json") {
            json = true;
        } else if (!arg.empty() && arg[0] == '-') {
            return UsageError("check", "unknown option '" + arg + "'");
        } else if (gameDir.empty()) {
            gameDir = arg;
        } else {
            return UsageError("check", "check takes one game folder");
        }
    }
    if (gameDir.empty()) return UsageError("check", "check needs a game folder");
    PosixFileSystem files;
    IconvTextCodec codec;
    // CheckGame gives no value at all when the folder has no readable vx_data.vlm, and that case
    // is reported apart from the findings.
    const auto findings = CheckGame(files, codec, gameDir);
    if (!findings) return Fail(gameDir + ": no readable vx_data.vlm (not a game folder?)");
    if (json) {
        std::printf("%s\n", FindingsJson(*findings).c_str());
    } else {
        for (const Finding& finding : *findings) std::printf("%s\n", FormatFinding(finding).c_str());
    }
    // The exit status is 1 only when HasError finds an error among the findings, so findings
    // without one still exit 0.
    return HasError(*findings) ? 1 : 0;
}

}  // namespace vellum::tool
