#pragma once
#include <string>
#include <vector>

#include "platform/display.h"

namespace vellum {

// No window: keeps the last presented picture for screenshots and tests.
class HeadlessDisplay : public Display {
  public:
    void Present(const PixelView& frame) override;
    void PresentRect(const PixelView& frame, int x, int y, int width, int height) override;
    void SetCaption(const std::string& utf8) override { caption = utf8; }
    bool SaveScreenshot(const std::string& path) override;
    DesktopInfo Desktop() override { return desktopSize; }
    WindowGeometry Geometry() override { return windowGeometry; }
    void SetGeometry(const WindowGeometry& g) override { windowGeometry = g; }
    void SetBorder(WindowBorder b) override { border = b; }
    std::vector<int> ExclusiveDepths(int width, int height) override;
    bool EnterExclusiveMode(int width, int height, int bitsPerPixel) override;
    bool EnterDesktopFullScreen() override;
    void LeaveExclusiveMode() override {
        exclusiveBitsPerPixel = 0;
        desktopFullScreen = false;
    }
    void SetPointerShape(int shape) override { pointerShape = shape; }

    PixelView LastFrame() const { return {frame_.data(), width_, height_, width_ * 3}; }
    std::string caption;
    int presentCount = 0;
    DesktopInfo desktopSize{1920, 1080};
    WindowGeometry windowGeometry{560, 240, 800, 604};
    WindowBorder border = WindowBorder::Single;
    std::vector<int> offeredBitsPerPixel{32};    // exclusive 800x600 modes this "display" lists
    std::vector<int> supportedBitsPerPixel{32};  // those of them it can switch to
    std::vector<int> triedBitsPerPixel;
    int exclusiveBitsPerPixel = 0;  // 0: not in an exclusive mode
    bool desktopFullScreenWorks = true;
    bool desktopFullScreen = false;  // in the desktop-sized full screen
    int pointerShape = 0;            // the last shape set

  private:
    std::vector<std::uint8_t> frame_;
    int width_ = 0, height_ = 0;
};

}  // namespace vellum
