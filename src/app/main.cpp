// vellum: plays the game in a folder, or the bundled demo game.
#include <climits>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/log.h"
#include "commands/register_commands.h"
#include "core/command_line.h"
#include "core/engine_state.h"
#include "core/main_window.h"
#include "core/state_dump.h"
#include "platform/display.h"
#include "platform/ffmpeg/ffmpeg_movie_player.h"
#include "platform/freetype/freetype_font_rasterizer.h"
#include "platform/headless/headless_audio_device.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/input_script.h"
#include "platform/headless/memory_settings_backend.h"
#include "platform/headless/virtual_clock.h"
#include "platform/ini/ini_settings_backend.h"
#include "platform/menu_host.h"
#include "platform/merged_event_source.h"
#include "platform/posix/config_directory.h"
#include "platform/posix/file_instance_lock.h"
#include "platform/posix/iconv_text_codec.h"
#include "platform/posix/posix_file_system.h"
#include "platform/posix/termination_signals.h"
#include "platform/posix/xdg_open_shell.h"
#include "platform/sdl/sdl_audio_device.h"
#include "platform/sdl/sdl_platform.h"

namespace vellum {
namespace {

constexpr int kExitOk = 0;
constexpr int kExitOtherInstance = 1;
constexpr int kExitBadArguments = 2;
constexpr int kExitGameDataMissing = 3;
constexpr int kExitNoWindow = 4;

void StderrSink(LogLevel level, std::string_view message) {
    static const char* const kNames[] = {"error", "warn", "info", "debug"};
    std::fprintf(stderr, "vellum: %s: %.*s\n", kNames[int(level)], int(message.size()), message.data());
}

// The bundled demo game: built beside the executable by `make demo`, or
// installed. Nothing when neither has been built.
std::optional<std::string> DefaultGameDirectory(FileSystem& files) {
    const std::string exeDir = ExecutableDirectory();
    for (const std::string& candidate : {exeDir + "/games/demo", exeDir + "/../share/vellum/demo"})
        if (files.FileSize(candidate + "/vx_data.vlm")) return candidate;
    return std::nullopt;
}

// The game folder of this run; false (after saying how to build it) when no
// folder was given and the demo game has not been built.
bool ChooseGameDirectory(LaunchOptions& options, FileSystem& files) {
    if (!options.gameDirectory.empty()) return true;
    auto demo = DefaultGameDirectory(files);
    if (!demo) {
        std::fprintf(stderr,
                     "vellum: the demo game is not built yet; `make demo` (or `make run`) builds it.\n"
                     "To play another game, give its folder: vellum GAME_DIR\n");
        return false;
    }
    options.gameDirectory = *demo;
    return true;
}

// The adapters of one run, owned here for the run's lifetime.
struct PlatformAdapters {
    SdlSession sdl;  // first in, last out: the SDL adapters below need it
    PosixFileSystem files;
    IconvTextCodec textCodec;
    // The same decoder with a window and without: headless, the engine's
    // virtual clock times its pictures, so a run repeats exactly.
    FfmpegMoviePlayer movies;
    std::unique_ptr<FontRasterizer> fonts = std::make_unique<FreeTypeFontRasterizer>();
    std::unique_ptr<Clock> clock;
    std::unique_ptr<EventSource> events;
    std::unique_ptr<Display> display;
    std::unique_ptr<MessageBoxHost> messageBox;
    std::unique_ptr<Shell> shell;
    std::unique_ptr<SettingsBackend> settings;
    std::unique_ptr<AudioDevice> audio;
    // The window's, when there is one; headless, nothing draws them.
    ServiceRef<MenuHost> menus = NullMenuHost::Instance();
    ServiceRef<DialogHost> dialogs = NullDialogHost::Instance();

