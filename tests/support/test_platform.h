#pragma once
#include <memory>
#include <string>
#include <vector>

#include "commands/register_commands.h"
#include "core/engine_state.h"
#include "platform/ffmpeg/ffmpeg_movie_player.h"
#include "platform/freetype/freetype_font_rasterizer.h"
#include "platform/headless/headless_audio_device.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/input_script.h"
#include "platform/headless/memory_settings_backend.h"
#include "platform/headless/virtual_clock.h"
#include "platform/posix/iconv_text_codec.h"
#include "platform/posix/posix_file_system.h"
#include "platform/posix/xdg_open_shell.h"

namespace vellum::test {

// Headless adapters for tests: virtual clock, scripted input and answers,
// a display that keeps the last picture, the real file system.
struct TestPlatform {
    explicit TestPlatform(const std::string& inputScript = "") {
        std::string error;
        auto parsed = ParseInputScript(inputScript, error);
        InputScript script = parsed ? std::move(*parsed) : InputScript{};
        events = std::make_unique<ScriptedEventSource>(clock, std::move(script.events));
        messageBox = std::make_unique<ScriptedMessageBox>(clock, std::move(script.answers));
    }
    // No window: dialogs and menus keep their null hosts.
    PlatformServices Services() {
        return PlatformServices{
            .clock = clock,
            .events = *events,
            .display = display,
            .messageBox = *messageBox,
            .files = files,
            .textCodec = codec,
            .settingsBackend = settings,
            .shell = shell,
            .audio = audio,
            .fonts = fonts,
            .movies = movies,
        };
    }
    // An engine with every command registered, as the program entry builds it.
    std::unique_ptr<EngineState> MakeState() {
        auto state = std::make_unique<EngineState>(Services());
        RegisterAllCommands(*state);
        return state;
    }

    VirtualClock clock;
    std::unique_ptr<ScriptedEventSource> events;
    std::unique_ptr<ScriptedMessageBox> messageBox;
    HeadlessDisplay display;
    PosixFileSystem files;
    RecordingShell shell;
    IconvTextCodec codec;
    FreeTypeFontRasterizer fonts;
    MemorySettingsBackend settings;
    HeadlessAudioDevice audio{clock};
    FfmpegMoviePlayer movies;
};

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// Runs a command; returns its exit code and what it wrote to stdout and stderr.
struct CommandResult {
    int exitCode = -1;
    std::string output;
};
CommandResult RunCommand(const std::vector<std::string>& argv);

// The variables of this process as "NAME=value" entries, without those named.
std::vector<std::string> EnvironmentWithout(const std::vector<std::string>& names);

// A command running in the background, for tests that act on it while it
// runs. Its output goes to a file, so it never blocks on a full pipe.
class ChildProcess {
  public:
    // Starts `argv` with `environment` ("NAME=value" entries).
    ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    bool Started() const { return pid_ > 0; }
    void Signal(int signal);
    // Waits for the end for at most `timeoutMs`, then kills it (exit code
    // 128 + SIGKILL).
    CommandResult Wait(int timeoutMs);

  private:
    TempDir outputDir_;
    int pid_ = -1;
};

std::string ReadText(const std::string& path);
void WriteText(const std::string& path, const std::string& text);

}  // namespace vellum::test
