#include "core/dialog_openers.h"

#include "core/engine_state.h"
#include "core/play_modes.h"
#include "menus/config_screen.h"
#include "menus/name_entry.h"
#include "menus/settings_dialog.h"
#include "menus/system_sounds.h"
#include "platform/font_rasterizer.h"
#include "platform/text_codec.h"
#include "save/save_dialog.h"
#include "sound/sound_channels.h"

namespace vellum {

namespace {

// The families the text can be drawn in: Japanese faces whose names the
// game's code page can hold, since the setting stores the name in it.
std::vector<std::string> FontFamilies(EngineState& state) {
    std::vector<std::string> families;
    for (std::string& family : state.platform.fonts->JapaneseFamilies())
        if (state.platform.textCodec->FromUtf8(family)) families.push_back(std::move(family));
    return families;
}

}  // namespace

void OpenSaveLoadDialog(EngineState& state, bool saving) {
    if (DialogOpen(state.dialogs)) return;
    PlayScreenOpenSound(state, state.random, saving ? ScreenOpening::Saving : ScreenOpening::Loading);
    OpenDialog(state, MakeSaveLoadDialog(state, saving),
               DialogOptions{.busy = true, .menuLock = false, .window = ActiveWindow::SaveLoadDialog});
}

void OpenSettings(EngineState& state) {
    if (DialogOpen(state.dialogs) || state.run.ConfigOpen) return;
    PlaySystemSound(state, "SSE07");
    // A game without a screen of its own always gets the dialog, whatever
    // CONFIG_MODE says.
    if (state.settings.CONFIG_MODE == 0 && OpenConfigScreenInGame(state)) return;
    OpenSettingsDialog(state);
}

void OpenSettingsDialog(EngineState& state) {
    if (DialogOpen(state.dialogs)) return;
    OpenDialog(state, MakeSettingsDialog(state, FontFamilies(state), ConfigScreenDefined(state.definition)),
               DialogOptions{.busy = true, .menuLock = true, .window = ActiveWindow::SettingsDialog});
}

void OpenNameEntry(EngineState& state) {
    if (DialogOpen(state.dialogs)) return;
    OpenDialog(state, MakeNameEntryDialog(state), DialogOptions{.busy = true, .menuLock = false});
}

bool OpenConfigScreenInGame(EngineState& state) {
    if (state.run.ConfigOpen || !ConfigScreenDefined(state.definition)) return false;
    return OpenConfigScreen(state.menusContext, state.configScreen);
}

void RunConfigScreenRequests(EngineState& state) {
    if (!state.run.ConfigOpen || state.configScreen.request == ConfigRequest::None) return;
    const ConfigRequest request = std::exchange(state.configScreen.request, ConfigRequest::None);
    CloseConfigScreen(state.menusContext, state.configScreen);
    ApplyInputSettings(state);
    // The dialog reads the store when it opens: the screen has just
    // written its settings there.
    if (request == ConfigRequest::CloseForDialog) OpenSettingsDialog(state);
}

}  // namespace vellum
