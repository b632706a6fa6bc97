#pragma once

namespace vellum {

struct EngineState;

// The ways into the dialogs, from the menus, the keys and the commands.

// The save/load dialog, with one of its three opening sounds.
void OpenSaveLoadDialog(EngineState& state, bool saving);
// The settings: the game's configuration screen when it has one and
// CONFIG_MODE does not ask for the dialog, else the settings dialog.
void OpenSettings(EngineState& state);
// The settings dialog, with the menus locked while it is open and the
// changed settings applied after it closes.
void OpenSettingsDialog(EngineState& state);
// The name entry of `setname`; S006 follows the names when it closes.
void OpenNameEntry(EngineState& state);

// The game's configuration screen (the caller played the opening sound);
// false when the game has none or its pictures cannot be loaded, with
// nothing changed.
bool OpenConfigScreenInGame(EngineState& state);
// At each idle pass: closes the configuration screen when a click asked for
// it, and then opens the settings dialog when that was the detail button.
void RunConfigScreenRequests(EngineState& state);

}  // namespace vellum
