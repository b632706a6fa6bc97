#pragma once
#include <array>

namespace vellum {

struct GraphicsContext;

// One row of the speed table that S016 selects: step and period drive the
// dissolves (kinds 3 and 5), pace the geometric kinds.
struct WipeSpeed {
    int step;
    int period;  // milliseconds
    int pace;    // milliseconds
};
extern const std::array<WipeSpeed, 17> WipeSpeedTable;
// The row for an S016 value; values outside 0 ... 16 select row 0.
WipeSpeed WipeSpeedFor(int s16);

// Presents BackBuffer, starting from PreviousFrame, with a transition kind
// (0 ... 22, 23 ... 127 draw nothing, 128 and above a crossfade of about that
// many milliseconds). Clears Busy when done; S016 is back to 0 afterwards and
// S019 is 1 when a click cut the transition short.
void RunTransition(GraphicsContext& context, int kind);

// Dissolves from PreviousFrame to BackBuffer: the weight of the new picture
// grows by `step` / 256 every `period` milliseconds.
void Crossfade(GraphicsContext& context, int step, int period);

}  // namespace vellum
