#pragma once
#include "graphics/surface.h"

namespace vellum {

struct GraphicsContext;

// Shaking effects move the whole picture inside the window instead of moving
// the window itself, which neither Wayland nor a full screen allows. The
// window picture stays as it is; only what is presented is shifted, with
// black in the strips it uncovers, so setting the shift back to (0, 0)
// restores the picture exactly.
struct WindowShift {
    int x = 0;
    int y = 0;
    Surface shifted;  // the presented picture while the shift is not (0, 0)
};

// `to` takes the size of `from` and shows it moved by (dx, dy): right and
// down for positive values, black where nothing of `from` lands.
void ShiftPicture(const Surface& from, int dx, int dy, Surface& to);

// Moves the presented picture by (dx, dy) from its place and presents it.
// Shifts beyond the stage's size show black only.
void SetWindowShift(GraphicsContext& context, int dx, int dy);

// Puts the picture back in its place; it shows so at the next presentation.
void ResetWindowShift(GraphicsContext& context);

// What the window shows: the window picture, shifted when a shake runs.
const Surface& PresentedPicture(GraphicsContext& context);

}  // namespace vellum
