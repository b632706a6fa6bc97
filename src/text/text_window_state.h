#pragma once
#include <cstdint>
#include <vector>

#include "graphics/surface.h"

namespace vellum {

// The text window's pictures and state. The window position (S079), the
// layout (S160) and the speaker colour (S037) are system values that scripts
// read and set, so they live in the variable banks, not here.
struct TextWindowState {
    bool shown = false;

    // The working window picture: the frame's colour over its alpha (stacked),
    // with the body tinted by the player's colour and opacity.
    Surface frame;

    // The window blended over the stage under it, and the copy that is put
    // back while the stage does not change. Valid only for the origin it was
    // composed at.
    Surface composed;
    Surface savedComposed;
    bool composedValid = false;
    int composedX = 0, composedY = 0;

    // The stage with the window on it: the source of the separate plate's
    // background.
    Surface stageWithWindow{kStageWidth, kStageHeight};

    // The name plate: the separate plate picture, the per-speaker plates
    // ("np01" ...), the picture under the plate and the plate being drawn.
    Surface plate;
    std::vector<Surface> speakerPlates;
    Surface plateBackground;
    Surface plateWork;

    // The click-wait icon: frames side by side, each over its alpha.
    Surface clickIcon;
    std::uint32_t clickFrameCounter = 0;
    bool clickIconErased = true;
    int clickIconX = 0, clickIconY = 0;
    Surface clickIconWork;  // the icon frame over its piece of BackBuffer

    // The picture under the auto-speed gauge. Its size is the gauge work
    // picture's, set by the gauge; while it is empty nothing is cut.
    Surface speedGaugeBackground;
};

}  // namespace vellum
