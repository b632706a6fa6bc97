/*
 * Unit tests of the WADY decoders, each built from a few hand-made bytes whose output can be
 * worked out sample by sample. They cover the signed step tables, delta codes with their absolute
 * levels and wrap-around, block codes with runs and the reset 300 codes before the end, the
 * header's layout, whole block and delta files that are cut, padded or damaged, and looping
 * streams with the playOnce flag. MakeBlock, MonoHeader, WithHeader and LoopingStream build the
 * inputs, so a change to a layout shows up in all of them.
 */
#include "sound/wady.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/bytes.h"

namespace vellum {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Samples = std::vector<std::int16_t>;

// The upper half of each table is the lower half negated: delta[69] is -delta[5], step[33] is
// -step[1], and the first entry of each half is 0.
TEST(WadyTables, ExpandTheMagnitudesWithTheirSigns) {
    const WadyTables& t = GetWadyTables();
    EXPECT_EQ(t.delta[5], 10);
    EXPECT_EQ(t.delta[63], 1000);
    EXPECT_EQ(t.delta[64], 0);
    EXPECT_EQ(t.delta[69], -10);
    EXPECT_EQ(t.delta[127], -1000);
    EXPECT_EQ(t.step[1], 4);
    EXPECT_EQ(t.step[31], 8000);
    EXPECT_EQ(t.step[32], 0);
    EXPECT_EQ(t.step[33], -4);
    EXPECT_EQ(t.step[63], -8000);
}

struct DeltaCase {
    const char* name;
    int channels;
    int scale;
    Bytes bytes;
    Samples expected;
};

class WadyDeltaDecode : public testing::TestWithParam<DeltaCase> {};

TEST_P(WadyDeltaDecode, YieldsTheExpectedSamples) {
    const DeltaCase& c = GetParam();
    // Predictors start at zero, and the output is filled with 0x5555 so any sample left unwritten
    // shows up in the comparison.
    std::array<std::int16_t, 2> predictors{};
    Samples out(c.bytes.size(), 0x5555);
    const std::size_t frames = c.bytes.size() / std::size_t(c.channels);
    EXPECT_EQ(DecodeWadyDelta(c.bytes, frames, c.channels, c.scale, predictors, out, false), frames);
    EXPECT_EQ(out, c.expected);
}

// Codes from 0x80 set the level to (code - 128) × 512 in 16 bits: 0x81 gives 512, 0xBF 32256, 0xC0
// 32768 as -32768 and 0xFF 65024 as -512. Lower codes add delta[code] × scale: 0x05 adds 10, 0x45
// subtracts 10, and with scale 3 0x7F subtracts 3000, so 542 becomes -2458. Sums wrap: 32256 +
// 1000 gives -32280, and -32768 - 10 gives 32758.
INSTANTIATE_TEST_SUITE_P(
    Cases, WadyDeltaDecode,
    testing::Values(
        DeltaCase{"AbsoluteThenSteps", 1, 1, {0x81, 0x05, 0x45}, {512, 522, 512}},
        DeltaCase{"ZeroStepKeepsThePredictor", 1, 1, {0x81, 0x40, 0x00}, {512, 512, 512}},
        DeltaCase{"LowestAbsolute", 1, 1, {0xC0}, {-32768}},
        DeltaCase{"HighestNegativeAbsolute", 1, 1, {0xFF}, {-512}},
        DeltaCase{"HighestPositiveAbsolute", 1, 1, {0xBF}, {32256}},
        DeltaCase{"ScaleMultipliesTheStep", 1, 3, {0x81, 0x05, 0x7F}, {512, 542, -2458}},
        DeltaCase{"StepsWrapAround", 1, 1, {0xBF, 0x3F}, {32256, -32280}},
        DeltaCase{"StereoAlternatesChannels", 2, 1, {0x81, 0xC0, 0x05, 0x45}, {512, -32768, 522, 32758}}),
    [](const testing::TestParamInfo<DeltaCase>& info) { return std::string(info.param.name); });

TEST(WadyDeltaDecodeEdges, PredictorsCarryOverBetweenCalls) {
    std::array<std::int16_t, 2> predictors{};
    Samples out(2);
    Bytes first = {0x81};
    Bytes second = {0x05, 0x05};
    // Each call decodes one frame; the second starts from the 512 the first left in the predictor
    // and adds 10.
    DecodeWadyDelta(first, 1, 1, 1, predictors, std::span(out).first(1), false);
    DecodeWadyDelta(second, 1, 1, 1, predictors, std::span(out).subspan(1), false);
    EXPECT_EQ(out, (Samples{512, 522}));
    EXPECT_EQ(predictors[0], 522);
}

TEST(WadyDeltaDecodeEdges, SilentWritesZerosButThePredictorMoves) {
    std::array<std::int16_t, 2> predictors{};
    Bytes bytes = {0x81, 0x05};
    Samples out(2, 7);
    // Silent mode writes zeros over the 7s, yet the predictor still ends at 512 + 10.
    DecodeWadyDelta(bytes, 2, 1, 1, predictors, out, true);
    EXPECT_EQ(out, (Samples{0, 0}));
    EXPECT_EQ(predictors[0], 522);
}

TEST(WadyDeltaDecodeEdges, StopsAtTheEndOfEitherBuffer) {
    std::array<std::int16_t, 2> predictors{};
    Bytes bytes = {0x81, 0x05, 0x05};
    Samples small(2);
    // The count returned is the smallest of the frames asked for, the codes present and the
    // output's room: 2, then 3.
    EXPECT_EQ(DecodeWadyDelta(bytes, 100, 1, 1, predictors, small, false), 2u);
    Samples large(10);
    EXPECT_EQ(DecodeWadyDelta(bytes, 100, 1, 1, predictors, large, false), 3u);
    EXPECT_EQ(DecodeWadyDelta(bytes, 1, 3, 1, predictors, large, false), 0u);  // no such channel count
}

// A block: 4 unread bytes, the code count, the first sample, the codes.
Bytes MakeBlock(std::uint32_t count, std::int16_t first, const Bytes& codes) {
    // The block's head takes ten bytes before the first code.
    ByteWriter w;
    w.U32(0xDEADBEEF);
    w.U32(count);
    w.I16(first);
    w.bytes(codes);
    return w.Take();
}

struct BlockCase {
    const char* name;
    std::int16_t first;
    Bytes codes;
    std::uint32_t count;
    Samples expected;
};

class WadyBlockDecode : public testing::TestWithParam<BlockCase> {};

TEST_P(WadyBlockDecode, YieldsTheExpectedSamples) {
    const BlockCase& c = GetParam();
    const Bytes block = MakeBlock(c.count, c.first, c.codes);
    // Four spare samples after the expected ones, so the returned count and the completion flag
    // show where decoding stopped.
    Samples out(c.expected.size() + 4, 0x5555);
    bool complete = false;
    EXPECT_EQ(DecodeWadyBlock(block, out, 1, &complete), c.expected.size());
    EXPECT_TRUE(complete);
    out.resize(c.expected.size());
    EXPECT_EQ(out, c.expected);
}

// The count is in codes, and a run code takes two bytes as one code. In the run case 0 rises by
// equal steps of 12 to the target 48; then the one-byte step 0x03 adds 4 to reach 52. Absolute
// codes give 0, -1024 and -32768; 0x41 keeps the level and 0x43 takes 4 off 50.
INSTANTIATE_TEST_SUITE_P(
    Cases, WadyBlockDecode,
    testing::Values(BlockCase{"RunOfFourTowardTarget", 0, {0x32, 0x00}, 1, {0, 12, 24, 36, 48}},
                    BlockCase{"OneByteStep", 0, {0x03}, 1, {0, 4}},
                    BlockCase{"ZeroStep", 100, {0x41}, 1, {100, 100}},
                    BlockCase{"AbsoluteZero", 100, {0x81}, 1, {100, 0}},
                    BlockCase{"AbsoluteMinus1024", 100, {0xFF}, 1, {100, -1024}},
                    BlockCase{"AbsoluteLowest", 0, {0xC1}, 1, {0, -32768}},
                    BlockCase{"NegativeStep", 50, {0x43}, 1, {50, 46}},
                    // (-16 - 0) / 3 in single precision, each sum truncated toward zero.
                    BlockCase{"RunTowardNegativeTarget", 0, {0xF0, 0xFF}, 1, {0, -5, -10, -16}},
                    BlockCase{"RunThenStepFromTheTarget", 0, {0x32, 0x00, 0x03}, 2, {0, 12, 24, 36, 48, 52}}),
    [](const testing::TestParamInfo<BlockCase>& info) { return std::string(info.param.name); });

TEST(WadyBlockDecodeEdges, ABlockOf300CodesRestartsFromZeroBeforeItsFirstCode) {
    const Bytes block = MakeBlock(300, 500, Bytes(300, 0x03));
    Samples out(301);
    // With exactly 300 codes the reset lands before code 0: out[0] keeps the first sample 500,
    // out[1] is 0 + 4, and out[300] is 300 × 4 = 1200.
    DecodeWadyBlock(block, out, 1);
    EXPECT_EQ(out[0], 500);
    EXPECT_EQ(out[1], 4);
    EXPECT_EQ(out[300], 1200);
}

TEST(WadyBlockDecodeEdges, ShorterBlocksAreNotReset) {
    const Bytes block = MakeBlock(299, 500, Bytes(299, 0x03));
    Samples out(300);
    // With 299 codes no reset happens, so the first step builds on 500.
    DecodeWadyBlock(block, out, 1);
    EXPECT_EQ(out[1], 504);
}

TEST(WadyBlockDecodeEdges, ALongerBlockRestartsThreeHundredCodesBeforeItsEnd) {
    const Bytes block = MakeBlock(302, 500, Bytes(302, 0x03));
    Samples out(303);
    DecodeWadyBlock(block, out, 1);
    // Codes 0 and 1 step from 500 to 504 and 508; the reset before code 2 makes the next sample 4.
    EXPECT_EQ(out[2], 508);
    EXPECT_EQ(out[3], 4);  // code index 2 = 302 - 300
}

TEST(WadyBlockDecodeEdges, SampleCountIsOnePlusOneByteCodesPlusRuns) {
    // Runs of 256 (index 7) and 3 (index 0), and two one-byte codes.
    const Bytes block = MakeBlock(4, 0, {0x0E, 0x01, 0x03, 0x00, 0x02, 0x03});
    Samples out(1000);
    // Four codes in six bytes, since each run code takes two bytes; each one-byte code yields one
    // sample and each run its length.
    EXPECT_EQ(DecodeWadyBlock(block, out, 1), 1u + 256u + 1u + 3u + 1u);
}

TEST(WadyBlockDecodeEdges, StrideTwoFillsOneChannel) {
    const Bytes block = MakeBlock(1, 0, {0x03});
    Samples out(4, 9);
    // Stride 2 starting at out[1] writes only odd positions: 0 then 4, and the 9s at even
    // positions stay.
    DecodeWadyBlock(block, std::span(out).subspan(1), 2);
    EXPECT_EQ(out, (Samples{9, 0, 9, 4}));
}

TEST(WadyBlockDecodeEdges, NeverWritesPastTheOutputOrReadsPastTheBlock) {
    Samples out(3, 0);
    bool complete = true;
    // A run of 256 into room for 3 samples.
    EXPECT_EQ(DecodeWadyBlock(MakeBlock(1, 0, {0x0E, 0x01}), out, 1, &complete), 3u);
    EXPECT_FALSE(complete);
    // A count far beyond the codes present, and a two-byte code cut in half.
    Samples big(100);
    // Only two codes follow a count of a million, so three samples come out.
    EXPECT_EQ(DecodeWadyBlock(MakeBlock(1000000, 0, {0x03, 0x03}), big, 1, &complete), 3u);
    EXPECT_FALSE(complete);
    // The second code is the first byte of a two-byte run with its second byte missing, so only
    // the first code counts.
    EXPECT_EQ(DecodeWadyBlock(MakeBlock(2, 0, {0x03, 0x32}), big, 1, &complete), 2u);
    EXPECT_FALSE(complete);
    // Three bytes cannot hold the block's head, so not even the first sample comes out.
    EXPECT_EQ(DecodeWadyBlock(Bytes{1, 2, 3}, big, 1, &complete), 0u);
}

// Only the channels, decoded size and format are set; every other field keeps its default.
WadyHeader MonoHeader(std::uint32_t pcmSize) {
    WadyHeader h;
    h.channels = 1;
    h.pcmSize = pcmSize;
    h.format = WaveFormat::Pcm16(1, 22050);
    return h;
}

Bytes WithHeader(const WadyHeader& h, const Bytes& body) {
    ByteWriter w;
    WriteWadyHeader(w, h);
    w.bytes(body);
    return w.Take();
}

TEST(WadyHeaderTest, ReadsBackWhatWasWritten) {
    WadyHeader h;
    h.scale = 7;
    h.channels = 2;
    h.segmentFrames = 44100;
    h.dataSize = 1234;
    h.frameCount = 617;
    h.pcmSize = 2468;
    h.loopStart = 20;
    h.loopPredictors = {-300, 400};
    h.format = WaveFormat::Pcm16(2, 44100);
    const Bytes file = WithHeader(h, {});
    // Scale sits at byte 5 and the decoded size at byte 20 of the written header.
    ASSERT_EQ(file.size(), kWadyHeaderSize);
    EXPECT_EQ(file[5], 7);
    EXPECT_EQ(LoadU32(&file[20]), 2468u);
    EXPECT_EQ(LoadU32(&file[36]), 44100u);
    const auto read = ReadWadyHeader(file);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->loopPredictors[0], -300);
    EXPECT_EQ(read->loopPredictors[1], 400);
    // Read back, the block alignment is 4: two channels of two bytes.
    EXPECT_EQ(read->format.blockAlign, 4);
    EXPECT_EQ(read->frameCount, 617u);
}

