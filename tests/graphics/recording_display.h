#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "graphics/surface.h"
#include "platform/clock.h"
#include "platform/headless/headless_display.h"

namespace vellum::test {

// Keeps the time of every presented window picture, the pictures shown
// within chosen windows of time (after `origin`) and the last picture.
class RecordingDisplay : public HeadlessDisplay {
  public:
    explicit RecordingDisplay(Clock& clock) : clock_(clock) {}
    struct Frame {
        std::uint64_t ms;
        Surface picture;  // empty outside the kept windows
    };
    void PresentRect(const PixelView& view, int, int, int, int) override { Present(view); }
    void Present(const PixelView& view) override {
        HeadlessDisplay::Present(view);
        const std::uint64_t now = clock_.NowMs();
        copy(view, last);
        Frame frame{now, Surface()};
        if (Kept(now - origin)) copy(view, frame.picture);
        frames.push_back(std::move(frame));
    }
    // The last kept picture shown at or before `ms`.
    const Surface* at(std::uint64_t ms) const {
        const Surface* found = nullptr;
        for (const Frame& f : frames)
            if (f.ms <= ms && !f.picture.empty()) found = &f.picture;
        return found;
    }
    void reset(std::uint64_t newOrigin, std::vector<std::pair<std::uint64_t, std::uint64_t>> windows) {
        frames.clear();
        origin = newOrigin;
        keep = std::move(windows);
    }

    std::vector<Frame> frames;
    Surface last;
    std::uint64_t origin = 0;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> keep;  // relative [from, to]; none: keep all

  private:
    bool Kept(std::uint64_t relative) const {
        if (keep.empty()) return true;
        for (const auto& [from, to] : keep)
            if (relative >= from && relative <= to) return true;
        return false;
    }
    static void copy(const PixelView& view, Surface& to) {
        if (to.width() != view.width || to.height() != view.height) to.resize(view.width, view.height);
        for (int y = 0; y < view.height; ++y)
            std::copy_n(view.pixels + std::size_t(y) * std::size_t(view.stride), std::size_t(view.width) * 3,
                        to.row(y));
    }
    Clock& clock_;
};

}  // namespace vellum::test
