#pragma once

namespace vellum {

struct EngineState;

// Writes save0.dat (the marks and values shared by all saves).
void WriteSystemData(EngineState& state);
// Reads save0.dat (the marks and values shared by all saves).
void ReadSystemData(EngineState& state);
// Reads kaiso.dat (the recollection records).
void ReadRecollectionRecords(EngineState& state);

}  // namespace vellum