TEST(WadyHeaderTest, RejectsOtherMagicAndShortFiles) {
    Bytes file = WithHeader(WadyHeader{}, {});
    file[0] = 'X';
    EXPECT_FALSE(ReadWadyHeader(file));
    const Bytes whole = WithHeader(WadyHeader{}, {});
    // One byte short of a whole header is refused as well.
    EXPECT_FALSE(ReadWadyHeader(std::span(whole).first(47)));
}

TEST(WadyBlockFile, DecodesStereoBlocksIntoAlternateSamples) {
    const Bytes left = MakeBlock(1, 100, {0x03});
    const Bytes right = MakeBlock(1, -100, {0x43});
    WadyHeader h = MonoHeader(8);
    h.format = WaveFormat::Pcm16(2, 22050);
    ByteWriter body;
    // Before the blocks comes a word holding the left block's size minus four, then the left block
    // and after it the right one.
    body.U32(std::uint32_t(left.size() - 4));
    body.bytes(left);
    body.bytes(right);
    const auto sound = DecodeWadyBlockFile(WithHeader(h, body.Take()));
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->format, (PcmFormat{2, 22050, 16}));
    // pcmSize 8 is two stereo frames: left 100 then 104, right -100 then -104, interleaved.
    ASSERT_EQ(sound->pcm.size(), 8u);
    EXPECT_EQ(std::int16_t(LoadU16(&sound->pcm[0])), 100);
    EXPECT_EQ(std::int16_t(LoadU16(&sound->pcm[2])), -100);
    EXPECT_EQ(std::int16_t(LoadU16(&sound->pcm[4])), 104);
    EXPECT_EQ(std::int16_t(LoadU16(&sound->pcm[6])), -104);
}

