#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "graphics/animation_entry.h"
#include "graphics/jpeg_picture.h"
#include "graphics/recording_display.h"
#include "graphics/stage_fixture.h"

namespace vellum::test {

// The grey level that names frame k of the test animations (apart enough
// for JPEG to keep them apart).
inline int FrameGrey(int k) {
    return 20 + 25 * k;
}

// Which test frame a picture shows at (x, y): the nearest grey level, or -1.
inline int FrameShownAt(const Surface& picture, int x, int y) {
    if (picture.empty()) return -1;
    const int grey = BgrAt(picture, x, y)[1];
    for (int k = 0; k < 10; ++k)
        if (std::abs(grey - FrameGrey(k)) <= 6) return k;
    return -1;
}

// A recording display that can make one presentation slow: after showing a
// picture whose pixel (x, y) names frame `slowFrame`, the clock moves on by
// `lagMs`, as a slow decoder would make it.
class LaggingDisplay : public RecordingDisplay {
  public:
    explicit LaggingDisplay(VirtualClock& clock) : RecordingDisplay(clock), clock_(clock) {}
    void PresentRect(const PixelView& view, int, int, int, int) override { Present(view); }
    void Present(const PixelView& view) override {
        RecordingDisplay::Present(view);
        if (onPresent) onPresent();
        if (lagMs == 0 || FrameShownAt(last, probeX, probeY) != slowFrame) return;
        const std::uint64_t lag = lagMs;
        lagMs = 0;  // once
        clock_.SleepUntilMs(clock_.NowMs() + lag);
    }
    int probeX = 0, probeY = 0;
    int slowFrame = -1;
    std::uint64_t lagMs = 0;
    std::function<void()> onPresent;  // looks at the engine while a frame is on the screen

  private:
    VirtualClock& clock_;
};

// An engine with an animation archive written by the test.
class AnimationFixture : public StageFixture {
  protected:
    explicit AnimationFixture(const std::string& input = "") : StageFixture(input), display(platform.clock) {
        state->platform.display = display;
    }

    static std::vector<std::uint8_t> GreyJpeg(int w, int h, int k) {
        return EncodeJpegPicture(SolidPicture(w, h, std::uint8_t(FrameGrey(k)), std::uint8_t(FrameGrey(k)),
                                              std::uint8_t(FrameGrey(k))),
                                 95);
    }
    // Frames of w x h named by their number, with the given types.
    static AnimationSource GreyAnimation(std::uint32_t period, int w, int h, const std::vector<int>& types) {
        AnimationSource source;
        source.periodMs = period;
        source.storedWidth = w;
        source.storedHeight = h;
        for (std::size_t k = 0; k < types.size(); ++k)
            source.frames.push_back({std::uint16_t(types[k]), 0, 0, GreyJpeg(w, h, int(k))});
        return source;
    }
    void AddAnimation(const std::string& name, const AnimationSource& source) {
        animations.push_back({name, WriteAnimationEntry(source)});
    }
    void InstallAnimations() {
        std::string error;
        const auto bytes = WriteArchive(ArchiveLayout::Sized, animations, 0, error);
        ASSERT_TRUE(bytes) << error;
        const std::string path = dir.File("vx_anim.vlm");
        ASSERT_TRUE(platform.files.WriteFileAtomic(path, *bytes));
        state->archives.anim = ReadArchiveIndex(platform.files, path, ArchiveLayout::Sized);
        ASSERT_TRUE(state->archives.anim.Present());
    }
    // The test frame each presentation showed at (x, y), with its time after `start`.
    std::vector<std::pair<std::uint64_t, int>> ShownFrames(std::uint64_t start, int x, int y) const {
        std::vector<std::pair<std::uint64_t, int>> shown;
        for (const auto& f : display.frames) shown.push_back({f.ms - start, FrameShownAt(f.picture, x, y)});
        return shown;
    }

    LaggingDisplay display;
    std::vector<ArchiveEntry> animations;
};

}  // namespace vellum::test
