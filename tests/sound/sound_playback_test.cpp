/*
 * Tests the playback layer against a headless sound card whose time is a virtual clock, so an
 * effect, loop or voice stays active for exactly the time its samples last. The fixture builds an
 * engine state from platform services that carry the headless device, then starts sound on it;
 * every play call in a test relies on that start. AdvanceMs is the only way time passes: it moves
 * the clock, then polls, so the mixer consumes samples and the playing checks see the result.
 */
#include "sound/sound_playback.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/headless/headless_audio_device.h"
#include "sound/ogg_voice.h"
#include "sound/sound_output.h"
#include "sound/wady_encoder.h"
#include "support/test_platform.h"

namespace vellum {
namespace {

// Interleaved 440 Hz sine of amplitude 8000, the same value on every channel, giving frames ×
// channels samples.
std::vector<std::int16_t> Tone(std::size_t frames, int channels, int rate) {
    std::vector<std::int16_t> out;
    for (std::size_t f = 0; f < frames; ++f)
        for (int ch = 0; ch < channels; ++ch)
            out.push_back(std::int16_t(std::lround(8000 * std::sin(2 * M_PI * 440 * double(f) / rate))));
    return out;
}

// The engine with a headless sound card on the virtual clock.
class SoundPlaybackTest : public testing::Test {
  protected:
    // The device is put into the services before the state is made from them, so the engine's
    // sound uses the headless card; if starting fails, every test stops here.
    void SetUp() override {
        services.audio = device;
        state = std::make_unique<EngineState>(services);
        ASSERT_TRUE(StartSound(sound(), device));
    }
    SoundState& sound() { return state->sound; }
    // The poll comes after the sleep, so a check made after AdvanceMs sees the samples consumed in
    // that time.
    void AdvanceMs(std::uint64_t ms) {
        platform.clock.SleepMs(ms);
        PollSound(*state);
    }

