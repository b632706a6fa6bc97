/*
 * Tests Ogg Vorbis voice decoding. EncodeOggVorbis builds the input from generated sine samples,
 * and DecodeOggVoice returns a result that tests false on failure and otherwise holds a PcmFormat
 * and 16-bit PCM bytes. TrimmedVoiceLength decides how much trailing silence a decoded voice
 * keeps. The cases cover format and length for each channel count, trimming, refusal of data that
 * is not Ogg or holds only headers, and partial decoding of a cut file.
 */
#include "sound/ogg_voice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vellum {
namespace {

std::vector<std::int16_t> Sine(std::size_t frames, int channels, int rate) {
    std::vector<std::int16_t> out;
    for (std::size_t f = 0; f < frames; ++f)
        for (int ch = 0; ch < channels; ++ch)
            out.push_back(std::int16_t(std::lround(10000 * std::sin(2 * M_PI * 330 * double(f) / rate))));
    return out;
}

struct TrimCase {
    const char* name;
    std::size_t length;
    std::size_t zeroTail;
    std::size_t expected;
};

class VoiceTrim : public testing::TestWithParam<TrimCase> {};

TEST_P(VoiceTrim, KeepsTheExpectedLength) {
    const TrimCase& c = GetParam();
    std::vector<std::uint8_t> pcm(c.length, 0x11);
    // The buffer is filled with a nonzero byte and then its last zeroTail bytes are zeroed, so
    // only the tail is silence.
    std::fill(pcm.end() - std::ptrdiff_t(c.zeroTail), pcm.end(), 0);
    EXPECT_EQ(TrimmedVoiceLength(pcm), c.expected);
}

// Buffers of 30000 bytes or fewer are never trimmed. Longer ones lose whole groups of trailing
// zeros, and a partial group is kept: a tail of 1000 zeros and a tail of 1002 zeros both leave
// 99000. A long silence is cut only down to half the length, so 100000 bytes become 50000.
INSTANTIATE_TEST_SUITE_P(
    Cases, VoiceTrim,
    testing::Values(TrimCase{"ShortVoiceKeepsItsSilence", 20000, 20000, 20000},
                    TrimCase{"JustBelowTheThreshold", 30000, 10000, 30000},
                    TrimCase{"AtTheThreshold", 30001, 1, 30001},  // the last group is not whole zeros
                    TrimCase{"LongSilenceStopsAtHalf", 100000, 60000, 50000},
                    TrimCase{"ShortSilenceIsDropped", 100000, 1000, 99000},
                    TrimCase{"PartGroupIsKept", 100000, 1002, 99000},
                    TrimCase{"NoSilence", 100000, 0, 100000}),
    [](const testing::TestParamInfo<TrimCase>& info) { return std::string(info.param.name); });

TEST(OggVoice, MonoVoiceDecodesToTwoBytesPerFrame) {
    const auto encoded = EncodeOggVorbis(Sine(22050, 1, 22050), 1, 22050);
    ASSERT_FALSE(encoded.empty());
    const auto voice = DecodeOggVoice(encoded);
    ASSERT_TRUE(voice);
    EXPECT_EQ(voice->format, (PcmFormat{1, 22050, 16}));
    // One channel of 16-bit samples gives two bytes per frame, for 22050 frames.
    EXPECT_EQ(voice->pcm.size(), 2u * 22050u);
}

TEST(OggVoice, StereoVoiceKeepsItsRateAndChannels) {
    const auto voice = DecodeOggVoice(EncodeOggVorbis(Sine(48000, 2, 48000), 2, 48000));
    ASSERT_TRUE(voice);
    EXPECT_EQ(voice->format, (PcmFormat{2, 48000, 16}));
    // Each stereo frame takes four bytes.
    EXPECT_EQ(voice->pcm.size(), 4u * 48000u);
}

TEST(OggVoice, TrailingSilenceOfALongVoiceIsTrimmed) {
    auto samples = Sine(22050, 1, 22050);
    samples.resize(44100, 0);  // a second of silence after a second of tone
    const auto voice = DecodeOggVoice(EncodeOggVorbis(samples, 1, 22050));
    ASSERT_TRUE(voice);
    // The trimmed length lies between the tone alone and the tone plus all of its silence.
    EXPECT_LT(voice->pcm.size(), 2u * 44100u);
    EXPECT_GE(voice->pcm.size(), 2u * 22050u);
}

TEST(OggVoice, DataThatIsNotOggVorbisPlaysNothing) {
    EXPECT_FALSE(DecodeOggVoice(std::vector<std::uint8_t>{}));
    EXPECT_FALSE(DecodeOggVoice(std::vector<std::uint8_t>(5000, 0x4F)));
    auto encoded = EncodeOggVorbis(Sine(8000, 1, 8000), 1, 8000);
    encoded.resize(100);  // inside the identification and comment headers
    EXPECT_FALSE(DecodeOggVoice(encoded));
}

TEST(OggVoice, AVoiceCutShortPlaysWhatItHolds) {
    // Six seconds fill several pages; a cut at three quarters keeps whole ones.
    const auto whole = EncodeOggVorbis(Sine(6 * 22050, 1, 22050), 1, 22050);
    auto encoded = whole;
    // Decoding stops at the cut and still returns what came before it: more than one second, but
    // less than the whole voice.
    encoded.resize(whole.size() * 3 / 4);
    const auto cut = DecodeOggVoice(encoded);
    ASSERT_TRUE(cut);
    EXPECT_GT(cut->pcm.size(), 2u * 22050u);
    EXPECT_LT(cut->pcm.size(), DecodeOggVoice(whole)->pcm.size());
}

}  // namespace
}  // namespace vellum
