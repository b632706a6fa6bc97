#pragma once

namespace vellum {

struct EngineState;

// Writes save0.dat (the marks and values shared by all saves).
void WriteSystemData(EngineState& state);

}  // namespace vellum
