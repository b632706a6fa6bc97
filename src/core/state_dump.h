#pragma once
#include <string>

namespace vellum {

struct EngineState;

// The engine state as a JSON object (UTF-8): what authors and our end-to-end
// tests check after a headless run.
std::string BuildStateDump(EngineState& state);
bool WriteStateDump(EngineState& state, const std::string& path);

}  // namespace vellum
