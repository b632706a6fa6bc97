// vellum-tool demo-assets: the parameter file's errors, and names that stay
// inside the output folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_platform.h"

namespace vellum {
namespace {

using test::RunCommand;

// params is the parameter file's text; expected is a piece of the error message.
struct ParamCase {
    const char* params;
    const char* expected;
};

class DemoAssetErrors : public testing::TestWithParam<ParamCase> {};

// Each case writes its own parameter file and expects exit code 1.
TEST_P(DemoAssetErrors, NameTheLine) {
    test::TempDir dir;
    test::WriteText(dir.File("assets.txt"), GetParam().params);
    auto result = RunCommand({VELLUM_TOOL_BIN, "demo-assets", dir.File("assets.txt"), dir.File("out")});
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(result.output.find(GetParam().expected), std::string::npos) << result.output;
    // Pictures go to out/pictures, and "../../escaped" from there would land at the temporary
    // folder's root, so a missing escaped.png shows the name was refused first.
    EXPECT_FALSE(std::filesystem::exists(dir.File("escaped.png")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DemoAssetErrors,
    testing::Values(ParamCase{"# ok\nsparkle S1\n", "line 2 (S1): unknown kind 'sparkle'"},
                    ParamCase{"background ../../escaped scene=sky\n", "line 1: names hold only"},
                    ParamCase{"background A1 top=12345g\n", "line 1 (A1): top must be a colour RRGGBB"},
                    ParamCase{"tune M01 notes=C4,H4\n", "'H4' is not a note"},
                    ParamCase{"noise SE1 length=ten\n", "length must be a whole number"},
                    ParamCase{"chime SE1 notes=C5 stray\n", "'stray' is not key=value"},
                    ParamCase{"movie F1 width=321 colours=ff0000\n", "both even"},
                    ParamCase{"movie F1\n", "a movie needs 1 ... 30 colours"},
                    ParamCase{"movie F1 colours=ff0000,red\n",
                              "line 1 (F1): colours must be colours RRGGBB"}));

// jpeg=1 sends A2 to pictures/jpeg, a character goes to pictures like a background, and loop=1
// sends SE1 to effects/loop.
TEST(DemoAssets, WritesTheSourceFoldersBuildGameReads) {
    test::TempDir dir;
    test::WriteText(
        dir.File("assets.txt"),
        "background A1 scene=room\nbackground A2 scene=night jpeg=1\ncharacter B1\n"
        "tune M01 tempo=240 loop=1 notes=C5,E5,G5\nnoise SE1 length=50 loop=1\nvoice V1 syllables=1\n");
    auto result = RunCommand({VELLUM_TOOL_BIN, "demo-assets", dir.File("assets.txt"), dir.File("out")});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    for (const char* file : {"pictures/A1.png", "pictures/jpeg/A2.png", "pictures/B1.png", "music/M01.wav",
                             "effects/loop/SE1.wav", "voices/V1.wav"})
        EXPECT_TRUE(std::filesystem::exists(dir.File("out/" + std::string(file)))) << file;
    // One beat at 240 beats a minute is 5512 frames at 22,050 Hz.
    EXPECT_EQ(test::ReadText(dir.File("out/music/M01.loop")), "# frame the track loops back to\n5512\n");
}

}  // namespace
}  // namespace vellum