// The header's decoded size, in whole frames, is what plays: samples the
// blocks hold beyond it are cut, samples they lack are silent.
TEST(WadyBlockFile, PlaysTheHeadersLengthCutOrPadded) {
    struct Case {
        const char* what;
        int channels;
        std::uint32_t pcmSize;
        std::uint32_t leftCount;  // codes the first block claims (it holds one)
        std::vector<std::int16_t> expected;
    };
    // pcmSize in bytes decides the length: 4 bytes are 2 mono samples, 2 bytes cut to 7, 6 bytes
    // pad a silent third sample and 5 bytes round down to 2. In stereo, 10 bytes are 2.5 frames
    // and give 2, and 12 bytes give 3 frames, the last silent; a count of 2 with one code present
    // ends in silence as well.
    const Case cases[] = {
        {"as the header says", 1, 4, 1, {7, 11}},
        {"one sample longer", 1, 2, 1, {7}},
        {"one sample shorter", 1, 6, 1, {7, 11, 0}},
        {"a half frame is dropped", 1, 5, 1, {7, 11}},
        {"codes cut off", 1, 6, 2, {7, 11, 0}},
        {"stereo, one frame longer", 2, 4, 1, {7, -100}},
        {"stereo, one sample shorter", 2, 10, 1, {7, -100, 11, -104}},
        {"stereo, one frame shorter", 2, 12, 1, {7, -100, 11, -104, 0, 0}},
    };
    for (const Case& c : cases) {
        const Bytes left = MakeBlock(c.leftCount, 7, {0x03});
        WadyHeader h = MonoHeader(c.pcmSize);
        Bytes body = left;
        if (c.channels == 2) {
            h.format = WaveFormat::Pcm16(2, 22050);
            ByteWriter w;
            w.U32(std::uint32_t(left.size() - 4));
            w.bytes(left);
            w.bytes(MakeBlock(1, -100, {0x43}));
            body = w.Take();
        }
        const auto sound = DecodeWadyBlockFile(WithHeader(h, body));
        ASSERT_TRUE(sound) << c.what;
        std::vector<std::int16_t> samples;
        // Reads whole pairs of bytes, so a trailing odd byte would be skipped.
        for (std::size_t i = 0; i + 1 < sound->pcm.size(); i += 2)
            samples.push_back(std::int16_t(LoadU16(&sound->pcm[i])));
        EXPECT_EQ(samples, c.expected) << c.what;
    }
}

