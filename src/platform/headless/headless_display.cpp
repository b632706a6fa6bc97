/*
 * Keeps a copy of the presented picture, packed tightly at 3 bytes per pixel. Mode switching is
 * imitated through public fields that tests set and read. Exclusive modes exist only at 800x600,
 * and every attempt to enter one is recorded.
 */
#include "platform/headless/headless_display.h"

#include <cstring>

#include "platform/png_writer.h"

namespace vellum {

void HeadlessDisplay::Present(const PixelView& frame) {
    ++presentCount;
    width_ = frame.width;
    height_ = frame.height;
    // Rows are copied one at a time so that padding in the source stride is dropped; the stored
    // copy always has width*3 bytes per row, which is what LastFrame reports.
    frame_.resize(std::size_t(width_) * std::size_t(height_) * 3);
    for (int y = 0; y < height_; ++y)
        std::memcpy(frame_.data() + std::size_t(y) * std::size_t(width_) * 3,
                    frame.pixels + std::size_t(y) * std::size_t(frame.stride), std::size_t(width_) * 3);
}

void HeadlessDisplay::PresentRect(const PixelView& frame, int x, int y, int width, int height) {
    // A size change, or no earlier frame, leaves nothing to patch, so the whole frame is taken
    // instead. The rectangle is not clipped and must lie inside the frame.
    if (frame.width != width_ || frame.height != height_ || frame_.empty()) {
        Present(frame);
        return;
    }
    ++presentCount;
    const std::size_t row = std::size_t(width_) * 3;
    for (int r = y; r < y + height; ++r)
        std::memcpy(frame_.data() + std::size_t(r) * row + std::size_t(x) * 3,
                    frame.pixels + std::size_t(r) * std::size_t(frame.stride) + std::size_t(x) * 3,
                    std::size_t(width) * 3);
}

std::vector<int> HeadlessDisplay::ExclusiveDepths(int width, int height) {
    if (width != 800 || height != 600) return {};
    return offeredBitsPerPixel;
}

bool HeadlessDisplay::EnterDesktopFullScreen() {
    desktopFullScreen = desktopFullScreenWorks;
    return desktopFullScreen;
}

bool HeadlessDisplay::EnterExclusiveMode(int width, int height, int bitsPerPixel) {
    // Every attempt is recorded, failed ones included, so tests can check which depths were tried
    // and in what order.
    triedBitsPerPixel.push_back(bitsPerPixel);
    for (int supported : supportedBitsPerPixel) {
        if (supported == bitsPerPixel && width == 800 && height == 600) {
            exclusiveBitsPerPixel = bitsPerPixel;
            return true;
        }
    }
    return false;
}

bool HeadlessDisplay::SaveScreenshot(const std::string& path) {
    if (frame_.empty()) {
        // Nothing shown yet: the window is black.
        width_ = 800;
        height_ = 600;
        // The black frame stays stored, so a later 800x600 PresentRect patches onto it rather than
        // replacing the whole picture.
        frame_.assign(std::size_t(width_) * std::size_t(height_) * 3, 0);
    }
    return WritePng(path, LastFrame());
}

}  // namespace vellum
