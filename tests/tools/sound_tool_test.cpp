/*
 * Drives the tool binary's sound command end to end. The fixture writes a 16-bit, 2-channel, 22050
 * Hz sine wave as in.wav. Each parameterised test encodes that file to a WADY member with one
 * coding, decodes it back, and checks the decoded wave's format and sample count. A separate test
 * feeds bad files and bad arguments and expects a non-zero exit with a reason in the output.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/bytes.h"
#include "sound/wady.h"
#include "sound/wave_file.h"
#include "support/test_platform.h"

namespace vellum {
namespace {

using test::RunCommand;

std::string AsText(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    const std::string text = test::ReadText(path);
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

class SoundCommands : public testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        std::vector<std::uint8_t> pcm;
        for (int i = 0; i < 4000; ++i) {
            // Each sample is stored low byte first, then high byte. An amplitude of 9000 keeps
            // every value well inside the int16 range.
            const auto v = std::int16_t(std::lround(9000 * std::sin(i * 0.05)));
            pcm.push_back(std::uint8_t(v));
            pcm.push_back(std::uint8_t(std::uint16_t(v) >> 8));
        }
        // The round trip test expects the 2 channels and 22050 samples per second of this format
        // back after decoding.
        test::WriteText(dir.File("in.wav"), AsText(WriteWaveFile(PcmFormat{2, 22050, 16}, pcm)));
    }
    test::TempDir dir;
};

TEST_P(SoundCommands, EncodeThenDecodeGivesTheSameShapeOfSound) {
    const std::string coding = GetParam();
    auto r = RunCommand(
        {VELLUM_TOOL_BIN, "sound", "encode", dir.File("in.wav"), dir.File("SE01"), "--coding", coding});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto member = ReadBytes(dir.File("SE01"));
    // The encoded member must parse as a WADY header before decode is tried. This way a broken
    // encoder fails here, not in the decoder.
    ASSERT_TRUE(ReadWadyHeader(member));
    r = RunCommand(
        {VELLUM_TOOL_BIN, "sound", "decode", dir.File("SE01"), dir.File("out.wav"), "--coding", coding});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::string error;
    const auto wave = ReadWaveFile(ReadBytes(dir.File("out.wav")), error);
    ASSERT_TRUE(wave) << error;
    EXPECT_EQ(wave->channels, 2);
    EXPECT_EQ(wave->samplesPerSecond, 22050);
    // Only the wave's shape is compared (channels, rate and the 4000 samples written), never the
    // sample values.
    EXPECT_EQ(wave->samples.size(), 4000u);
}

// Each coding name reaches the test through GetParam, so both codings run the same round trip.
INSTANTIATE_TEST_SUITE_P(Codings, SoundCommands, testing::Values("delta", "block"));

TEST(SoundCommandErrors, ExitNonZeroWithAReason) {
    test::TempDir dir;
    // The file opens like a RIFF/WAVE header but holds nothing after it. The expected reason is
    // only the file's name, which the message must mention.
    test::WriteText(dir.File("bad.wav"), "RIFF....WAVEnothing");
    // Sixty bytes of 'x' are enough to read but are not a WADY member.
    test::WriteText(dir.File("NOTWADY"), std::string(60, 'x'));
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {{"encode", dir.File("bad.wav"), dir.File("M")}, "bad.wav"},
        {{"encode", dir.File("missing.wav"), dir.File("M")}, "cannot read"},
        {{"decode", dir.File("NOTWADY"), dir.File("o.wav")}, "not a WADY"},
        {{"decode", dir.File("a"), dir.File("b"), "--coding", "zip"}, "unknown coding"},
        {{"decode", dir.File("a")}, "expected two files"},
        {{"play"}, "usage"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv = {VELLUM_TOOL_BIN, "sound"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const auto r = RunCommand(argv);
        EXPECT_NE(r.exitCode, 0) << c.reason;
        // A non-zero exit alone is not enough: the case's reason text must appear somewhere in the
        // command's output.
        EXPECT_NE(r.output.find(c.reason), std::string::npos) << r.output;
    }
}

}  // namespace
}  // namespace vellum
