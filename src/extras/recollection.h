#pragma once

namespace vellum {

struct EngineState;

// Timer tick of the recollection screen.
void RecollectionTimerStep(EngineState& state);
// Start-up: the recollection list "sys_flashbak".
void ReadRecollectionList(EngineState& state);

}  // namespace vellum