    // Members start in declaration order: the device needs the platform's clock and the services
    // copy the platform's, so platform must stay first.
    test::TestPlatform platform;
    HeadlessAudioDevice device{platform.clock};
    PlatformServices services = platform.Services();
    std::unique_ptr<EngineState> state;
};

// 11025 frames at 22050 Hz last 500 ms: the effect is still active at 499 ms and done at 501 ms.
TEST_F(SoundPlaybackTest, AnEffectPlaysOnceInSlotOneUntilItsSamplesAreConsumed) {
    // 0.5 s at 22,050 Hz.
    const auto effect = EncodeWadyBlock(Tone(11025, 1, 22050), 1, 22050);
    ASSERT_TRUE(PlayEffectEntry(sound(), effect, false));
    EXPECT_TRUE(sound().mixer.HasBuffer(kSlotEffect));
    EXPECT_FALSE(sound().mixer.HasBuffer(kSlotLoopingEffect));
    EXPECT_TRUE(IsVoiceOrEffectPlaying(*state));
    AdvanceMs(499);
    EXPECT_TRUE(IsVoiceOrEffectPlaying(*state));
    AdvanceMs(2);
    EXPECT_FALSE(IsVoiceOrEffectPlaying(*state));
}

// 2205 stereo frames are 0.1 s, so after 5 s the effect can only still be playing because it
// loops.
TEST_F(SoundPlaybackTest, ALoopingEffectPlaysInSlotTwoUntilStopped) {
    const auto effect = EncodeWadyBlock(Tone(2205, 2, 22050), 2, 22050);
    ASSERT_TRUE(PlayEffectEntry(sound(), effect, true));
    AdvanceMs(5000);
    EXPECT_TRUE(IsSlotPlaying(sound(), kSlotLoopingEffect));
    EXPECT_FALSE(IsVoiceOrEffectPlaying(*state));  // the looping channel does not hold the script
    StopSlot(sound(), kSlotLoopingEffect);
    EXPECT_FALSE(IsSlotPlaying(sound(), kSlotLoopingEffect));
}

TEST_F(SoundPlaybackTest, AVoicePlaysInSlotZeroAtTheVoiceVolume) {
    // Voice, effect, music and the fourth source in that order, as the later volume test shows;
    // the voice slot takes -1000.
    sound().volumes = {-1000, -2000, -3000, 0};
    const auto voice = EncodeOggVorbis(Tone(16000, 1, 16000), 1, 16000);
    ASSERT_TRUE(PlayVoiceEntry(sound(), voice));
    EXPECT_EQ(sound().mixer.Volume(kSlotVoice), -1000);
    EXPECT_TRUE(IsVoiceOrEffectPlaying(*state));
    // 16000 frames at 16 kHz are one second; 1001 ms passes its end.
    AdvanceMs(1001);
    EXPECT_FALSE(IsVoiceOrEffectPlaying(*state));
}

TEST_F(SoundPlaybackTest, ADamagedVoiceLeavesTheVoiceSlotAsItWas) {
    ASSERT_TRUE(PlayVoiceEntry(sound(), EncodeOggVorbis(Tone(16000, 1, 16000), 1, 16000)));
    // 300 bytes of the value 7 do not decode, and the voice already in the slot keeps playing.
    EXPECT_FALSE(PlayVoiceEntry(sound(), std::vector<std::uint8_t>(300, 7)));
    EXPECT_TRUE(IsSlotPlaying(sound(), kSlotVoice));
}

// An effect cut short still plays what is there, for the length its header
// gives; one without a block to decode plays nothing.
TEST_F(SoundPlaybackTest, ACutEffectPlaysWhatIsThereAndABrokenOnePlaysNothing) {
    auto effect = EncodeWadyBlock(Tone(1000, 1, 22050), 1, 22050);
    effect.resize(effect.size() - 10);
    EXPECT_TRUE(PlayEffectEntry(sound(), effect, false));
    EXPECT_TRUE(IsVoiceOrEffectPlaying(*state));
    // Cleared, so the final check only sees the two failed attempts below.
    StopSlot(sound(), kSlotEffect);
    // Six bytes after the header are fewer than a block's four leading bytes, count and first
    // sample.
    effect.resize(kWadyHeaderSize + 6);
    EXPECT_FALSE(PlayEffectEntry(sound(), effect, false));
    EXPECT_FALSE(PlayEffectEntry(sound(), std::vector<std::uint8_t>(300, 7), false));
    EXPECT_FALSE(IsVoiceOrEffectPlaying(*state));
}

TEST_F(SoundPlaybackTest, EachSlotTakesItsVolumeSource) {
    // Voice -100, effect -200, music -300, and -400 for the fourth source.
    sound().volumes = {-100, -200, -300, -400};
    const auto effect = EncodeWadyBlock(Tone(2000, 1, 22050), 1, 22050);
    const auto music = EncodeWadyDelta(Tone(2000, 1, 22050), 1, 22050);
    PlayEffectEntry(sound(), effect, false);
    PlayEffectEntry(sound(), effect, true);
    // The animation sound starts at the effect volume and takes the music volume once the volumes
    // are applied again.
    PlayAnimationSoundEntry(sound(), music, 0);
    EXPECT_EQ(sound().mixer.Volume(kSlotAnimationSound), -200);  // the effect volume when it starts
    ApplySoundVolumes(sound());
    EXPECT_EQ(sound().mixer.Volume(kSlotEffect), -200);
    EXPECT_EQ(sound().mixer.Volume(kSlotLoopingEffect), -200);
    EXPECT_EQ(sound().mixer.Volume(kSlotAnimationSound), -300);  // the music volume afterwards
    // With a fade under way (a non-zero step) the music slot follows the fade level instead of the
    // music volume.
    sound().fadeStep = 100;
    sound().fadeLevel = -1500;
    EXPECT_EQ(SlotVolume(sound(), kSlotMusic), -1500);
    EXPECT_EQ(SlotVolume(sound(), kSlotReserved6), -400);
    EXPECT_EQ(SlotVolume(sound(), kSlotVoice), -100);
}

TEST_F(SoundPlaybackTest, MutingSilencesTheOutputAndUnmutingRestoresIt) {
    // One second of the constant level 16000 at 44.1 kHz, looping, so the output holds that level
    // for as long as it plays.
    PlayEffectEntry(sound(), EncodeWadyBlock(std::vector<std::int16_t>(44100, 16000), 1, 44100), true);
    SetSoundMuted(sound(), true);
    EXPECT_EQ(sound().mixer.MasterVolume(), -9999);
    device.StartCapture();
    AdvanceMs(10);
    // -9999 as master volume yields pure zeros, not merely quiet output.
    for (std::int16_t s : device.Captured()) ASSERT_EQ(s, 0);
    SetSoundMuted(sound(), false);
    EXPECT_EQ(sound().mixer.MasterVolume(), 0);
    device.StartCapture();
    AdvanceMs(10);
    // After unmuting, the newest captured sample is back near the effect's level of 16000.
    EXPECT_NEAR(device.Captured().back(), 16000, 600);
}

TEST_F(SoundPlaybackTest, StoppingTheMusicEmptiesBothMusicSlots) {
    // 176400 bytes are one second of 16-bit stereo at 44.1 kHz, so each slot holds four seconds.
    sound().mixer.PlayStream(kSlotMusic, PcmFormat{2, 44100, 16}, 4 * 176400, 0);
    sound().mixer.PlayStream(kSlotSecondMusic, PcmFormat{2, 44100, 16}, 4 * 176400, 0);
    ASSERT_TRUE(sound().mixer.HasBuffer(kSlotSecondMusic));
    StopMusic(*state);
    EXPECT_FALSE(sound().mixer.HasBuffer(kSlotMusic));
    EXPECT_FALSE(sound().mixer.HasBuffer(kSlotSecondMusic));
}

// Without a device, starting and playing report failure, nothing counts as playing, and polling
// and applying volumes must simply return.
TEST(SoundWithoutDevice, EveryOperationDoesNothing) {
    test::TestPlatform platform;
    auto state = platform.MakeState();
    EXPECT_FALSE(StartSound(state->sound, NullAudioDevice::Instance()));
    const auto effect = EncodeWadyBlock(Tone(1000, 1, 22050), 1, 22050);
    EXPECT_FALSE(PlayEffectEntry(state->sound, effect, false));
    EXPECT_FALSE(IsVoiceOrEffectPlaying(*state));
    PollSound(*state);
    ApplyVolumes(*state);
}

}  // namespace
}  // namespace vellum
