#pragma once

namespace vellum {

struct EngineState;

// `mode`: the normal text window (0) or the full-screen text layout (1); a
// change starts a new page and shows the stage in the new layout.
void CommandMode(EngineState& state, int layout);
// `tw_set`: clears the page and marks the window shown or hidden, without
// drawing.
void CommandTwSet(EngineState& state, int shown);

}  // namespace vellum
