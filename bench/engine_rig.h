#pragma once
#include "core/engine_state.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/input_script.h"
#include "platform/headless/memory_settings_backend.h"
#include "platform/headless/virtual_clock.h"
#include "platform/posix/iconv_text_codec.h"
#include "platform/posix/posix_file_system.h"

namespace vellum::bench {

// The services no engine goes without, headless: the virtual clock, no input
// and no answers, the real file system and settings kept in memory. The
// display is the rig's own; the optional services stay null objects (no
// fonts, no sound device, no movies).
struct HeadlessServices {
    PlatformServices With(Display& display) {
        return PlatformServices{
            .clock = clock,
            .events = events,
            .display = display,
            .messageBox = messageBox,
            .files = files,
            .textCodec = codec,
            .settingsBackend = settings,
        };
    }
    VirtualClock clock;
    ScriptedEventSource events{clock, {}};
    ScriptedMessageBox messageBox{clock, {}};
    PosixFileSystem files;
    IconvTextCodec codec;
    MemorySettingsBackend settings;
};

// An engine on the virtual clock and a display that keeps the last picture:
// what the picture-work benchmarks run their steps on.
struct EngineRig {
    HeadlessServices platform;
    HeadlessDisplay display;
    EngineState state{platform.With(display)};
};

}  // namespace vellum::bench
