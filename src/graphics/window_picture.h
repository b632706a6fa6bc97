#pragma once

namespace vellum {

struct GraphicsContext;
class Surface;

// The window picture as the effects see it: they copy whole pictures or
// rectangles into it and then present it.

// Copies a whole picture into the window picture (taking its size) and presents it.
void ShowOnWindow(GraphicsContext& context, const Surface& picture);
// The same for a picture kept as it is between showings, like a frame of a
// looping animation: the window picture shares its pixels instead of copying
// them, and the first write to either side copies them apart.
void ShowOnWindowSharing(GraphicsContext& context, const Surface& picture);
// Copies the rectangle (x, y, width, height) of `picture` to (toX, toY) of
// the window picture, clipped to both; nothing is presented yet.
void CopyRectToWindow(GraphicsContext& context, const Surface& picture, int x, int y, int width, int height,
                      int toX, int toY);
// Copies the rectangle (x, y, width, height) of `picture` to the same place
// of the window picture and presents it: the rest of the window stays as it
// is, with anything drawn straight on it.
void ShowRectOnWindow(GraphicsContext& context, const Surface& picture, int x, int y, int width, int height);
// Presents the window picture where only the rectangle (x, y, width,
// height) of it changed; the rectangle is clipped to the picture.
void PresentWindowRect(GraphicsContext& context, int x, int y, int width, int height);
// Presents the window picture.
void RefreshWindow(GraphicsContext& context);
// The picture the window shows now.
const Surface& CurrentWindowPicture(GraphicsContext& context);

// Clipped copy between surfaces.
void CopyRect(const Surface& from, int x, int y, int width, int height, Surface& to, int toX, int toY);
// Whole-picture copy: the common area at (0, 0).
void CopyWhole(const Surface& from, Surface& to);

}  // namespace vellum
