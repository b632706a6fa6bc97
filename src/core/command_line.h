#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/log.h"

namespace vellum {

enum class ScreenModeOverride { None, Window, FullScreen };

// What the player or a test asked for on the command line.
struct LaunchOptions {
    std::string gameDirectory;  // empty: the bundled demo game
    ScreenModeOverride screenMode = ScreenModeOverride::None;
    int scale = 1;
    bool headless = false;
    std::string inputScript;
    std::optional<std::uint64_t> runForMs;
    std::string screenshotPath;
    std::string dumpStatePath;
    std::string configDirectory;
    std::string saveDirectory;
    // Not an option: where saves go when the game folder is read-only
    // ($XDG_DATA_HOME/vellum), found by the program entry; empty without a
    // home folder.
    std::string userDataDirectory;
    LogLevel logLevel = LogLevel::Warn;
    bool showHelp = false;
    bool showVersion = false;
};

// Parses the arguments after the program name. On a bad argument returns
// nothing and sets `error`.
std::optional<LaunchOptions> ParseCommandLine(const std::vector<std::string>& args, std::string& error);

extern const char kUsageText[];

}  // namespace vellum
