/*
 * Runs the tool's picture encode and decode commands as child processes. A PNG is packed into a
 * member that DecodePackedPicture reads back with the same pixels. Decoding to PNG and packing
 * again gives the same pixels once more. Bad or missing input, a missing argument and an unknown
 * subcommand each exit non-zero with a reason in the output.
 */
#include <gtest/gtest.h>

#include "graphics/packed_picture.h"
#include "graphics/test_pictures.h"
#include "platform/png_writer.h"
#include "platform/posix/posix_file_system.h"
#include "support/test_platform.h"

namespace vellum {
namespace {

using test::runCommand;

TEST(PictureTool, EncodeThenDecodeRoundTripsThroughPng) {
    test::TempDir dir;
    // An odd width of 123 keeps rows from lining up on even sizes.
    const Surface source = test::photoPicture(123, 45);
    ASSERT_TRUE(writePng(dir.file("in.png"), source.view()));

    auto encoded = runCommand({VELLUM_TOOL_BIN, "picture", "encode", dir.file("in.png"), dir.file("PIC")});
    ASSERT_EQ(encoded.exitCode, 0) << encoded.output;
    PosixFileSystem files;
    const auto member = files.readFile(dir.file("PIC"));
    ASSERT_TRUE(member);
    Surface decoded;
    ASSERT_TRUE(DecodePackedPicture(*member, decoded));
    EXPECT_EQ(test::tightPixels(decoded), test::tightPixels(source));
    // 123 x 45 x 3 = 16605 bytes of raw RGB; the member must be smaller.
    EXPECT_LT(member->size(), 123u * 45 * 3);

    // Back to PNG and once more into a member: the same picture.
    auto decodedPng =
        runCommand({VELLUM_TOOL_BIN, "picture", "decode", dir.file("PIC"), dir.file("out.png")});
    ASSERT_EQ(decodedPng.exitCode, 0) << decodedPng.output;
    ASSERT_EQ(
        runCommand({VELLUM_TOOL_BIN, "picture", "encode", dir.file("out.png"), dir.file("PIC2")}).exitCode,
        0);
    Surface again;
    ASSERT_TRUE(DecodePackedPicture(*files.readFile(dir.file("PIC2")), again));
    EXPECT_EQ(test::tightPixels(again), test::tightPixels(source));
}

TEST(PictureTool, BadInputExitsNonZeroWithAReason) {
    test::TempDir dir;
    test::writeText(dir.file("junk"), "not a picture at all");
    // Each case pairs the arguments after the binary with a text that must appear in the output.
    const struct {
        std::vector<std::string> args;
        const char* reason;
    } cases[] = {
        {{"picture", "decode", dir.file("junk"), dir.file("o.png")}, "not a valid packed picture"},
        {{"picture", "decode", dir.file("missing"), dir.file("o.png")}, "cannot read"},
        {{"picture", "encode", dir.file("junk"), dir.file("M")}, "junk"},
        {{"picture", "encode", dir.file("only-one-argument")}, "usage"},
        {{"picture", "frobnicate"}, "unknown picture command"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv{VELLUM_TOOL_BIN};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const auto result = runCommand(argv);
        // Only a non-zero exit is required here, not a particular code.
        EXPECT_NE(result.exitCode, 0) << c.reason;
        EXPECT_NE(result.output.find(c.reason), std::string::npos) << result.output;
    }
}

}  // namespace
}  // namespace vellum
