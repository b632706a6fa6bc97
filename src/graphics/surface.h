#pragma once
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/pixel_view.h"

namespace vellum {

// A 24-bit picture, three bytes per pixel in blue-green-red order, row 0 at
// the top, rows padded to a multiple of 4 bytes (an 800-pixel row is 2400).
//
// Copies are deep. ShareFrom is the one exception: the two surfaces then
// hold the same pixels until either is written through a non-const accessor,
// which first gives the writer pixels of its own. So a picture that is only
// shown, like a frame of a looping animation, needs no copy; a later write
// pays the copy that the sharing saved.
class Surface {
  public:
    Surface() = default;
    Surface(int width, int height) { resize(width, height); }
    Surface(const Surface& other) { CopyFrom(other); }
    Surface(Surface&& other) noexcept { TakeFrom(other); }
    Surface& operator=(const Surface& other) {
        if (this != &other) CopyFrom(other);
        return *this;
    }
    Surface& operator=(Surface&& other) noexcept {
        if (this != &other) TakeFrom(other);
        return *this;
    }

    void resize(int width, int height) {
        width_ = width > 0 ? width : 0;
        height_ = height > 0 ? height : 0;
        stride_ = (width_ * 3 + 3) & ~3;
        Allocate(std::size_t(stride_) * std::size_t(height_));
    }
    int width() const { return width_; }
    int height() const { return height_; }
    int Stride() const { return stride_; }
    bool empty() const { return size_ == 0; }

    std::uint8_t* row(int y) { return data() + std::size_t(y) * std::size_t(stride_); }
    const std::uint8_t* row(int y) const { return data() + std::size_t(y) * std::size_t(stride_); }
    std::uint8_t* data() {
        if (shared_) [[unlikely]]
            Unshare();
        return pixels_.get();
    }
    const std::uint8_t* data() const { return pixels_.get(); }
    std::size_t ByteSize() const { return size_; }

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
    PixelView View() const { return PixelView{pixels_.get(), width_, height_, stride_}; }

    // Takes the size and the pixels of `other` without copying them (see
    // above). Only the engine thread shares: a surface that pixel work on
    // worker threads writes is made its own (data()) before the work starts.
    void ShareFrom(const Surface& other) {
        if (this == &other) return;
        width_ = other.width_;
        height_ = other.height_;
        stride_ = other.stride_;
        size_ = other.size_;
        pixels_ = other.pixels_;
        shared_ = other.shared_ = pixels_ != nullptr;
    }
    // Whether both hold the very same pixels now.
    bool SharesPixelsWith(const Surface& other) const {
        return pixels_ != nullptr && pixels_ == other.pixels_;
    }

  private:
    void Allocate(std::size_t size) {
        // Zeroed, like a fresh picture; the old pixels, maybe shared, are left alone.
        pixels_ = size ? std::shared_ptr<std::uint8_t[]>(new std::uint8_t[size]()) : nullptr;
        size_ = size;
        shared_ = false;
    }
    void Unshare() {
        shared_ = false;
        if (pixels_.use_count() <= 1) return;
        std::shared_ptr<std::uint8_t[]> own(new std::uint8_t[size_]);
        std::memcpy(own.get(), pixels_.get(), size_);
        pixels_ = std::move(own);
    }
    void CopyFrom(const Surface& other) {
        // A picture of the same size is copied into the pixels already held.
        if (other.size_ != size_ || shared_ || !pixels_) {
            pixels_ = other.size_ ? std::shared_ptr<std::uint8_t[]>(new std::uint8_t[other.size_]) : nullptr;
            size_ = other.size_;
            shared_ = false;
        }
        width_ = other.width_;
        height_ = other.height_;
        stride_ = other.stride_;
        if (size_) std::memcpy(pixels_.get(), other.pixels_.get(), size_);
    }
    void TakeFrom(Surface& other) {
        width_ = other.width_;
        height_ = other.height_;
        stride_ = other.stride_;
        size_ = other.size_;
        shared_ = other.shared_;
        pixels_ = std::move(other.pixels_);
        other.width_ = other.height_ = other.stride_ = 0;
        other.size_ = 0;
        other.shared_ = false;
    }

    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    std::size_t size_ = 0;
    std::shared_ptr<std::uint8_t[]> pixels_;
    // Set when the pixels may be held by another surface too; cleared by the
    // first write, which checks.
    mutable bool shared_ = false;
};

constexpr int kStageWidth = 800;
constexpr int kStageHeight = 600;

}  // namespace vellum
