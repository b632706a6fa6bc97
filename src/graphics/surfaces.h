#pragma once
#include "graphics/surface.h"

namespace vellum {

// The full-window pictures, created once at start-up and kept for the run.
struct Surfaces {
    Surface BackgroundLayer{kStageWidth, kStageHeight};
    Surface Stage{kStageWidth, kStageHeight};
    Surface BackBuffer{kStageWidth, kStageHeight};  // exactly what the window shows
    Surface PreviousFrame{kStageWidth, kStageHeight};
    Surface WorkSurface{kStageWidth, kStageHeight};
    Surface TextBackdrop{kStageWidth, kStageHeight};
    // Set by every background load; the full-screen text layout shows a new
    // background on its own first.
    bool backgroundChanged = false;
};

}  // namespace vellum
