/*
 * Loads everything the game needs before play and then starts the script "main". RunStartup runs
 * StartUp under RunGuarded, and StartUp works through these steps in order: it seeds the script
 * random generator, zeroes the system values, loads archives, the definition, settings, surfaces
 * and pictures, then resets the variables, loads system data, sets the start values and player
 * names, and reads the screens' data scripts. A failed load sets QuitRequested through
 * FailStartup. StartGame runs later and either asks the host to close or shows the black stage and
 * loads "main".
 */
#include "core/startup.h"

#include "base/log.h"
#include "choices/choice_menu.h"
#include "choices/map_control.h"
#include "choices/selection_tree.h"
#include "core/engine_state.h"
#include "core/error_guard.h"
#include "core/output_paths.h"
#include "core/play_modes.h"
#include "extras/recollection_screen.h"
#include "extras/viewer.h"
#include "graphics/presentation.h"
#include "graphics/screen_mode.h"
#include "graphics/stage_layers.h"
#include "graphics/window_picture.h"
#include "menus/quick_buttons.h"
#include "platform/display.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "resources/archive_counts.h"
#include "resources/archive_set.h"
#include "resources/game_definition.h"
#include "save/slot_capture.h"
#include "save/system_data.h"
#include "script/interpreter.h"
#include "script/load_script.h"
#include "script/random_generator.h"
#include "script/system_values.h"
#include "settings/settings_store.h"
#include "sound/sound_channels.h"
#include "text/glyph_setup.h"
#include "text/text_flow.h"
#include "text/text_window.h"

