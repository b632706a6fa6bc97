// Which archive supplies a picture: vx_gjp.vlm first, then picture archives
// 3, 2 and 1 — checked through the real archive files and the tool.
#include <gtest/gtest.h>

#include <fstream>

#include "graphics/jpeg_picture.h"
#include "graphics/packed_picture_encoder.h"
#include "graphics/picture_decode_ahead.h"
#include "graphics/picture_loader.h"
#include "resources/archive_format.h"
#include "resources/archive_set.h"
#include "support/game_builder.h"
#include "support/test_platform.h"

namespace vellum {
namespace {

// Builds a 16-by-8 packed picture whose first channel is blue and whose others are zero, so BlueOf
// can read back which archive supplied it.
std::vector<std::uint8_t> packed(std::uint8_t blue) {
    Surface s(16, 8);
    s.fill(blue, 0, 0);
    return EncodePackedPicture(s.View());
}

// A grey JPEG has all channels near one value, so its first byte can be compared the same way as
// the packed blues.
std::vector<std::uint8_t> JpegOfGrey(std::uint8_t grey) {
    Surface s(16, 8);
    s.fill(grey, grey, grey);
    return EncodeJpegPicture(s, 95);
}

void writeArchive(const std::string& path, std::vector<ArchiveEntry> entries) {
    std::string error;
    // Each archive is written in the Sized layout, with a name width that fits its entries. On
    // failure the assertion returns from this helper, so the file is not written.
    auto bytes = WriteArchive(ArchiveLayout::Sized, entries, FittingNameWidth(entries), error);
    ASSERT_TRUE(bytes) << error;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
}

class PictureLookupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A is in archive 1 only, B in 1 and 2, C in 1 to 3, and D in 1, 3 and the JPEG archive. F
        // is in the JPEG archive only, and E is nowhere. The tens digit of each value names its
        // archive.
        writeArchive(dir.File("vx_gra.vlm"),
                     {{"A", packed(10)}, {"B", packed(11)}, {"C", packed(12)}, {"D", packed(13)}});
        writeArchive(dir.File("vx_gra2.vlm"), {{"B", packed(21)}, {"C", packed(22)}});
        writeArchive(dir.File("vx_gra3.vlm"), {{"C", packed(32)}, {"D", packed(33)}});
        // F starts like a JPEG file and ends there.
        writeArchive(dir.File("vx_gjp.vlm"), {{"D", JpegOfGrey(200)}, {"F", {0xFF, 0xD8, 0xFF, 0xE0, 0, 0}}});
        // The counts tell OpenMediaArchives to open three picture archives and one JPEG archive
        // from dir.
        ArchiveCounts counts;
        counts.gra = 3;
        counts.gjp = 1;
        OpenMediaArchives(archives, platform.files, dir.path(), counts, "NULL");
    }

    int BlueOf(const std::string& name) {
        Surface s;
        // Returns -1 for a failed load; otherwise the first byte of row 0, the picture's blue.
        if (!LoadPicture(platform.files, archives, name, s)) return -1;
        return s.row(0)[0];
    }

    test::TempDir dir;
    test::TempDir out;
    test::TestPlatform platform;
    ArchiveSet archives;
};

TEST_F(PictureLookupTest, LaterPictureArchivesWinAndJpegWinsOverAll) {
    EXPECT_EQ(BlueOf("A"), 10);
    EXPECT_EQ(BlueOf("b"), 21);  // names match whatever their case
    EXPECT_EQ(BlueOf("C"), 32);
    // D comes from the JPEG archive, so it is lossy and compared within 2.
    EXPECT_NEAR(BlueOf("D"), 200, 2);
    EXPECT_EQ(BlueOf("E"), -1);
    // F is found but cannot be decoded, so the load fails.
    EXPECT_EQ(BlueOf("F"), -1);
}

// Decoding ahead gives what LoadPicture gives, whether the picture taken is
// the one started, another, or one that cannot be had.
TEST_F(PictureLookupTest, DecodingAheadGivesWhatLoadingGives) {
    struct Case {
        std::vector<const char*> started;  // in order, before the take
        const char* taken;
        int blue;  // -1: false, the target untouched
    } const cases[] = {
        {{"B"}, "b", 21}, {{"A"}, "C", 32},      {{}, "A", 10},         {{"E"}, "E", -1},
        {{"F"}, "F", -1}, {{"A", "C"}, "A", 10}, {{"C", "A"}, "A", 10}, {{"D"}, "D", 200},
    };
    // Each case uses a fresh PictureDecodeAhead. It starts pictures in the listed order, then
    // takes one that may or may not have been started, including A after A and C were started in
    // either order.
    for (const Case& c : cases) {
        PictureDecodeAhead ahead;
        for (const char* name : c.started) ahead.Start(platform.files, archives, name);
        Surface target(4, 4);
        target.fill(99, 99, 99);
        const bool taken = ahead.Take(platform.files, archives, c.taken, target);
        std::string label = std::string("take ") + c.taken + " after starting";
        for (const char* name : c.started) label += std::string(" ") + name;
        EXPECT_EQ(taken, c.blue >= 0) << label;
        // A failed take must leave the 4-by-4 target and its fill of 99 as they were.
        if (c.blue < 0) {
            EXPECT_EQ(target.width(), 4) << label;
            EXPECT_EQ(target.row(0)[0], 99) << label;
        } else {
            EXPECT_NEAR(target.row(0)[0], c.blue, 2) << label;
        }
        // A picture started and never taken is dropped with the decoder.
        ahead.Start(platform.files, archives, "B");
    }
}

TEST_F(PictureLookupTest, APictureTakenOnceIsLoadedAgainWhenTakenAgain) {
    PictureDecodeAhead ahead;
    ahead.Start(platform.files, archives, "A");
    Surface first, second;
    ASSERT_TRUE(ahead.Take(platform.files, archives, "A", first));
    // The first take uses up the started decode, yet the second still succeeds by loading A again.
    ASSERT_TRUE(ahead.Take(platform.files, archives, "A", second));
    EXPECT_EQ(first.width(), 16);
    EXPECT_EQ(second.width(), 16);
    EXPECT_EQ(second.row(0)[0], 10);
}

TEST_F(PictureLookupTest, ExportFollowsTheSameOrder) {
    test::WriteTestGame(out.path(), {{"main", "x\\\n"}});
    // The copied archive becomes the exported game's only picture archive, so the tool must find C
    // there.
    std::ofstream(out.File("vx_gra.vlm"), std::ios::binary)
        << test::ReadText(dir.File("vx_gra3.vlm"));  // the game's first picture archive holds C = 32
    auto result =
        test::RunCommand({VELLUM_TOOL_BIN, "picture", "export", out.path(), "c", out.File("c.png")});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    // Bytes 1 to 3 of a PNG file spell "PNG" in its signature.
    EXPECT_EQ(test::ReadText(out.File("c.png")).substr(1, 3), "PNG");
    // A name that no archive holds must make the tool fail with a message naming it.
    result = test::RunCommand({VELLUM_TOOL_BIN, "picture", "export", out.path(), "NOPE", out.File("n.png")});
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.output.find("no picture named NOPE"), std::string::npos) << result.output;
}

}  // namespace
}  // namespace vellum
