#pragma once
#include <string>

namespace vellum {

struct EngineState;

// The folder the engine writes saves, system data and debug output into:
// --save-dir when given, else the game folder when it is writable, else a
// folder of this game under the user's data folder (a game installed
// read-only for everyone still keeps its saves).
std::string SaveDirectory(const EngineState& state);

}  // namespace vellum