TEST(WadyBlockFile, DamagedFilesDecodeToNothing) {
    const Bytes block = MakeBlock(1, 0, {0x03});
    EXPECT_TRUE(DecodeWadyBlockFile(WithHeader(MonoHeader(4), block)));
    // Decoded size far beyond what the codes could yield.
    EXPECT_FALSE(DecodeWadyBlockFile(WithHeader(MonoHeader(0xFFFFFFF0), block)));
    EXPECT_FALSE(DecodeWadyBlockFile(WithHeader(MonoHeader(0), block)));
    EXPECT_FALSE(DecodeWadyBlockFile(WithHeader(MonoHeader(1), block))) << "not one whole frame";
    // A block without its count and first sample.
    EXPECT_FALSE(DecodeWadyBlockFile(WithHeader(MonoHeader(4), Bytes{1, 2, 3})));
    // A format the device cannot play.
    WadyHeader eightBit = MonoHeader(4);
    eightBit.format.bitsPerSample = 8;
    EXPECT_FALSE(DecodeWadyBlockFile(WithHeader(eightBit, block)));
    WadyHeader sixChannels = MonoHeader(24);
    sixChannels.format = WaveFormat::Pcm16(6, 22050);
    EXPECT_FALSE(DecodeWadyBlockFile(WithHeader(sixChannels, block)));
    // A second channel's block beyond the file.
    WadyHeader stereo = MonoHeader(8);
    stereo.format = WaveFormat::Pcm16(2, 22050);
    ByteWriter body;
    // The size word points the right block far outside the file, so decoding fails rather than
    // read past the end.
    body.U32(0x7FFFFFFF);
    body.bytes(block);
    EXPECT_FALSE(DecodeWadyBlockFile(WithHeader(stereo, body.Take())));
}

