// Feeds arbitrary bytes to the line interpreter as a whole script.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "commands/register_commands.h"
#include "core/engine_state.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/input_script.h"
#include "platform/headless/virtual_clock.h"
#include "platform/posix/iconv_text_codec.h"
#include "platform/posix/xdg_open_shell.h"
#include "script/interpreter.h"

namespace {

constexpr int kSteps = 2000;

struct FuzzPlatform {
    vellum::VirtualClock clock;
    vellum::ScriptedEventSource events{clock, {}};
    vellum::ScriptedMessageBox messageBox{clock, {}};
    vellum::HeadlessDisplay display;
    vellum::RecordingShell shell;
    vellum::IconvTextCodec codec;

    vellum::PlatformServices Services() {
        vellum::PlatformServices s;
        s.clock = &clock;
        s.events = &events;
        s.display = &display;
        s.messageBox = &messageBox;
        s.shell = &shell;
        s.textCodec = &codec;
        return s;  // no file system: every script load fails cleanly
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzPlatform platform;
    platform.messageBox.shown.clear();  // one input's boxes, not every input's since the start
    auto state = std::make_unique<vellum::EngineState>(platform.Services());
    vellum::RegisterAllCommands(*state);
    vellum::ScriptBuffer& script = state->script;
    const std::size_t length = std::min(size, script.main.size());
    std::copy(data, data + length, script.main.begin());
    script.length = std::int32_t(length);
    state->run.ScriptRunning = true;
    // A few input bytes choose the play mode the script runs under.
    if (size > 0) state->run.SkipMode = data[0] & 1;
    if (size > 1) state->run.AutoSpeed = data[1] & 3;
    for (int i = 0; i < kSteps; ++i) {
        // Stand in for the player and the timer: every wait ends at once.
        state->run.WaitKind = 0;
        state->run.WaitTicks = 0;
        state->run.HoldTicks = 0;
        state->run.WaitForVoice = false;
        vellum::RunInterpreterStep(*state);
    }
    return 0;
}
