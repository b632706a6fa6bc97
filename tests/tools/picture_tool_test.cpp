/*
 * Tests the picture subcommand end to end by running the built tool. encode turns a PNG into a
 * packed member and decode turns one back into PNG. A round trip keeps every pixel, and the member
 * is smaller than raw RGB. Each bad input leaves a non-zero exit and a reason in the output.
 */
#include <gtest/gtest.h>

#include "graphics/packed_picture.h"
#include "graphics/test_pictures.h"
#include "platform/png_writer.h"
#include "platform/posix/posix_file_system.h"
#include "support/test_platform.h"

namespace vellum {
namespace {

using test::RunCommand;

TEST(PictureTool, EncodeThenDecodeRoundTripsThroughPng) {
    test::TempDir dir;
    // The test picture is 123 by 45 pixels, an odd width.
    const Surface source = test::PhotoPicture(123, 45);
    ASSERT_TRUE(WritePng(dir.File("in.png"), source.View()));

    auto encoded = RunCommand({VELLUM_TOOL_BIN, "picture", "encode", dir.File("in.png"), dir.File("PIC")});
    ASSERT_EQ(encoded.exitCode, 0) << encoded.output;
    PosixFileSystem files;
    const auto member = files.ReadFile(dir.File("PIC"));
    ASSERT_TRUE(member);
    Surface decoded;
    ASSERT_TRUE(DecodePackedPicture(*member, decoded));
    EXPECT_EQ(test::TightPixels(decoded), test::TightPixels(source));
    // The limit is raw 24-bit RGB: 123 x 45 x 3 = 16605 bytes.
    EXPECT_LT(member->size(), 123u * 45 * 3);

    // Back to PNG and once more into a member: the same picture.
    auto decodedPng =
        RunCommand({VELLUM_TOOL_BIN, "picture", "decode", dir.File("PIC"), dir.File("out.png")});
    ASSERT_EQ(decodedPng.exitCode, 0) << decodedPng.output;
    ASSERT_EQ(
        RunCommand({VELLUM_TOOL_BIN, "picture", "encode", dir.File("out.png"), dir.File("PIC2")}).exitCode,
        0);
    Surface again;
    ASSERT_TRUE(DecodePackedPicture(*files.ReadFile(dir.File("PIC2")), again));
    EXPECT_EQ(test::TightPixels(again), test::TightPixels(source));
}

TEST(PictureTool, BadInputExitsNonZeroWithAReason) {
    test::TempDir dir;
    test::WriteText(dir.File("junk"), "not a picture at all");
    // Each entry holds the tool arguments and a piece of text the output must contain.
    const struct {
        std::vector<std::string> args;
        const char* reason;
    } cases[] = {
        {{"picture", "decode", dir.File("junk"), dir.File("o.png")}, "not a valid packed picture"},
        {{"picture", "decode", dir.File("missing"), dir.File("o.png")}, "cannot read"},
        {{"picture", "encode", dir.File("junk"), dir.File("M")}, "junk"},
        {{"picture", "encode", dir.File("only-one-argument")}, "usage"},
        {{"picture", "frobnicate"}, "unknown picture command"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv{VELLUM_TOOL_BIN};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const auto result = RunCommand(argv);
        // Any non-zero exit passes; the exact code is not checked.
        EXPECT_NE(result.exitCode, 0) << c.reason;
        EXPECT_NE(result.output.find(c.reason), std::string::npos) << result.output;
    }
}

}  // namespace
}  // namespace vellum