TEST(WadyDeltaFile, DecodesTheFrameCountWithZeroPredictors) {
    WadyHeader h = MonoHeader(6);
    h.scale = 1;
    h.frameCount = 3;
    h.dataSize = 3;
    const auto sound = DecodeWadyDeltaFile(WithHeader(h, {0x05, 0x05, 0x45}));
    ASSERT_TRUE(sound);
    // Predictors start at zero: +10, +10, -10 give 10, 20, 10, stored with the low byte first.
    EXPECT_EQ(sound->pcm, (Bytes{10, 0, 20, 0, 10, 0}));
}

TEST(WadyDeltaFile, DamagedFilesDecodeToNothing) {
    WadyHeader h = MonoHeader(6);
    h.frameCount = 4;  // one more frame than the data holds
    EXPECT_FALSE(DecodeWadyDeltaFile(WithHeader(h, {1, 2, 3})));
    h.frameCount = 3;
    h.pcmSize = 1000;  // more than three bytes could decode to
    EXPECT_FALSE(DecodeWadyDeltaFile(WithHeader(h, {1, 2, 3})));
    h.pcmSize = 6;
    // Three channels are refused, though three bytes would make one frame.
    h.channels = 3;
    EXPECT_FALSE(DecodeWadyDeltaFile(WithHeader(h, {1, 2, 3})));
}

// A mono stream of 8 data bytes, each a step of +10, looping from byte 2
// with the predictor 1000.
Bytes LoopingStream() {
    // Four-frame segments over eight data bytes: a first pass gives 10 … 80, then each wrap
    // resumes at byte 2 from 1000, giving 1010 … 1060, six samples per loop.
    WadyHeader h = MonoHeader(16);
    h.scale = 1;
    h.dataSize = 8;
    h.frameCount = 8;
    h.segmentFrames = 4;
    h.loopStart = 2;
    h.loopPredictors = {1000, 0};
    return WithHeader(h, Bytes(8, 0x05));
}

