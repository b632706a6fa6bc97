/*
 * Holds the usage text and turns the argument list into LaunchOptions. ParseCommandLine walks the
 * arguments once; an option that takes a value consumes the next argument through the `value`
 * lambda. At the first failure it sets `error` and returns nullopt, and all options gathered so
 * far are dropped. A repeated option overrides the earlier one. The first argument that is not an
 * option, or a bare "-", becomes the game folder.
 */
#include "core/command_line.h"

#include <charconv>

namespace vellum {

const char kUsageText[] =
    "usage: vellum [options] [GAME_DIR]\n"
    "Plays the visual novel in GAME_DIR (its archives), or the bundled demo game.\n"
    "\n"
    "  --window | --fullscreen     override the stored screen mode for this run\n"
    "  --scale N                   initial window scale (1, 2, ...)\n"
    "  --headless                  no window, no sound device, virtual clock\n"
    "  --input FILE                scripted input events\n"
    "  --run-for MS                stop after MS milliseconds (virtual in headless mode)\n"
    "  --screenshot FILE           at exit, write the window picture as PNG\n"
    "  --dump-state FILE           at exit, write the engine state as JSON\n"
    "  --config-dir DIR            settings folder (default under $XDG_CONFIG_HOME)\n"
    "  --save-dir DIR              saves folder (default: the game folder when writable,\n"
    "                              else under $XDG_DATA_HOME/vellum)\n"
    "  --log LEVEL                 error | warn | info | debug (default warn), to stderr\n"
    "  --version, --help\n"
    "\n"
    "Exit codes: 0 normal end (also --run-for expiring, SIGTERM, SIGINT), 1 another instance\n"
    "runs, 2 bad arguments, 3 the game data cannot be read, 4 no window can be opened.\n";

namespace {

template <typename T>
bool ParseUnsigned(const std::string& text, T& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be consumed and must not be empty: "12x" stops at 'x' and fails, and an
    // out-of-range value gives a non-zero error code and fails.
    return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
}

std::optional<LogLevel> ParseLogLevel(const std::string& name) {
    // Only these exact lowercase names are accepted.
    if (name == "error") return LogLevel::Error;
    if (name == "warn") return LogLevel::Warn;
    if (name == "info") return LogLevel::Info;
    if (name == "debug") return LogLevel::Debug;
    return std::nullopt;
}

}  // namespace

std::optional<LaunchOptions> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
    LaunchOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The lambda moves `i` past the value so the loop does not read it again as an argument;
        // an option at the end of the list sets "<option> needs a value".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h") {
            options.showHelp = true;
        } else if (arg == "--version") {
            options.showVersion = true;
        } else if (arg == "--window") {
            options.screenMode = ScreenModeOverride::Window;
        } else if (arg == "--fullscreen") {
            options.screenMode = ScreenModeOverride::FullScreen;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--scale") {
            if (!value(text)) return std::nullopt;
            // Scale is an int, so from_chars also accepts a sign: "-2" parses, but the range check
            // rejects it, as it does "9".
            if (!ParseUnsigned(text, options.scale) || options.scale < 1 || options.scale > 8) {
                error = "--scale takes a whole number from 1 to 8";
                return std::nullopt;
            }
        } else if (arg == "--run-for") {
            // The milliseconds are parsed into a local first, so runForMs is set only after a full
            // parse; 0 is accepted.
            std::uint64_t ms = 0;
            if (!value(text)) return std::nullopt;
            if (!ParseUnsigned(text, ms)) {
                error = "--run-for takes milliseconds";
                return std::nullopt;
            }
            options.runForMs = ms;
        } else if (arg == "--log") {
            if (!value(text)) return std::nullopt;
            auto level = ParseLogLevel(text);
            if (!level) {
                error = "--log takes error, warn, info or debug";
                return std::nullopt;
            }
            options.logLevel = *level;
        } else if (arg == "--input") {
            if (!value(options.inputScript)) return std::nullopt;
        } else if (arg == "--screenshot") {
            if (!value(options.screenshotPath)) return std::nullopt;
        } else if (arg == "--dump-state") {
            if (!value(options.dumpStatePath)) return std::nullopt;
        } else if (arg == "--config-dir") {
            if (!value(options.configDirectory)) return std::nullopt;
        } else if (arg == "--save-dir") {
            if (!value(options.saveDirectory)) return std::nullopt;
        } else if (arg.size() > 1 && arg[0] == '-') {
            error = "unknown option " + arg;
            return std::nullopt;
        } else if (options.gameDirectory.empty()) {
            options.gameDirectory = arg;
        } else {
            // A second non-option argument is an error rather than replacing the first.
            error = "only one game folder may be given";
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace vellum
