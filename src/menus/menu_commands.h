#pragma once
#include <string_view>

namespace vellum {

struct EngineState;

// What the script engine asks of the in-game menus.

// `setname`: the name entry dialog, modal.
void ShowNameEntry(EngineState& state);
// `config`: the in-game configuration screen or the settings dialog.
void CommandConfig(EngineState& state, std::string_view args);

}  // namespace vellum
