#pragma once
#include <cstdint>
#include <vector>

#include "platform/pixel_view.h"

namespace vellum {

// A 24-bit picture, three bytes per pixel in blue-green-red order, row 0 at
// the top, rows padded to a multiple of 4 bytes (an 800-pixel row is 2400).
class Surface {
  public:
    Surface() = default;
    Surface(int width, int height) { resize(width, height); }

    void resize(int width, int height) {
        width_ = width > 0 ? width : 0;
        height_ = height > 0 ? height : 0;
        stride_ = (width_ * 3 + 3) & ~3;
        pixels_.assign(std::size_t(stride_) * std::size_t(height_), 0);
    }
    int width() const { return width_; }
    int height() const { return height_; }
    int Stride() const { return stride_; }
    bool empty() const { return pixels_.empty(); }

    std::uint8_t* row(int y) { return pixels_.data() + std::size_t(y) * std::size_t(stride_); }
    const std::uint8_t* row(int y) const { return pixels_.data() + std::size_t(y) * std::size_t(stride_); }
    std::uint8_t* data() { return pixels_.data(); }
    const std::uint8_t* data() const { return pixels_.data(); }
    std::size_t ByteSize() const { return pixels_.size(); }

    void fill(std::uint8_t blue, std::uint8_t green, std::uint8_t red) {
        for (int y = 0; y < height_; ++y) {
            std::uint8_t* p = row(y);
            for (int x = 0; x < width_; ++x, p += 3) {
                p[0] = blue;
                p[1] = green;
                p[2] = red;
            }
        }
    }
    PixelView View() const { return PixelView{pixels_.data(), width_, height_, stride_}; }

  private:
    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    std::vector<std::uint8_t> pixels_;
};

constexpr int kStageWidth = 800;
constexpr int kStageHeight = 600;

}  // namespace vellum