    // Once a set-up has made every adapter.
    PlatformServices Services() {
        return PlatformServices{
            .clock = *clock,
            .events = *events,
            .display = *display,
            .messageBox = *messageBox,
            .files = files,
            .textCodec = textCodec,
            .settingsBackend = *settings,
            .shell = *shell,
            .audio = *audio,
            .fonts = *fonts,
            .dialogs = dialogs,
            .movies = movies,
            .menus = menus,
        };
    }
};

// The input script named by --input, if any; false (after saying why) when
// it cannot be read or has a bad line.
bool ReadInputScript(const LaunchOptions& options, FileSystem& files, InputScript& script) {
    if (options.inputScript.empty()) return true;
    auto bytes = files.ReadStream(options.inputScript);
    if (!bytes) {
        std::fprintf(stderr, "vellum: cannot read input script %s\n", options.inputScript.c_str());
        return false;
    }
    std::string error;
    auto parsed = ParseInputScript(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), error);
    if (!parsed) {
        std::fprintf(stderr, "vellum: %s: %s\n", options.inputScript.c_str(), error.c_str());
        return false;
    }
    script = std::move(*parsed);
    return true;
}

int SetUpHeadless(InputScript script, PlatformAdapters& adapters) {
    auto clock = std::make_unique<VirtualClock>();
    adapters.events = std::make_unique<ScriptedEventSource>(*clock, std::move(script.events));
    adapters.messageBox = std::make_unique<ScriptedMessageBox>(*clock, std::move(script.answers));
    adapters.audio = std::make_unique<HeadlessAudioDevice>(*clock);
    adapters.clock = std::move(clock);
    adapters.display = std::make_unique<HeadlessDisplay>();
    adapters.shell = std::make_unique<RecordingShell>();
    return kExitOk;
}

int NoWindow(const std::string& why) {
    std::fprintf(stderr, "vellum: no window can be opened: %s\nUse --headless to run without a window.\n",
                 why.c_str());
    return kExitNoWindow;
}

// With a window, a script's events arrive on the wall clock beside the
// player's own, and its answers (when it has any) take the message boxes.
int SetUpSdl(const LaunchOptions& options, InputScript script, PlatformAdapters& adapters) {
    if (!SdlSession::DisplayNamed()) return NoWindow("no display (DISPLAY and WAYLAND_DISPLAY are not set)");
    std::string error;
    if (!adapters.sdl.Start(error)) return NoWindow(error);
    auto display = std::make_unique<SdlDisplay>();
    if (!display->open(options.scale, error)) return NoWindow(error);
    adapters.clock = std::make_unique<SdlClock>();
    std::unique_ptr<EventSource> live = std::make_unique<SdlEventSource>(*display);
    if (script.events.empty()) {
        adapters.events = std::move(live);
    } else {
        adapters.events = std::make_unique<MergedEventSource>(
            std::make_unique<ScriptedEventSource>(*adapters.clock, std::move(script.events)),
            std::move(live));
    }
    if (script.answers.empty())
        adapters.messageBox = std::make_unique<SdlMessageBox>(*display, TerminationRequested);
    else
        adapters.messageBox =
            std::make_unique<ScriptedMessageBox>(*adapters.clock, std::move(script.answers));
    adapters.menus = *display;
    adapters.dialogs = *display;
    adapters.display = std::move(display);
    adapters.shell = std::make_unique<XdgOpenShell>();
    // The device brings up SDL's audio subsystem itself when the game starts
    // its sound; without a sound card the game plays silently.
    adapters.audio = std::make_unique<SdlAudioDevice>();
    return kExitOk;
}

// The settings files live in --config-dir, else under $XDG_CONFIG_HOME. Without
// a home folder the settings last for this run only.
std::unique_ptr<SettingsBackend> MakeSettingsBackend(const LaunchOptions& options, TextCodec& codec,
                                                     Clock& clock) {
    std::optional<std::string> folder =
        options.configDirectory.empty() ? DefaultConfigDirectory() : std::optional(options.configDirectory);
    if (folder) {
        return std::make_unique<IniSettingsBackend>(
            *folder, codec, clock, [](bool warning, const std::string& message) {
                LogMessage(warning ? LogLevel::Warn : LogLevel::Debug, message);
            });
    }
    LogWarn("no home folder: settings are kept for this run only");
    return std::make_unique<MemorySettingsBackend>();
}

void WriteExitOutputs(EngineState& state, const LaunchOptions& options) {
    if (!options.screenshotPath.empty() && !state.platform.display->SaveScreenshot(options.screenshotPath))
        LogError("cannot write screenshot " + options.screenshotPath);
    if (!options.dumpStatePath.empty() && !WriteStateDump(state, options.dumpStatePath))
        LogError("cannot write state dump " + options.dumpStatePath);
}

void ReportFirstFrame(PlatformAdapters& adapters, std::uint64_t startTicks) {
    if (auto* sdl = dynamic_cast<SdlDisplay*>(adapters.display.get()); sdl && sdl->FirstPresentTicks() != 0)
        LogInfo("first frame presented " + std::to_string(sdl->FirstPresentTicks() - startTicks) +
                " ms after start");
}

// False when another engine of this user runs: that start ends at once and
// shows nothing. A lock that no folder can hold safely does not keep the player
// out: the run goes on without it, said once.
bool TakeInstanceLock(FileInstanceLock& lock) {
    switch (lock.TryAcquire("VELLUMENGINE")) {
        case LockOutcome::Acquired:
            return true;
        case LockOutcome::HeldElsewhere:
            return false;
        case LockOutcome::NoSafePlace:
            LogWarn("no private folder can hold the single-instance lock (last tried " + lock.Path() +
                    "); running without it");
            return true;
    }
    return true;
}

int run(LaunchOptions options) {
    InstallTerminationHandler();
    // A write past the file-size limit fails (and the save says so) instead
    // of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    PlatformAdapters adapters;
    FileInstanceLock lock;
    // Headless runs skip the lock so tests can run side by side.
    if (!options.headless && !TakeInstanceLock(lock)) return kExitOtherInstance;
    InputScript script;
    if (!ReadInputScript(options, adapters.files, script)) return kExitBadArguments;
    if (!ChooseGameDirectory(options, adapters.files)) return kExitGameDataMissing;
    const std::uint64_t startTicks = options.headless ? 0 : SdlSession::Ticks();
    if (const int failure = options.headless ? SetUpHeadless(std::move(script), adapters)
                                             : SetUpSdl(options, std::move(script), adapters))
        return failure;
    adapters.events = std::make_unique<TerminationEventSource>(std::move(adapters.events));
    adapters.settings = MakeSettingsBackend(options, adapters.textCodec, *adapters.clock);
    options.userDataDirectory = DefaultDataDirectory().value_or("");

    auto state = std::make_unique<EngineState>(adapters.Services());
    RegisterAllCommands(*state);
    state->launch = options;

    FormCreate(*state);
    std::optional<std::uint64_t> stopAt;
    if (options.runForMs) stopAt = *options.runForMs;
    RunMessageLoop(*state, stopAt);
    WriteExitOutputs(*state, options);
    // A run whose time is up ends as a closed window does: what was read and
    // unlocked is kept.
    TerminateRun(*state);
    if (!options.headless) ReportFirstFrame(adapters, startTicks);
    const int exitCode = state->window.exitCode;
    state.reset();
    return exitCode == 0 ? kExitOk : exitCode;
}

}  // namespace
}  // namespace vellum

int main(int argc, char** argv) {
    using namespace vellum;
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = ParseCommandLine(args, error);
    if (!options) {
        std::fprintf(stderr, "vellum: %s\n%s", error.c_str(), kUsageText);
        return kExitBadArguments;
    }
    if (options->showHelp) {
        std::fputs(kUsageText, stdout);
        return kExitOk;
    }
    if (options->showVersion) {
        std::printf("vellum %s\n", VELLUM_VERSION);
        return kExitOk;
    }
    SetLogSink(StderrSink, options->logLevel);
    return run(*options);
}
