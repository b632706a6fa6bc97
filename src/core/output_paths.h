#pragma once
#include <string>

namespace vellum {

struct EngineState;

// The folder the engine writes saves, system data and debug output into:
// --save-dir when given, else the game folder.
std::string SaveDirectory(const EngineState& state);

}  // namespace vellum
