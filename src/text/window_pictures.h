#pragma once
#include "graphics/clipping.h"
#include "graphics/surface.h"

namespace vellum {

struct TextContext;

// The body colour and opacity of the window: the game's defaults or the
// player's settings.
struct WindowTint {
    int red = 0, green = 0, blue = 0, alpha = 0;
    bool operator==(const WindowTint&) const = default;
};

// The working window picture from the file pictures: `frameFile` (colour over
// alpha, stacked) and `bodyMask` (the body area that takes the player's
// colour and opacity). Where the player's colour or opacity differs from the
// game's, the body is blended toward it through the mask; the frame keeps
// the game's own look. A missing mask leaves the picture as the file has it.
void BuildWindowPicture(const Surface& frameFile, const Surface& bodyMask, const WindowTint& gameDefault,
                        const WindowTint& player, Surface& out);

// Loads "sys_tw" and "sys_tw1" and builds the working window picture with the
// player's settings. A missing "sys_tw" leaves the window without a picture
// (the stage shows through).
void BuildTextWindowPicture(TextContext& context);

// Copies the w x h rectangle of `from` at (x, y) into `to` (given that size);
// what lies outside `from` is black. No cut is larger than the stage.
void CutRectangle(const Surface& from, int x, int y, int width, int height, Surface& to);

// Puts `picture` into `to` with its top-left at (x, y), clipped to `to`.
void PutPicture(const Surface& picture, int x, int y, Surface& to);

}  // namespace vellum
