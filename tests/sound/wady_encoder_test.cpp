/*
 * Round-trip tests of the two encoders: a tone is encoded, decoded by the matching decoder, and
 * compared with the original by signal-to-noise ratio. The cases cover mono and stereo in both
 * codings, plus blocks shorter than and exactly as long as the 300-code reset distance. Further
 * checks show that the block coding shrinks smooth waves, keeps up with a square wave's jumps, and
 * that the delta coding writes a stream with one-second segments whose loop starts at its first
 * frame.
 */
#include "sound/wady_encoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/bytes.h"
#include "sound/wady.h"

namespace vellum {
namespace {

// A tone with a slow swell, interleaved for `channels`.
std::vector<std::int16_t> Tone(std::size_t frames, int channels, double hz, int rate,
                               double amplitude = 12000) {
    std::vector<std::int16_t> out;
    for (std::size_t f = 0; f < frames; ++f)
        for (int ch = 0; ch < channels; ++ch) {
            // A 0.7 radian phase offset per channel keeps the stereo channels different, so a swap
            // or a mix-up of channels lowers the ratio.
            const double phase = 2 * M_PI * hz * double(f) / rate + ch * 0.7;
            // The swell runs between 0 and 1 over about 31,400 frames, so the level changes slowly
            // across the test length.
            const double swell = 0.5 + 0.5 * std::sin(double(f) / 5000.0);
            out.push_back(std::int16_t(std::lround(amplitude * swell * std::sin(phase))));
        }
    return out;
}

std::vector<std::int16_t> SamplesOf(const DecodedSound& sound) {
    std::vector<std::int16_t> out(sound.pcm.size() / 2);
    // Two bytes per sample, read back as signed values.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = std::int16_t(LoadU16(&sound.pcm[2 * i]));
    return out;
}

// Signal-to-noise ratio of `decoded` against `original`, in decibels.
double Snr(const std::vector<std::int16_t>& original, const std::vector<std::int16_t>& decoded) {
    double signal = 0, noise = 0;
    for (std::size_t i = 0; i < original.size(); ++i) {
        signal += double(original[i]) * original[i];
        const double d = double(decoded[i]) - original[i];
        noise += d * d;
    }
    // Noise is floored at 1 so an exact match gives a finite ratio; 30 dB means the error energy
    // is a thousandth of the signal's.
    return 10 * std::log10(signal / std::max(noise, 1.0));
}

struct CodingCase {
    const char* name;
    bool block;
    int channels;
    std::size_t frames;
};

class WadyEncoderRoundTrip : public testing::TestWithParam<CodingCase> {};

TEST_P(WadyEncoderRoundTrip, DecodesCloseToTheOriginal) {
    const CodingCase& c = GetParam();
    const auto original = Tone(c.frames, c.channels, 440, 22050);
    const auto file =
        c.block ? EncodeWadyBlock(original, c.channels, 22050) : EncodeWadyDelta(original, c.channels, 22050);
    const auto sound = c.block ? DecodeWadyBlockFile(file) : DecodeWadyDeltaFile(file);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->format, (PcmFormat{c.channels, 22050, 16}));
    const auto decoded = SamplesOf(*sound);
    ASSERT_EQ(decoded.size(), original.size());
    EXPECT_GT(Snr(original, decoded), 30.0);
}

// 120 frames need fewer than 300 codes; 301 frames are exactly one first sample plus 300 codes,
// the point at which the block decoder resets.
INSTANTIATE_TEST_SUITE_P(
    Codings, WadyEncoderRoundTrip,
    testing::Values(CodingCase{"DeltaMono", false, 1, 20000}, CodingCase{"DeltaStereo", false, 2, 20000},
                    CodingCase{"BlockMono", true, 1, 20000}, CodingCase{"BlockStereo", true, 2, 20000},
                    CodingCase{"BlockShorterThanTheResetDistance", true, 1, 120},
                    CodingCase{"BlockOfExactlyTheResetDistance", true, 2, 301}),
    [](const testing::TestParamInfo<CodingCase>& info) { return std::string(info.param.name); });

TEST(WadyBlockEncoder, UsesRunsWhereTheWaveIsSmooth) {
    // At 50 Hz and 22050 Hz a cycle is 441 samples long, so neighbouring samples differ little.
    const auto original = Tone(20000, 1, 50, 22050);  // slow: long straight stretches
    const auto file = EncodeWadyBlock(original, 1, 22050);
    // The file, in bytes, is under half the sample count, so under a quarter of the 16-bit size.
    EXPECT_LT(file.size(), original.size() / 2);
    const auto decoded = SamplesOf(*DecodeWadyBlockFile(file));
    int worst = 0;
    for (std::size_t i = 0; i < original.size(); ++i)
        worst = std::max(worst, std::abs(decoded[i] - original[i]));
    EXPECT_LE(worst, 600);
}

TEST(WadyBlockEncoder, FollowsAbruptJumps) {
    std::vector<std::int16_t> square;
    // Switches between +20000 and -20000 every 100 samples.
    for (int i = 0; i < 4000; ++i) square.push_back((i / 100) % 2 ? 20000 : -20000);
    const auto decoded = SamplesOf(*DecodeWadyBlockFile(EncodeWadyBlock(square, 1, 11025)));
    EXPECT_GT(Snr(square, decoded), 30.0);
}

TEST(WadyDeltaEncoder, WritesAStreamThatLoopsToItsStart) {
    const auto original = Tone(44100, 2, 220, 44100);
    const auto file = EncodeWadyDelta(original, 2, 44100);
    const auto header = ReadWadyHeader(file);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->segmentFrames, 44100u);
    // One data byte for each sample, both channels counted.
    EXPECT_EQ(header->dataSize, original.size());
    EXPECT_EQ(header->loopStart, 0u);
    auto stream = OpenWadyStream(file);
    ASSERT_TRUE(stream);
    std::int32_t playOnce = 0;
    std::vector<std::int16_t> twice(original.size() * 2);
    // Decoding twice the length with playOnce at 0 runs past the end and wraps to frame 0, so the
    // two halves must match.
    ASSERT_TRUE(DecodeWadyStream(*stream, twice, playOnce));
    EXPECT_EQ(std::vector<std::int16_t>(twice.begin(), twice.begin() + std::ptrdiff_t(original.size())),
              std::vector<std::int16_t>(twice.begin() + std::ptrdiff_t(original.size()), twice.end()));
}

}  // namespace
}  // namespace vellum
