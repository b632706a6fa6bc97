/*
 * Exercises the Mixer, which holds PCM buffers in numbered slots and sums them into 16-bit output
 * whenever Render is called. Each test fills slots through Play or PlayStream, pulls frames
 * through the fixture's Render helper at the default 44.1 kHz stereo output, and then checks
 * sample values, playing state or play cursors. The cases cover one-shot and looping ends, mixing
 * and clipping, gain given in hundredths of a decibel, resampling, 8-bit input, mono output,
 * replacing and stopping slots, refused buffers, and stream rings refilled behind the cursor.
 * VolumeToGain is also checked on its own.
 */
#include "sound/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/bytes.h"

namespace vellum {
namespace {

using Bytes = std::vector<std::uint8_t>;

// `frames` frames of a constant 16-bit value.
Bytes Constant16(std::size_t frames, int channels, std::int16_t value) {
    // Each sample takes two bytes. The cast to uint16_t keeps the bit pattern, so negative values
    // such as -300 come back unchanged when read as int16_t.
    Bytes out(frames * std::size_t(channels) * 2);
    for (std::size_t i = 0; i < out.size(); i += 2) StoreU16(&out[i], std::uint16_t(value));
    return out;
}

class MixerTest : public testing::Test {
  protected:
    // Renders `frames` frames of 44.1 kHz stereo.
    std::vector<std::int16_t> Render(std::size_t frames) {
        // The output is interleaved with two samples per frame. Left samples sit at even indices
        // and right samples at odd ones, and the tests index it that way.
        std::vector<std::int16_t> out(frames * 2);
        mixer.Render(out.data(), frames);
        return out;
    }
    Mixer mixer;
    const PcmFormat stereo{2, 44100, 16};
};

TEST_F(MixerTest, AOneShotPlaysUntilItsLastSampleIsConsumed) {
    ASSERT_TRUE(mixer.Play(1, stereo, Constant16(100, 2, 1000), false, 0));
    EXPECT_TRUE(mixer.IsPlaying(1));  // at once, before the device has taken it
    // This renders 99 of the 100 frames, so one frame is still pending and the slot must still
    // count as playing. out[197] is the right sample of frame 98, the last frame rendered.
    auto out = Render(99);
    EXPECT_EQ(out[0], 1000);
    EXPECT_EQ(out[197], 1000);
    EXPECT_TRUE(mixer.IsPlaying(1));
    // Consuming the hundredth frame ends the one-shot.
    Render(1);
    EXPECT_FALSE(mixer.IsPlaying(1));
    EXPECT_TRUE(mixer.HasBuffer(1));  // ended, but still held until emptied
    // An ended slot gives silence, even though HasBuffer still reports it.
    out = Render(10);
    EXPECT_EQ(out[0], 0);
}

TEST_F(MixerTest, ALoopingBufferStartsOverAndKeepsPlaying) {
    // Three mono frames: the first is set to 300 and the other two are 0. Each restart of the loop
    // therefore shows as a 300 every third frame.
    Bytes pcm = Constant16(3, 1, 0);
    StoreU16(&pcm[0], 300);
    mixer.Play(2, PcmFormat{1, 44100, 16}, pcm, true, 0);
    const auto out = Render(7);
    const std::vector<std::int16_t> left = {out[0], out[2], out[4], out[6], out[8], out[10], out[12]};
    EXPECT_EQ(left, (std::vector<std::int16_t>{300, 0, 0, 300, 0, 0, 300}));
    EXPECT_EQ(out[1], 300);  // mono goes to both sides
    // A long render wraps the three-frame buffer many times, and a looping slot does not stop on
    // its own.
    Render(100000);
    EXPECT_TRUE(mixer.IsPlaying(2));
}

TEST_F(MixerTest, SlotsAreMixedTogether) {
    mixer.Play(0, stereo, Constant16(50, 2, 1000), false, 0);
    mixer.Play(5, stereo, Constant16(50, 2, -300), false, 0);
    // Slots are summed sample by sample: 1000 + (-300) = 700.
    EXPECT_EQ(Render(1)[0], 700);
}

TEST_F(MixerTest, TheSumIsClippedNotWrapped) {
    mixer.Play(0, stereo, Constant16(10, 2, 30000), false, 0);
    mixer.Play(1, stereo, Constant16(10, 2, 30000), false, 0);
    // 30000 + 30000 = 60000 would wrap to a negative value in 16 bits. The test expects the sum to
    // be held at the int16 maximum, 32767.
    EXPECT_EQ(Render(1)[0], 32767);
}

struct VolumeCase {
    int slotVolume;
    int masterVolume;
    int expected;  // output for an input of 10000
};

class MixerVolume : public MixerTest, public testing::WithParamInterface<VolumeCase> {};

TEST_P(MixerVolume, AppliesHundredthsOfADecibelAsGain) {
    const VolumeCase& c = GetParam();
    mixer.SetMasterVolume(c.masterVolume);
    mixer.Play(3, stereo, Constant16(10, 2, 10000), true, c.slotVolume);
    // The cases match a gain of 10^(volume/2000). For example, -600 gives about 0.5012, so 10000
    // becomes about 5012, and -2000 gives 0.1. Slot and master volumes combine as if added, so
    // -1000 with -1000 also gives 1000. A tolerance of 1 allows for rounding.
    EXPECT_NEAR(Render(1)[0], c.expected, 1);
}

// -10000 and anything lower come out silent, positive slot volumes are held at full gain, and a
// master volume of -9999 lands within one of zero.
INSTANTIATE_TEST_SUITE_P(Cases, MixerVolume,
                         testing::Values(VolumeCase{0, 0, 10000}, VolumeCase{-600, 0, 5012},
                                         VolumeCase{-2000, 0, 1000}, VolumeCase{-1000, -1000, 1000},
                                         VolumeCase{-10000, 0, 0}, VolumeCase{-20000, 0, 0},
                                         VolumeCase{500, 0, 10000},  // louder than full is full
                                         VolumeCase{0, -9999, 0}));  // muted

TEST_F(MixerTest, VolumeChangesReachAPlayingSlot) {
    mixer.Play(3, stereo, Constant16(10, 2, 10000), true, 0);
    Render(1);
    // A volume change applies to a slot that is already playing: the next frame is scaled by 0.1.
    mixer.SetVolume(3, -2000);
    EXPECT_EQ(mixer.Volume(3), -2000);
    EXPECT_EQ(Render(1)[0], 1000);
}

TEST_F(MixerTest, ResamplesToTheDeviceRate) {
    // 22,050 Hz mono ramp: each source frame lasts two device frames, the
    // second halfway to the next.
    Bytes pcm(4 * 2);
    // The source samples are 0, 1000, 2000 and 3000.
    for (int i = 0; i < 4; ++i) StoreU16(&pcm[std::size_t(2 * i)], std::uint16_t(i * 1000));
    mixer.Play(0, PcmFormat{1, 22050, 16}, pcm, false, 0);
    const auto out = Render(10);
    std::vector<std::int16_t> left;
    for (std::size_t i = 0; i < out.size(); i += 2) left.push_back(out[i]);
    // The odd device frames are linear midpoints between neighbouring source frames. The last
    // source frame has nothing after it, so it repeats as 3000, and after that the ended slot is
    // silent.
    EXPECT_EQ(left, (std::vector<std::int16_t>{0, 500, 1000, 1500, 2000, 2500, 3000, 3000, 0, 0}));
    EXPECT_FALSE(mixer.IsPlaying(0));
}

TEST_F(MixerTest, EightBitUnsignedSamplesAreCentred) {
    // 8-bit samples are unsigned and centred on 0x80, and each step is worth 256. So 0xC0, which
    // is 64 above the centre, gives 16384, and 0x00, which is 128 below, gives -32768.
    mixer.Play(1, PcmFormat{1, 44100, 8}, Bytes{0x80, 0xC0, 0x00}, false, 0);
    const auto out = Render(3);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[2], 16384);
    EXPECT_EQ(out[4], -32768);
}

TEST_F(MixerTest, AMonoDeviceHearsBothSidesAveraged) {
    // With one output channel, Render writes a single sample per frame.
    mixer.SetOutputFormat({44100, 1});
    mixer.Play(1, stereo, Bytes{0xE8, 0x03, 0x00, 0x00}, false, 0);  // 1000 left, 0 right
    std::int16_t out = 0;
    mixer.Render(&out, 1);
    // The two sides are averaged: (1000 + 0) / 2 = 500.
    EXPECT_EQ(out, 500);
}

TEST_F(MixerTest, FillingASlotReplacesWhatItHeld) {
    mixer.Play(1, stereo, Constant16(1000, 2, 111), false, 0);
    Render(10);
    // Playing into an occupied slot drops the rest of the old buffer at once.
    mixer.Play(1, stereo, Constant16(1000, 2, 222), false, 0);
    EXPECT_EQ(Render(1)[0], 222);
}

TEST_F(MixerTest, StoppingEmptiesTheSlot) {
    mixer.Play(2, stereo, Constant16(100, 2, 500), true, 0);
    Render(10);
    mixer.Stop(2);
    EXPECT_FALSE(mixer.IsPlaying(2));
    EXPECT_FALSE(mixer.HasBuffer(2));
    EXPECT_EQ(Render(1)[0], 0);
    mixer.Stop(2);  // stopping an empty slot is harmless
}

TEST_F(MixerTest, UnplayableBuffersLeaveTheSlotEmpty) {
    // A three-channel format, 24-bit samples, a 3-byte buffer (shorter than one 4-byte stereo
    // frame) and slot 8 are each refused, and slot 1 stays empty.
    EXPECT_FALSE(mixer.Play(1, PcmFormat{3, 44100, 16}, Constant16(10, 3, 1), false, 0));
    EXPECT_FALSE(mixer.Play(1, PcmFormat{2, 44100, 24}, Bytes(60, 1), false, 0));
    EXPECT_FALSE(mixer.Play(1, stereo, Bytes(3, 1), false, 0));  // not one whole frame
    EXPECT_FALSE(mixer.Play(8, stereo, Constant16(10, 2, 1), false, 0));
    EXPECT_FALSE(mixer.HasBuffer(1));
}

TEST_F(MixerTest, AStreamIsRefilledBehindItsPlayCursor) {
    // A ring of four 10-frame segments, as music streams use.
    const std::size_t segment = 10 * 4;
    ASSERT_TRUE(mixer.PlayStream(3, stereo, 4 * segment, 0));
    for (int s = 0; s < 4; ++s)
        mixer.write(3, std::size_t(s) * segment, Constant16(10, 2, std::int16_t(100 * (s + 1))));
    // PlayCursor counts bytes from the start of the buffer.
    EXPECT_EQ(mixer.PlayCursor(3), 0u);
    auto out = Render(25);
    EXPECT_EQ(out[0], 100);
    // Frame 24 lies in segment 2 (frames 20–29), which holds 300.
    EXPECT_EQ(out[2 * 24], 300);
    // 25 frames of 4 bytes each make 100 bytes.
    EXPECT_EQ(mixer.PlayCursor(3), 25u * 4u);
    // Segment 0 has played: refill it while segment 2 plays.
    mixer.write(3, 0, Constant16(10, 2, 500));
    out = Render(20);
    // This render covers frames 25 to 44. Index 14 is frame 39, the end of segment 3, which holds
    // 400. Index 15 is frame 40, which wraps to segment 0, now refilled with 500.
    EXPECT_EQ(out[2 * 14], 400);
    EXPECT_EQ(out[2 * 15], 500);
    // 45 frames played in a 40-frame ring leaves the cursor 5 frames past the start, which is 20
    // bytes.
    EXPECT_EQ(mixer.PlayCursor(3), 5u * 4u);  // wrapped to the ring's start
    EXPECT_TRUE(mixer.IsPlaying(3));
}

TEST_F(MixerTest, WritesOutsideTheBufferAreRefused) {
    mixer.PlayStream(3, stereo, 40, 0);
    // The stream buffer is 40 bytes. A write of 4 bytes at 38 runs past the end, and offset 41 is
    // refused even with no data. A write of 4 bytes at 36 ends exactly at 40 and is accepted.
    EXPECT_FALSE(mixer.write(3, 38, Bytes(4, 0)));
    EXPECT_FALSE(mixer.write(3, 41, Bytes{}));
    EXPECT_TRUE(mixer.write(3, 36, Bytes(4, 0)));
    EXPECT_FALSE(mixer.write(4, 0, Bytes(4, 0)));  // empty slot
}

TEST_F(MixerTest, ManyChangesWithoutADeviceLoseNothing) {
    // No render in between: the device never sees the replaced buffers, and
    // the last one is what it plays.
    for (int i = 1; i <= 50; ++i) mixer.Play(1, stereo, Constant16(10, 2, std::int16_t(i)), false, 0);
    EXPECT_EQ(Render(1)[0], 50);
}

TEST(VolumeToGain, FollowsDecibels) {
    // Every -2000 divides the gain by ten, and -10000 gives exactly zero rather than 10^-5.
    EXPECT_FLOAT_EQ(VolumeToGain(0), 1.0f);
    EXPECT_NEAR(VolumeToGain(-2000), 0.1f, 1e-6);
    EXPECT_NEAR(VolumeToGain(-4000), 0.01f, 1e-7);
    EXPECT_EQ(VolumeToGain(-10000), 0.0f);
}

}  // namespace
}  // namespace vellum
