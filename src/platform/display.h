#pragma once
#include <string>

#include "platform/pixel_view.h"

namespace vellum {

struct DesktopInfo {
    int width = 0;
    int height = 0;
};

// The window that shows the 800x600 window picture.
class Display {
public:
    virtual ~Display() = default;
    // Copies the window picture to the window (scaled, aspect ratio kept).
    virtual void present(const PixelView& frame) = 0;
    virtual void setCaption(const std::string& utf8) = 0;
    // Writes the last presented window picture as PNG.
    virtual bool saveScreenshot(const std::string& path) = 0;
    virtual DesktopInfo desktop() = 0;
    // Full screen at the desktop's resolution (exclusive where it can be had)
    // or back to a window. Returns false when the mode cannot be entered.
    virtual bool setFullScreen(bool fullScreen, bool exclusive) = 0;
    virtual bool isFullScreen() = 0;
};

}  // namespace vellum
