/*
 * Tests the JPEG decoder by encoding pictures with EncodeJpegPicture and decoding them back into a
 * Surface or a DecodedPicture, then comparing bytes within a lossy tolerance. Beyond the round
 * trips it checks the channel order, the grey-from-blue encoding, and that damaged or cut files
 * return false and leave the target as it was.
 */
#include "graphics/jpeg_picture.h"

#include <gtest/gtest.h>

#include "graphics/test_pictures.h"

namespace vellum {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A JPEG file of a blue-green-red picture, or of its blue channel as grey.
Bytes EncodeJpeg(const Surface& picture, bool grey, int quality = 95) {
    return EncodeJpegPicture(picture, quality, grey ? JpegChannels::BlueAsGrey : JpegChannels::Colour);
}

// Gives the largest difference over every channel byte of every row. Only a's width and height
// bound the loops, so b must be at least as large as a.
int LargestDifference(const Surface& a, const Surface& b) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width() * 3; ++x) worst = std::max(worst, std::abs(a.row(y)[x] - b.row(y)[x]));
    return worst;
}

TEST(JpegPicture, DecodesColourInBlueGreenRedOrder) {
    Surface source(64, 48);
    source.fill(200, 40, 10);  // strongly blue: a red-blue swap would show at once
    // The target starts at 800 by 600, so the size checks below show that decoding gives it the
    // picture's dimensions.
    Surface target(800, 600);
    ASSERT_TRUE(DecodeJpegPicture(EncodeJpeg(source, false), target));
    EXPECT_EQ(target.width(), 64);
    EXPECT_EQ(target.height(), 48);
    EXPECT_LE(LargestDifference(source, target), 4);
}

TEST(JpegPicture, DecodesPhotoAndGreyPictures) {
    const Surface photo = test::PhotoPicture(99, 37);
    Surface decoded;
    ASSERT_TRUE(DecodeJpegPicture(EncodeJpeg(photo, false, 100), decoded));
    EXPECT_LE(LargestDifference(photo, decoded), 24);

    Surface grey;
    ASSERT_TRUE(DecodeJpegPicture(EncodeJpeg(photo, true), grey));
    ASSERT_EQ(grey.width(), 99);
    // A grey file still decodes to three bytes per pixel, so pixel 50 of row 10 must carry the
    // same value in each byte.
    const std::uint8_t* p = grey.row(10) + 50 * 3;
    EXPECT_EQ(p[0], p[1]);
    EXPECT_EQ(p[1], p[2]);
}

TEST(JpegPicture, DamagedFilesFailAndLeaveTheTargetAlone) {
    const Bytes good = EncodeJpeg(test::PhotoPicture(40, 30), false);
    const std::pair<const char*, Bytes> cases[] = {
        {"empty", {}},
        {"not a JPEG", Bytes(100, 0x42)},
        {"only the start marker", {0xFF, 0xD8}},
        {"cut inside the header", Bytes(good.begin(), good.begin() + 40)},
        {"cut before the first scan", Bytes(good.begin(), good.begin() + good.size() / 4)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        Surface target(3, 2);
        target.fill(9, 9, 9);
        EXPECT_FALSE(DecodeJpegPicture(bytes, target));
        EXPECT_EQ(target.width(), 3);
        // row(1)[8] is the last byte of the 3-by-2 target, which must still hold the fill after a
        // failed decode.
        EXPECT_EQ(target.row(1)[8], 9);
    }
}

TEST(JpegPicture, SurvivesRandomDamage) {
    const Bytes good = EncodeJpeg(test::PhotoPicture(40, 30), false);
    // A fixed seed makes the 300 damaged files the same on every run. Every third one is also cut
    // to a random length, which may be zero.
    std::srand(11);
    for (int round = 0; round < 300; ++round) {
        Bytes damaged = good;
        for (int k = 0; k < 3; ++k)
            damaged[std::size_t(std::rand()) % damaged.size()] = std::uint8_t(std::rand());
        if (round % 3 == 0) damaged.resize(std::size_t(std::rand()) % damaged.size());
        DecodedPicture picture;
        if (DecodeJpegPicture(damaged, picture)) {
            // Damage may still decode, but a success must give exactly three bytes per pixel.
            EXPECT_EQ(picture.pixels.size(), std::size_t(picture.width) * picture.height * 3);
        }
    }
}

}  // namespace
}  // namespace vellum
