#include "core/dialog_openers.h"

#include "core/config_screen_routing.h"
#include "core/dialog_commands.h"
#include "core/engine_state.h"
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
    if (!state.platform.fonts) return families;
    for (std::string& family : state.platform.fonts->JapaneseFamilies())
        if (!state.platform.textCodec || state.platform.textCodec->FromUtf8(family))
            families.push_back(std::move(family));
    return families;
}

}  // namespace

void OpenSaveLoadDialog(EngineState& state, bool saving) {
    if (DialogOpen(state)) return;
    PlayScreenOpenSound(state, state.random, saving ? ScreenOpening::Saving : ScreenOpening::Loading);
    OpenDialog(state, MakeSaveLoadDialog(state, saving), DialogOptions{.busy = true, .menuLock = false});
}

void OpenSettings(EngineState& state) {
    if (DialogOpen(state) || state.run.ConfigOpen) return;
    PlaySystemSound(state, "SSE07");
    // A game without a screen of its own always gets the dialog, whatever
    // CONFIG_MODE says.
    if (state.settings.CONFIG_MODE == 0 && OpenConfigScreenInGame(state)) return;
    OpenSettingsDialog(state);
}

void OpenSettingsDialog(EngineState& state) {
    if (DialogOpen(state)) return;
    OpenDialog(state, MakeSettingsDialog(state, FontFamilies(state), ConfigScreenDefined(state.definition)),
               DialogOptions{.busy = true, .menuLock = true});
}

void OpenNameEntry(EngineState& state) {
    if (DialogOpen(state)) return;
    OpenDialog(state, MakeNameEntryDialog(state), DialogOptions{.busy = true, .menuLock = false});
}

}  // namespace vellum