namespace vellum {
namespace {

// Exit code left in state.window for the run that FailStartup ends.
constexpr int kExitGameDataMissing = 3;

// The game cannot run: tell the player and close without the close prompt.
void FailStartup(EngineState& state, const std::string& why) {
    // Logs the reason, shows one OK-only message box, then marks the run to quit, so StartGame
    // only asks the host to close.
    LogError(why);
    state.platform.messageBox->Ask("ゲームデータを読み込めません。", "Error!", MessageButtons::Ok, {});
    state.run.QuitRequested = true;
    state.window.exitCode = kExitGameDataMissing;
}

void ReadConfigDefinition(EngineState& state) {
    // Stays an empty span when _config cannot be loaded, so ReadGameDefinition still runs, on no
    // lines.
    std::span<const std::uint8_t> lines;
    if (LoadScript(state, "_config", ScriptTarget::Auxiliary))
        lines = std::span(state.script.aux.data(), std::size_t(state.script.auxLength));
    else
        LogWarn("the game definition _config is missing; defaults are used");
    ReadGameDefinition(lines, state.definition);
}

// --window and --fullscreen stand in for the stored mode for this run only.
int ScreenModeForLaunch(const EngineState& state) {
    switch (state.launch.screenMode) {
        case ScreenModeOverride::Window:
            return kScreenWindow;
        case ScreenModeOverride::FullScreen:
            return kScreenExclusive;
        case ScreenModeOverride::None:
            break;
    }
    // With no override, the stored SMode and the desktop width decide the mode.
    return ScreenModeForRun(state.settings.SMode, state.platform.display->Desktop().width);
}

void ApplyInputAndScreenSettings(EngineState& state) {
    const SettingsStore& settings = state.settings;
    ApplyInputSettings(state);
    state.screen.GMode = settings.GMode;
    state.screen.SMode = ScreenModeForLaunch(state);
    // Full screen is never entered here; StartGame's EnterFullScreenIfSet does that once the black
    // screen is shown.
    state.screen.FullScreenMode = false;
    // The window is moved only when both a left and a top position are stored; if either is
    // missing, the platform's geometry stays as it is.
    if (settings.Left && settings.Top) {
        WindowGeometry geometry = state.platform.display->Geometry();
        geometry.left = *settings.Left;
        geometry.top = *settings.Top;
        state.platform.display->SetGeometry(geometry);
    }
    // 1 when PlayerNamesDiffer reports that the stored names differ from the definition's, else 0.
    state.vars.S(kNamesChangedValue) = PlayerNamesDiffer(settings, state.definition) ? 1 : 0;
    // Scripts read these two settings only through their system values.
    state.vars.S(kDatePanelSettingValue) = settings.DatePanel;
    state.vars.S(kWindowStyleSettingValue) = settings.TXWStyle;
}

void ShowBlackScreen(EngineState& state) {
    // Clears both surfaces and tells the compositor the stage changed before the back buffer is
    // shown.
    state.surfaces.BackBuffer.fill(0, 0, 0);
    state.surfaces.Stage.fill(0, 0, 0);
    state.compositor.StageChanged();
    ShowOnWindow(state, state.surfaces.BackBuffer);
}

void ResetVariables(EngineState& state) {
    VariableBanks& vars = state.vars;
    vars.F.clear();
    vars.E.clear();
    vars.cg.clear();
    vars.recollection.clear();
    // T and readMarks are left as they are; StartUp runs this before LoadSystemData, so anything
    // that call puts in these banks is not wiped.
    vars.ClearV();
}

void SetInitialSystemValues(EngineState& state) {
    VariableBanks& vars = state.vars;
    vars.S(kSavePermissionValue) = 3;  // no saving or loading until the script allows it
    vars.S(kCurrentTrackValue) = 0;
    vars.S(8) = 8;
    vars.S(kOverlayOrderValue) = 250;
    vars.S(kOverlayXValue) = 550;
    vars.S(kPreferredAutoSpeedValue) = 5;
    vars.S(32) = 520;
    vars.S(33) = 30;
    vars.S(kSpeakerColourValue) = 0xFFFFFF;
    SetTextColour(state, 1);
    SetTextColour(state, 0);
    ClearPage(state);
    ResetStageLayers(state);
    ResetTextWindow(state);
    vars.S(kTextLayoutValue) = 0;
    state.run.DialogState = 0;
    state.run.BacklogOpen = false;
    // The three recording values are zeroed in one chained assignment.
    vars.S(kRecordingValue) = vars.S(kRecordingStepValue) = vars.S(kRecordingChoiceValue) = 0;
    state.run.EffectPumping = false;
    state.run.EffectInterrupt = kInterruptNone;
}

void SetPlayerNames(EngineState& state) {
    // Every string slot is zeroed first, so any slot CopyPlayerNames does not fill holds no
    // leftover bytes.
    for (auto& text : state.vars.strings) text.fill(0);
    CopyPlayerNames(state.settings, state.vars);
    state.vars.S(31) = 0;
}

// The data scripts of the screens; those of screens not built yet are not read.
void ReadDataScripts(EngineState& state) {
    BuildViewerLists(state.viewerContext);
    ReadRecollectionList(state.recollectionContext);
    ReadCompositeLists(state);
    ReadSelectionTreeFile(state.mapScreensContext);
    LoadMapControlData(state.mapScreensContext);
}

// Archives, game definition, settings, surfaces and system pictures. False
// when the game data cannot be read.
bool LoadGameData(EngineState& state) {
    const std::string& gameDir = state.launch.gameDirectory;
    FileSystem& files = *state.platform.files;
    // The script archives are opened first because ReadConfigDefinition loads _config through
    // LoadScript.
    if (!OpenScriptArchives(state.archives, files, gameDir)) {
        FailStartup(state, "cannot read " + gameDir + "/vx_data.vlm");
        return false;
    }
    ReadConfigDefinition(state);
    // Settings are read after the definition because ReadAllSettings takes it.
    ReadAllSettings(state.settings, *state.platform.settingsBackend, state.definition);
    ApplyInputAndScreenSettings(state);
    ShowBlackScreen(state);
    // Media archives come after both the definition, which gives the archive counts, and the
    // settings, which give CDDir.
    OpenMediaArchives(state.archives, files, gameDir, ArchiveCountsOf(state.definition),
                      state.settings.CDDir);
    // Only the first picture archive is required; any later ones may be absent.
    if (!state.archives.gra[0].Present()) {
        FailStartup(state, "cannot read the first picture archive vx_gra.vlm in " + gameDir);
        return false;
    }
    LoadTextWindowPictures(state);
    LoadChoicePlates(state);
    PrepareFontAndGlyphs(state);
    LoadQuickButtonPictures(state, state.quickButtons);
    return true;
}

void StartUp(EngineState& state) {
    SeedScriptRandom(state);
    // System values 0 to 199 are zeroed before any loading, so values the loaders set are not
    // cleared afterwards.
    for (int i = 0; i < 200; ++i) state.vars.S(i) = 0;
    // A failed load has already called FailStartup, so nothing further runs and StartPending stays
    // false.
    if (!LoadGameData(state)) return;
    ResetTextFlow(state);
    ResetVariables(state);
    LoadSystemData(state);
    state.backlog = BacklogState{};
    SetInitialSystemValues(state);
    SetPlayerNames(state);
    // Set only after names and start values, just before the data scripts are read.
    state.run.StartPending = true;
    ReadDataScripts(state);
}

}  // namespace

void RunStartup(EngineState& state) {
    RunGuarded(state, "start-up", [&] { StartUp(state); });
    // A start-up cut short by an error cannot play: it ends as one that
    // found no game data.
    if (!state.run.StartPending && !state.run.QuitRequested)
        FailStartup(state, "the start-up did not finish");
}

void StartGame(EngineState& state) {
    if (state.run.QuitRequested) {
        // The host closes the window; nothing else in the start sequence runs.
        state.host.RequestClose();
        return;
    }
    ShowBlackScreen(state);
    EnterFullScreenIfSet(state);
    // The script starts at depth 0, named "main", whether or not the load below succeeds.
    state.script.depth = 0;
    SetName(state.script.currentName, "main");
    if (!LoadScript(state, "main", ScriptTarget::Main)) LogWarn("the script \"main\" is missing");
    InitialiseSoundOutput(state);
}

}  // namespace vellum