TEST(WadyStreamTest, AStreamEndingAtASegmentBoundaryContinuesFromTheLoopStart) {
    const Bytes file = LoopingStream();
    auto stream = OpenWadyStream(file);
    ASSERT_TRUE(stream);
    std::int32_t playOnce = 0;
    Samples segment(4);
    ASSERT_TRUE(DecodeWadyStream(*stream, segment, playOnce));
    EXPECT_EQ(segment, (Samples{10, 20, 30, 40}));
    DecodeWadyStream(*stream, segment, playOnce);
    EXPECT_EQ(segment, (Samples{50, 60, 70, 80}));
    DecodeWadyStream(*stream, segment, playOnce);
    // The first pass ended exactly at a segment's end, so this segment starts fresh from the loop
    // start.
    EXPECT_EQ(segment, (Samples{1010, 1020, 1030, 1040}));
    DecodeWadyStream(*stream, segment, playOnce);
    // After 1050 and 1060 the data ends again mid-segment, and decoding wraps to 1010.
    EXPECT_EQ(segment, (Samples{1050, 1060, 1010, 1020}));
    EXPECT_EQ(playOnce, 0);
}

TEST(WadyStreamTest, AWrapInsideASegmentDecodesTheRestFromTheLoopStart) {
    const Bytes file = LoopingStream();
    auto stream = OpenWadyStream(file);
    ASSERT_TRUE(stream);
    std::int32_t playOnce = 0;
    Samples segment(6);
    DecodeWadyStream(*stream, segment, playOnce);
    DecodeWadyStream(*stream, segment, playOnce);
    // The first call took 10 … 60; this one ends the pass with 70 and 80 and wraps inside the
    // segment.
    EXPECT_EQ(segment, (Samples{70, 80, 1010, 1020, 1030, 1040}));
}

TEST(WadyStreamTest, PlayOnceTurnsToTwoAtTheWrapAndSilencesTheStream) {
    const Bytes file = LoopingStream();
    auto stream = OpenWadyStream(file);
    ASSERT_TRUE(stream);
    std::int32_t playOnce = 1;
    Samples segment(6);
    DecodeWadyStream(*stream, segment, playOnce);
    EXPECT_EQ(playOnce, 1);
    DecodeWadyStream(*stream, segment, playOnce);
    EXPECT_EQ(playOnce, 2);
    // From the wrap on, the segment is silent and the flag is 2, which marks the sound as ended.
    EXPECT_EQ(segment, (Samples{70, 80, 0, 0, 0, 0}));
    playOnce = 0;  // a script lets it sound again
    DecodeWadyStream(*stream, segment, playOnce);
    // The silent part still moved the position and the predictor through 1010 … 1040, so sound
    // resumes at 1050.
    EXPECT_EQ(segment[0], 1050);
}

TEST(WadyStreamTest, ALoopShorterThanASegmentWrapsAsOftenAsNeeded) {
    const Bytes file = LoopingStream();
    auto stream = OpenWadyStream(file);
    std::int32_t playOnce = 0;
    Samples many(20);
    ASSERT_TRUE(DecodeWadyStream(*stream, many, playOnce));
    // The first wrap lands at index 8 and the six-sample loop brings the next at 14.
    EXPECT_EQ(many[8], 1010);
    EXPECT_EQ(many[14], 1010);
}

TEST(WadyStreamTest, DamagedStreamsDoNotOpen) {
    Bytes file = LoopingStream();
    EXPECT_FALSE(OpenWadyStream(std::span(file).first(50)));  // data cut short
    // The loop start, at byte 24, equal to the data's end of 8 bytes is refused.
    StoreU32(&file[24], 8);                                   // loop start at the data end
    EXPECT_FALSE(OpenWadyStream(file));
    file = LoopingStream();
    // A channel count of 0 at byte 6 is refused.
    StoreU16(&file[6], 0);
    EXPECT_FALSE(OpenWadyStream(file));
    file = LoopingStream();
    StoreU16(&file[6], 2);
    StoreU32(&file[24], 3);  // the loop would start inside a frame
    EXPECT_FALSE(OpenWadyStream(file));
}

TEST(WadyStreamTest, OutputOfPartFramesIsRefused) {
    const Bytes file = LoopingStream();
    auto stream = OpenWadyStream(file);
    // With two channels, three output samples are one and a half frames.
    stream->channels = 2;
    std::int32_t playOnce = 0;
    Samples odd(3, 9);
    EXPECT_FALSE(DecodeWadyStream(*stream, odd, playOnce));
    // The refused output is still cleared to zeros, not left with its old 9s.
    EXPECT_EQ(odd, (Samples{0, 0, 0}));
}

}  // namespace
}  // namespace vellum
