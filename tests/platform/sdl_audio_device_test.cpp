#include "platform/sdl/sdl_audio_device.h"

#include "sound/mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace vellum {
namespace {

struct CountingSource : AudioSource {
    void Prepare(const AudioOutputFormat& f) override { format = f; }
    void Render(std::int16_t* out, std::size_t frames) override {
        std::fill(out, out + frames * std::size_t(format.channels), std::int16_t(0));
        rendered += frames;
    }
    AudioOutputFormat format{0, 0};
    std::atomic<std::size_t> rendered{0};
};

// SDL's dummy driver runs the callback on its own thread without a sound card.
TEST(SdlAudioDevice, PullsFromTheSourceOnItsThreadUntilClosed) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudioDevice device;
    CountingSource source;
    ASSERT_TRUE(device.open(source)) << SDL_GetError();
    EXPECT_TRUE(device.IsOpen());
    EXPECT_EQ(source.format.samplesPerSecond, 44100);
    EXPECT_EQ(source.format.channels, 2);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (source.rendered == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(source.rendered.load(), 0u);
    device.close();
    EXPECT_FALSE(device.IsOpen());
    const std::size_t atClose = source.rendered;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(source.rendered.load(), atClose);
    ::unsetenv("SDL_AUDIODRIVER");
}

// The engine fills and empties slots while the device thread mixes them:
// buffers change hands without either side waiting, and none is lost or
// freed while in use (the sanitizer build checks the latter).
TEST(SdlAudioDevice, TheMixerChangesHandsWithTheDeviceThread) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    Mixer mixer;
    SdlAudioDevice device;
    ASSERT_TRUE(device.open(mixer)) << SDL_GetError();
    const PcmFormat format{2, 22050, 16};
    for (int i = 0; i < 3000; ++i) {
        const int slot = i % kSoundSlotCount;
        const bool loop = i % 2 == 0;
        if (i % 3 == 2) {
            mixer.Stop(slot);
            EXPECT_FALSE(mixer.IsPlaying(slot));
        } else {
            mixer.Play(slot, format, std::vector<std::uint8_t>(400, std::uint8_t(i)), loop, -100 * slot);
            EXPECT_TRUE(!loop || mixer.IsPlaying(slot));
        }
        if (i % 100 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    mixer.Play(3, format, std::vector<std::uint8_t>(400, 1), true, 0);
    device.close();
    EXPECT_TRUE(mixer.IsPlaying(3));
    ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace vellum
