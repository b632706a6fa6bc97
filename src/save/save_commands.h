#pragma once
#include <string_view>

namespace vellum {

struct EngineState;

// What the script engine asks of the save/load dialog.

// `load`: open the dialog for loading.
void CommandLoad(EngineState& state, std::string_view args);
// `save`: open the dialog for saving.
void CommandSave(EngineState& state, std::string_view args);

}  // namespace vellum
