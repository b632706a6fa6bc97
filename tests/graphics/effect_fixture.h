#pragma once
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "graphics/recording_display.h"
#include "graphics/stage_fixture.h"

namespace vellum::test {

// A display that also notes, at every presentation, whether the engine was
// held as a long effect holds it (Busy and EffectPumping) and its run mode.
class WatchingDisplay : public RecordingDisplay {
  public:
    WatchingDisplay(Clock& clock, const RunState& run) : RecordingDisplay(clock), run_(run) {}
    void Present(const PixelView& view) override {
        RecordingDisplay::Present(view);
        held.push_back(run_.Busy && run_.EffectPumping);
        modes.push_back(run_.RunMode);
    }
    std::vector<bool> held;
    std::vector<int> modes;

  private:
    const RunState& run_;
};

// A picture that names its pixels: blue and green are x and y (mod 256),
// red is 100 + x / 256 + 4 * (y / 256), never black.
inline std::array<int, 3> NamedPixel(int x, int y) {
    return {x & 255, y & 255, 100 + (x >> 8) + 4 * (y >> 8)};
}
inline Surface NamedPicture(int w, int h) {
    Surface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto p = NamedPixel(x, y);
            for (int c = 0; c < 3; ++c) s.row(y)[x * 3 + c] = std::uint8_t(p[std::size_t(c)]);
        }
    return s;
}

// The stage fixture with a watching display, BackBuffer and the window
// showing the named picture, and the clock's start noted.
class EffectFixture : public StageFixture {
  protected:
    explicit EffectFixture(const std::string& input = "")
        : StageFixture(input), watcher(platform.clock, state->run) {
        state->platform.display = watcher;
        state->surfaces.BackBuffer = NamedPicture(kStageWidth, kStageHeight);
        state->stage.windowPicture = state->surfaces.BackBuffer;
        watcher.reset(platform.clock.NowMs(), {});
    }
    std::uint64_t Since(const RecordingDisplay::Frame& frame) const { return frame.ms - watcher.origin; }
    // Every pixel of a sampled grid (and the four edges) against `expected`.
    template <typename Expected>
    void ExpectFrame(const Surface& frame, Expected expected, const std::string& what) {
        int failures = 0;
        auto check = [&](int x, int y) {
            if (failures >= 5 || BgrAt(frame, x, y) == expected(x, y)) return;
            ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ")";
            ++failures;
        };
        for (int y = 0; y < kStageHeight; y += 13)
            for (int x = 0; x < kStageWidth; x += 7) check(x, y);
        for (int i = 0; i < kStageWidth; ++i) check(i, 0), check(i, kStageHeight - 1);
        for (int i = 0; i < kStageHeight; ++i) check(0, i), check(kStageWidth - 1, i);
    }
    void ExpectNoEffectLeft() {
        EXPECT_FALSE(state->run.Busy);
        EXPECT_FALSE(state->run.EffectPumping);
        EXPECT_EQ(state->stage.windowShift.x, 0);
        EXPECT_EQ(state->stage.windowShift.y, 0);
    }
    WatchingDisplay watcher;
};

// `look` moved by (dx, dy), black where it does not reach.
template <typename Look>
auto Shifted(Look look, int dx, int dy) {
    return [look, dx, dy](int x, int y) -> std::array<int, 3> {
        const int sx = x - dx, sy = y - dy;
        if (sx < 0 || sy < 0 || sx >= kStageWidth || sy >= kStageHeight) return {0, 0, 0};
        return look(sx, sy);
    };
}

}  // namespace vellum::test
