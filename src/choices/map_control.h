#pragma once

namespace vellum {

struct EngineState;

// Idle pass of the map screen.
void MapControlTick(EngineState& state);
// Start-up: the map control data "mapctrl".
void ReadMapControlData(EngineState& state);
// Draws the date panel over BackBuffer.
void DrawDatePanel(EngineState& state);

}  // namespace vellum
