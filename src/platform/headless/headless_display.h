#pragma once
#include <string>
#include <vector>

#include "platform/display.h"

namespace vellum {

// No window: keeps the last presented picture for screenshots and tests.
class HeadlessDisplay : public Display {
public:
    void present(const PixelView& frame) override;
    void setCaption(const std::string& utf8) override { caption = utf8; }
    bool saveScreenshot(const std::string& path) override;
    DesktopInfo desktop() override { return {1920, 1080}; }
    bool setFullScreen(bool fullScreen, bool) override {
        fullScreen_ = fullScreen;
        return true;
    }
    bool isFullScreen() override { return fullScreen_; }

    PixelView lastFrame() const { return {frame_.data(), width_, height_, width_ * 3}; }
    std::string caption;
    int presentCount = 0;

private:
    std::vector<std::uint8_t> frame_;
    int width_ = 0, height_ = 0;
    bool fullScreen_ = false;
};

}  // namespace vellum
