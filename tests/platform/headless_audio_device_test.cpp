/*
 * Tests that HeadlessAudioDevice, driven by a VirtualClock, pulls from its AudioSource on each
 * Update exactly the frames due for the time since open, and can keep a copy of what it pulled.
 * CountingSource records the format given to Prepare, fills each buffer with a rising counter, and
 * counts the frames rendered.
 */
#include "platform/headless/headless_audio_device.h"

#include <gtest/gtest.h>

#include "platform/headless/virtual_clock.h"

namespace vellum {
namespace {

struct CountingSource : AudioSource {
    void Prepare(const AudioOutputFormat& f) override { format = f; }
    void Render(std::int16_t* out, std::size_t frames) override {
        // Writes frames × channels interleaved samples, each the next counter value cast to int16.
        for (std::size_t i = 0; i < frames * std::size_t(format.channels); ++i) out[i] = std::int16_t(next++);
        rendered += frames;
    }
    AudioOutputFormat format{0, 0};
    std::size_t rendered = 0;
    int next = 0;
};

TEST(HeadlessAudioDevice, PullsTheFramesDueByTheClock) {
    VirtualClock clock;
    clock.SleepMs(500);  // opened later than the start
    HeadlessAudioDevice device(clock, {44100, 2});
    CountingSource source;
    ASSERT_TRUE(device.open(source));
    EXPECT_EQ(source.format.samplesPerSecond, 44100);
    // No time has passed since open, so nothing is due even though the clock already reads 500 ms.
    device.Update();
    EXPECT_EQ(source.rendered, 0u);
    clock.SleepMs(10);
    device.Update();
    // 10 ms at 44100 frames per second is 441 frames.
    EXPECT_EQ(source.rendered, 441u);
    clock.SleepMs(1000);
    device.Update();
    // The second Update at the same clock time adds nothing, so the total is 441 + 44100.
    device.Update();
    EXPECT_EQ(source.rendered, 441u + 44100u);
}

TEST(HeadlessAudioDevice, KeepsWhatItHeardWhenAsked) {
    VirtualClock clock;
    HeadlessAudioDevice device(clock, {8000, 1});
    CountingSource source;
    device.open(source);
    device.StartCapture();
    clock.SleepMs(1);
    device.Update();
    // 1 ms at 8000 frames per second, mono, is 8 samples, so the counter runs from 0 to 7.
    EXPECT_EQ(device.Captured(), (std::vector<std::int16_t>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(HeadlessAudioDevice, PullsNothingWhenClosed) {
    VirtualClock clock;
    HeadlessAudioDevice device(clock);
    CountingSource source;
    device.open(source);
    device.close();
    EXPECT_FALSE(device.IsOpen());
    clock.SleepMs(100);
    device.Update();
    // Time passed, but the closed device renders nothing.
    EXPECT_EQ(source.rendered, 0u);
}

}  // namespace
}  // namespace vellum
