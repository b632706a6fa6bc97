#pragma once
#include <cstdint>
#include <string>

#include "base/engine_host.h"
#include "base/run_state.h"
#include "choices/choices_context.h"
#include "choices/map_screens_context.h"
#include "core/command_line.h"
#include "core/core_hosts.h"
#include "core/engine_screens.h"
#include "core/input_state.h"
#include "core/screen_stack.h"
#include "extras/recollection_context.h"
#include "extras/scene_replay.h"
#include "extras/staff_roll_context.h"
#include "extras/viewer_context.h"
#include "graphics/compositor.h"
#include "graphics/graphics_context.h"
#include "graphics/movie_playback.h"
#include "graphics/screen_mode.h"
#include "graphics/stage_state.h"
#include "graphics/surfaces.h"
#include "menus/config_screen.h"
#include "menus/dialog_slot.h"
#include "menus/menu_items.h"
#include "menus/menus_context.h"
#include "menus/quick_buttons.h"
#include "platform/platform_services.h"
#include "resources/archive_set.h"
#include "resources/game_definition.h"
#include "save/save_context.h"
#include "save/system_data.h"
#include "script/command_registry.h"
#include "script/random_generator.h"
#include "script/script_buffer.h"
#include "script/script_context.h"
#include "script/variable_banks.h"
#include "settings/settings_store.h"
#include "sound/sound_context.h"
#include "sound/sound_state.h"
#include "text/backlog_state.h"
#include "text/glyph_state.h"
#include "text/text_context.h"
#include "text/text_page.h"
#include "text/text_window_layer.h"
#include "text/text_window_state.h"

namespace vellum {

struct EngineState;

// The main window as the engine sees it: what the player sees and whether
// the window is closing.
struct WindowState {
    bool closeRequested = false;    // a close was asked for; FormCloseQuery decides
    bool closing = false;           // the close query is running
    bool closed = false;            // the window has closed: the run ends
    bool focused = true;            // the window has the input focus
    std::uint64_t nextTimerMs = 0;  // when Timer1 fires next
    int exitCode = 0;               // 3 when the game data could not be read
};

// The single object that holds the engine's run-time state. Each portion is
// its subsystem's own type, defined in that subsystem's folder. The layers
// below the core never see this object: each works on its context, a set of
// references to just the portions it uses, which this object builds once and
// hands out by conversion.
struct EngineState {
    explicit EngineState(const PlatformServices& services);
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
    RecollectionRecords recollectionRecords;
    bool systemDataLoaded = false;
    SaveState save;
    MenuState menus = InitialMenuState();
    PromptState prompt;
    QuickButtonState quickButtons;
    ConfigScreenState configScreen;
    DialogSlot dialogs;
    MapScreensState mapScreens;
    ChoicesState choices;
    StaffRollState staffRoll;
    ViewerState viewer;
    RecollectionState recollection;

    CoreEngineHost host{*this};
    CoreScreenHost screenHost{*this};
    CoreQuickButtonActions quickButtonActions{*this};
    ScreenStack screenStack{run, host};
    CommandRegistry commands;
    Compositor compositor;
    AnimationState animation;
    MovieState movie;

    ExpressionContext expressionContext{vars, run, random};
    ScriptContext scriptContext{platform, host, run,    archives, definition,       settings,
                                script,   vars, random, commands, expressionContext};
    SoundContext soundContext{platform, run, archives, settings, vars, sound};
    GraphicsContext graphicsContext{platform,   host,          run,          archives, definition, settings,
                                    vars,       random,        script,       surfaces, stage,      screen,
                                    compositor, scriptContext, soundContext, animation};
    TextContext textContext{platform,   host,     run,      definition,     settings, vars,
                            script,     surfaces, stage,    compositor,     page,     glyphs,
                            textWindow, backlog,  commands, graphicsContext};
    MovieContext movieContext{graphicsContext, movie};
    TextWindowPainter textWindowPainter{textContext};
    SystemDataContext systemDataContext{platform,        host, vars, settings, recollectionRecords,
                                        systemDataLoaded};
    SaveContext saveContext{textContext, systemDataContext, save};
    MenusContext menusContext{saveContext, menus, prompt, dialogs};
    MapScreensContext mapScreensContext{{textContext}, mapScreens};
    ChoicesContext choicesContext{{textContext}, choices};
    StaffRollContext staffRollContext{{textContext}, staffRoll};
    ViewerContext viewerContext{menusContext, viewer};
    RecollectionContext recollectionContext{{textContext}, recollection, recollectionRecords, menus};
    SceneReplayContext sceneReplayContext{viewerContext, recollectionContext};
    EngineScreens screens{*this};

    operator ExpressionContext&() { return expressionContext; }
    operator ScriptContext&() { return scriptContext; }
    operator SoundContext&() { return soundContext; }
    operator GraphicsContext&() { return graphicsContext; }
    operator TextContext&() { return textContext; }
    operator MovieContext&() { return movieContext; }
    operator SystemDataContext&() { return systemDataContext; }
    operator SaveContext&() { return saveContext; }
    operator MenusContext&() { return menusContext; }
    operator MapScreensContext&() { return mapScreensContext; }
    operator ChoicesContext&() { return choicesContext; }
    operator StaffRollContext&() { return staffRollContext; }
    operator ViewerContext&() { return viewerContext; }
    operator RecollectionContext&() { return recollectionContext; }
    operator const ExpressionContext&() const { return expressionContext; }
    operator const ScriptContext&() const { return scriptContext; }
    operator const SoundContext&() const { return soundContext; }
    operator const GraphicsContext&() const { return graphicsContext; }
    operator const TextContext&() const { return textContext; }
};

}  // namespace vellum
