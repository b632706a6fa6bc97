#pragma once

namespace vellum {

struct EngineState;

// Idle pass of the picture and scene viewer.
void ViewerTick(EngineState& state);
// Start-up: the viewer's picture list "VIEW_1" and scene list "VIEW_2".
void ReadViewerLists(EngineState& state);

}  // namespace vellum
