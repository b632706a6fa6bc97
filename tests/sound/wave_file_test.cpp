/*
 * Tests the WAVE reader and writer as a pair: most cases build a file with WriteWaveFile,
 * sometimes patch one header field or insert bytes at fixed offsets, and check what ReadWaveFile
 * returns. A failed read gives an empty result and leaves a text in the error argument, which the
 * tests match by substring. The fixed offsets rely on the 44-byte header that the writer produces
 * for a format chunk followed directly by the data chunk.
 */
#include "sound/wave_file.h"

#include <gtest/gtest.h>

#include "base/bytes.h"

namespace vellum {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(WaveFile, SixteenBitStereoRoundTrips) {
    // Little-endian 16-bit values: 0x0001 is 1, 0xFFFF is -1, 0x8000 is -32768 and 0x7FFF is
    // 32767, so two stereo frames.
    const Bytes pcm = {0x01, 0x00, 0xFF, 0xFF, 0x00, 0x80, 0xFF, 0x7F};
    const Bytes file = WriteWaveFile(PcmFormat{2, 32000, 16}, pcm);
    // The writer puts exactly a 44-byte header in front of the samples and nothing after them.
    EXPECT_EQ(file.size(), 44u + pcm.size());
    std::string error;
    const auto wave = ReadWaveFile(file, error);
    ASSERT_TRUE(wave) << error;
    EXPECT_EQ(wave->channels, 2);
    EXPECT_EQ(wave->samplesPerSecond, 32000);
    EXPECT_EQ(wave->samples, (std::vector<std::int16_t>{1, -1, -32768, 32767}));
}

TEST(WaveFile, EightBitSamplesAreWidened) {
    std::string error;
    // The expected values show unsigned bytes widened as (byte - 128) * 256: 0x80 gives 0, 0xFF
    // gives 127 * 256 = 32512, 0x00 gives -32768.
    const auto wave = ReadWaveFile(WriteWaveFile(PcmFormat{1, 8000, 8}, Bytes{0x80, 0xFF, 0x00}), error);
    ASSERT_TRUE(wave) << error;
    EXPECT_EQ(wave->samples, (std::vector<std::int16_t>{0, 32512, -32768}));
}

TEST(WaveFile, SkipsOtherChunksWithTheirPadByte) {
    Bytes file = WriteWaveFile(PcmFormat{1, 8000, 16}, Bytes{0x10, 0x00});
    // Insert a 3-byte "LIST" chunk (plus its pad byte) before the data chunk.
    const Bytes extra = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Offset 36 is where the data chunk header starts, so the LIST chunk lands between the format
    // chunk and the data chunk; its odd size 3 is followed by a pad byte the reader has to skip.
    file.insert(file.begin() + 36, extra.begin(), extra.end());
    // The RIFF size at offset 4 counts everything after the first eight bytes, so it has to grow
    // with the inserted chunk or the reader would report the size as wrong.
    StoreU32(&file[4], std::uint32_t(file.size() - 8));
    std::string error;
    const auto wave = ReadWaveFile(file, error);
    ASSERT_TRUE(wave) << error;
    EXPECT_EQ(wave->samples, (std::vector<std::int16_t>{16}));
}

// One corruption: `value` is written at `offset` as 32 bits when `wide`, otherwise as 16 bits, and
// the error text must contain `reason`.
struct BadWave {
    const char* name;
    std::size_t offset;  // where to patch a 32-bit or 16-bit value
    std::uint32_t value;
    bool wide;
    const char* reason;
};

class WaveFileErrors : public testing::TestWithParam<BadWave> {};

TEST_P(WaveFileErrors, AreReportedWithAReason) {
    const BadWave& c = GetParam();
    // Sixteen bytes of 16-bit stereo are four whole frames, so the file is valid until the one
    // patched field breaks it.
    Bytes file = WriteWaveFile(PcmFormat{2, 22050, 16}, Bytes(16, 1));
    if (c.wide)
        StoreU32(&file[c.offset], c.value);
    else
        StoreU16(&file[c.offset], std::uint16_t(c.value));
    std::string error;
    EXPECT_FALSE(ReadWaveFile(file, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
}

// Offsets follow the WAVE header: 20 format tag, 22 channels, 28 byte rate, 32 block align, 34
// bits per sample, 40 data size; 17 data bytes exceed the 16 present, and 14 is not a multiple of
// the 4-byte frame.
INSTANTIATE_TEST_SUITE_P(Cases, WaveFileErrors,
                         testing::Values(BadWave{"NotRiff", 0, 0x46464952 + 1, true, "not a RIFF WAVE"},
                                         BadWave{"RiffSizeBeyondTheFile", 4, 1000, true, "RIFF size"},
                                         BadWave{"DataBeyondTheFile", 40, 17, true, "beyond the end"},
                                         BadWave{"Compressed", 20, 2, false, "not uncompressed PCM"},
                                         BadWave{"SixChannels", 22, 6, false, "channel count"},
                                         BadWave{"TwentyFourBits", 34, 24, false, "sample size"},
                                         BadWave{"WrongBlockAlign", 32, 3, false, "block align"},
                                         BadWave{"WrongByteRate", 28, 1, true, "byte rate"},
                                         BadWave{"PartFrames", 40, 14, true, "whole number of frames"}),
                         [](const testing::TestParamInfo<BadWave>& info) {
                             // The name becomes the test's suffix, so each must be unique and a
                             // valid identifier.
                             return std::string(info.param.name);
                         });

TEST(WaveFileErrorsOther, TruncatedOrMissingChunks) {
    std::string error;
    // Four bytes are too short to hold a RIFF header.
    EXPECT_FALSE(ReadWaveFile(Bytes{'R', 'I', 'F', 'F'}, error));
    Bytes file = WriteWaveFile(PcmFormat{1, 8000, 16}, Bytes(2, 0));
    // With its tag changed the chunk is skipped as unknown, so the reader reaches the end without
    // finding data.
    file[36] = 'x';  // the data chunk becomes an unknown chunk
    EXPECT_FALSE(ReadWaveFile(file, error));
    EXPECT_EQ(error, "no data chunk");
}

}  // namespace
}  // namespace vellum
