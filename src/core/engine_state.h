#pragma once
#include <cstdint>
#include <string>

#include "core/command_line.h"
#include "core/input.h"
#include "core/run_state.h"
#include "graphics/screen_mode.h"
#include "graphics/stage_state.h"
#include "graphics/surfaces.h"
#include "platform/platform_services.h"
#include "resources/archive_set.h"
#include "resources/game_definition.h"
#include "script/random_generator.h"
#include "script/script_buffer.h"
#include "script/variable_banks.h"
#include "settings/settings_store.h"
#include "sound/sound_state.h"
#include "text/backlog_state.h"
#include "text/glyph_state.h"
#include "text/text_page.h"
#include "text/text_window_state.h"

namespace vellum {

// The main window as the engine sees it: what the player sees and whether
// the window is closing.
struct WindowState {
    bool closeRequested = false;  // a close was asked for; FormCloseQuery decides
    bool closing = false;         // the close query is running
    bool closed = false;          // the window has closed: the run ends
    std::uint64_t nextTimerMs = 0;  // when Timer1 fires next
    int exitCode = 0;             // 3 when the game data could not be read
};

// The single object that holds the engine's run-time state. Each portion is
// its subsystem's own type, defined in that subsystem's folder; operations are
// free functions of the subsystems that take the EngineState they work on.
struct EngineState {
    explicit EngineState(const PlatformServices& services) : platform(services) {}
    EngineState(const EngineState&) = delete;
    EngineState& operator=(const EngineState&) = delete;

    PlatformServices platform;  // the adapters this run talks to
    LaunchOptions launch;       // the command line of this run

    RunState run;
    InputState input;
    WindowState window;
    ArchiveSet archives;
    GameDefinition definition;
    ScriptBuffer script;
    VariableBanks vars;
    RandomGenerator random;
    Surfaces surfaces;
    StageState stage;
    ScreenModeState screen;
    TextPage page;
    GlyphState glyphs;
    TextWindowState textWindow;
    BacklogState backlog;
    SoundState sound;
    SettingsStore settings;
};

}  // namespace vellum
