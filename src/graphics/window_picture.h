#pragma once

namespace vellum {

struct EngineState;
class Surface;

// The window picture as the effects see it: they copy whole pictures or
// rectangles into it and then present it.

// Copies a whole picture into the window picture and presents it.
void ShowOnWindow(EngineState& state, const Surface& picture);
// Copies the rectangle (x, y, width, height) of `picture` to (toX, toY) of
// the window picture, clipped to both; nothing is presented yet.
void CopyRectToWindow(EngineState& state, const Surface& picture, int x, int y, int width, int height,
                      int toX, int toY);
// Copies the rectangle (x, y, width, height) of `picture` to the same place
// of the window picture and presents it: the rest of the window stays as it
// is, with anything drawn straight on it.
void ShowRectOnWindow(EngineState& state, const Surface& picture, int x, int y, int width, int height);
// Presents the window picture.
void RefreshWindow(EngineState& state);
// The picture the window shows now.
const Surface& CurrentWindowPicture(EngineState& state);

// Clipped copy between surfaces.
void CopyRect(const Surface& from, int x, int y, int width, int height, Surface& to, int toX, int toY);
// Whole-picture copy: the common area at (0, 0).
void CopyWhole(const Surface& from, Surface& to);

}  // namespace vellum
