/*
 * Runs the built tool's anim pack and unpack commands on generated frame pictures, a frame list
 * and a sound, and checks the results with the engine's own animation and wave readers. Each test
 * writes its inputs into a temporary folder through the fixture helpers, calls Tool, then asserts
 * on the exit code, the output text and the files produced.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "graphics/animation_entry.h"
#include "platform/png_writer.h"
#include "platform/posix/posix_file_system.h"
#include "sound/wave_file.h"
#include "support/test_platform.h"

namespace vellum {
namespace {

using test::RunCommand;

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    const std::string text = test::ReadText(path);
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

class AnimToolTest : public testing::Test {
  protected:
    // Writes one solid grey 64 by 48 picture to dirName/00k.png, so k from 0 to 2 gives 000.png,
    // 001.png and 002.png.
    void WriteFrame(const std::string& dirName, int k, std::uint8_t grey) {
        Surface s(64, 48);
        s.fill(grey, grey, grey);
        ASSERT_TRUE(WritePng(dir.File(dirName + "/00" + std::to_string(k) + ".png"), s.View()));
    }
    void WriteSound(const std::string& path) {
        std::vector<std::uint8_t> pcm;
        // Writes 2000 signed 16-bit samples of a sine with amplitude 8000, each stored low byte
        // first, making 4000 bytes of PCM.
        for (int i = 0; i < 2000; ++i) {
            const auto v = std::int16_t(std::lround(8000 * std::sin(i * 0.03)));
            pcm.push_back(std::uint8_t(v));
            pcm.push_back(std::uint8_t(std::uint16_t(v) >> 8));
        }
        const auto wav = WriteWaveFile(PcmFormat{2, 22050, 16}, pcm);
        test::WriteText(path, std::string(wav.begin(), wav.end()));
    }
    test::CommandResult Tool(std::vector<std::string> args) {
        // The tool binary's path becomes the first argument, ahead of the subcommand.
        args.insert(args.begin(), VELLUM_TOOL_BIN);
        return RunCommand(args);
    }
    test::TempDir dir;
    PosixFileSystem files;
};

TEST_F(AnimToolTest, PackThenUnpackKeepsFramesListAndSound) {
    ASSERT_TRUE(files.MakeDirectories(dir.File("in")));
    for (int k = 0; k < 3; ++k) WriteFrame("in", k, std::uint8_t(40 + 80 * k));
    // The first line sets the period; the checks below expect the second line's -4 and 6 to come
    // back as the second frame's dx and dy.
    test::WriteText(dir.File("in/frames.txt"), "period=33\n0,0,0\n1,-4,6\n2,0,0\n");
    WriteSound(dir.File("in/sound.wav"));
    auto r = Tool({"anim", "pack", dir.File("in"), dir.File("OPEN")});
    ASSERT_EQ(r.exitCode, 0) << r.output;

    const auto member = ReadBytes(dir.File("OPEN"));
    const auto entry = ReadAnimationEntry(member);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->periodMs, 33u);
    EXPECT_EQ(entry->storedWidth, 64);
    EXPECT_EQ(entry->storedHeight, 48);
    ASSERT_EQ(entry->frames.size(), 3u);
    EXPECT_EQ(entry->frames[1].type, kAnimationPartialFrame);
    EXPECT_EQ(entry->frames[1].dx, -4);
    EXPECT_GT(entry->soundSize, 0u);

    r = Tool({"anim", "unpack", dir.File("OPEN"), dir.File("out")});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Unpacking must give back the frame list text byte for byte, and the sound must read back
    // with 2000 samples.
    EXPECT_EQ(test::ReadText(dir.File("out/frames.txt")), "period=33\n0,0,0\n1,-4,6\n2,0,0\n");
    std::string error;
    const auto wave = ReadWaveFile(ReadBytes(dir.File("out/sound.wav")), error);
    ASSERT_TRUE(wave) << error;
    EXPECT_EQ(wave->samples.size(), 2000u);
    // Packing the unpacked folder gives the same frame list and sizes again.
    r = Tool({"anim", "pack", dir.File("out"), dir.File("AGAIN")});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto again = ReadAnimationEntry(ReadBytes(dir.File("AGAIN")));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->frames.size(), 3u);
    EXPECT_EQ(again->frames[1].dy, 6);
}

TEST_F(AnimToolTest, BadInputIsRefusedWithOneLine) {
    ASSERT_TRUE(files.MakeDirectories(dir.File("empty")));
    ASSERT_TRUE(files.MakeDirectories(dir.File("badlist")));
    WriteFrame("badlist", 0, 100);
    test::WriteText(dir.File("badlist/frames.txt"), "0,0,0\n7,0,0\n");
    test::WriteText(dir.File("NOTANIM"), "not an animation");
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"anim", "pack", dir.File("empty"), dir.File("X")}, "no frame pictures"},
        {{"anim", "pack", dir.File("badlist"), dir.File("X")}, "frames.txt:2"},
        {{"anim", "pack", dir.File("nosuch"), dir.File("X")}, "no such folder"},
        {{"anim", "unpack", dir.File("NOTANIM"), dir.File("o")}, "not an animation entry"},
    };
    // Every refusal needs a non-zero exit, the expected phrase somewhere in the output, and
    // exactly one newline.
    for (const Case& c : cases) {
        const auto r = Tool(c.args);
        EXPECT_NE(r.exitCode, 0) << c.says;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    }
}

}  // namespace
}  // namespace vellum
