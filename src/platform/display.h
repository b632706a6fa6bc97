#pragma once
#include <string>
#include <vector>

#include "platform/pixel_view.h"

namespace vellum {

struct DesktopInfo {
    int width = 0;
    int height = 0;
};

struct WindowGeometry {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const WindowGeometry&) const = default;
};

enum class WindowBorder { Single, Sizeable, None };

// The window that shows the 800x600 window picture.
class Display {
  public:
    virtual ~Display() = default;
    // Copies the window picture to the window (scaled, aspect ratio kept).
    virtual void Present(const PixelView& frame) = 0;
    // The same when only the rectangle (x, y, width, height) of the picture
    // changed since the last presentation; the rectangle lies inside it.
    virtual void PresentRect(const PixelView& frame, int x, int y, int width, int height) {
        (void)x, (void)y, (void)width, (void)height;
        Present(frame);
    }
    virtual void SetCaption(const std::string& utf8) = 0;
    // Writes the last presented window picture as PNG.
    virtual bool SaveScreenshot(const std::string& path) = 0;
    virtual DesktopInfo Desktop() = 0;
    virtual WindowGeometry Geometry() = 0;
    virtual void SetGeometry(const WindowGeometry& geometry) = 0;
    virtual void SetBorder(WindowBorder border) = 0;
    // The colour depths (bits per pixel) of the exclusive full-screen modes
    // of this size that the display offers; none where a compositor allows
    // none.
    virtual std::vector<int> ExclusiveDepths(int width, int height) = 0;
    // Switches the display to the exclusive full-screen mode of this size
    // and colour depth. False when it cannot be had.
    virtual bool EnterExclusiveMode(int width, int height, int bitsPerPixel) = 0;
    // Full screen at the desktop's own resolution, the picture scaled, for
    // where no exclusive mode can be had. False when it cannot be entered.
    virtual bool EnterDesktopFullScreen() = 0;
    // Leaves either kind of full screen.
    virtual void LeaveExclusiveMode() = 0;
    // The pointer's shape over the stage, by the window framework's cursor
    // numbers: 0 the default arrow, -21 the pointing hand, -3 the cross and
    // so on (see kPointerShape* below); numbers without a shape of their own
    // show the default.
    virtual void SetPointerShape(int shape) { (void)shape; }
};

inline constexpr int kPointerShapeDefault = 0;
inline constexpr int kPointerShapeArrow = -2;
inline constexpr int kPointerShapeCross = -3;
inline constexpr int kPointerShapeIBeam = -4;
inline constexpr int kPointerShapeSizeNESW = -6;
inline constexpr int kPointerShapeSizeNS = -7;
inline constexpr int kPointerShapeSizeNWSE = -8;
inline constexpr int kPointerShapeSizeWE = -9;
inline constexpr int kPointerShapeWait = -11;
inline constexpr int kPointerShapeNo = -18;
inline constexpr int kPointerShapeBusyArrow = -19;
inline constexpr int kPointerShapeHand = -21;
inline constexpr int kPointerShapeSizeAll = -22;

}  // namespace vellum
