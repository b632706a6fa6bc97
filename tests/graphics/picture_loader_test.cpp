/*
 * Tests the picture loading helpers. It covers upper-casing of Shift JIS names, DecodePicture
 * choosing the packed or JPEG decoder by its flag, JPEG recognition by the leading bytes, and
 * LoadPicture and PictureExists on a name that no archive holds.
 */
#include "graphics/picture_loader.h"

#include <gtest/gtest.h>

#include "base/shift_jis.h"
#include "graphics/packed_picture_encoder.h"
#include "graphics/test_pictures.h"
#include "resources/archive_set.h"
#include "support/test_platform.h"

namespace vellum {
namespace {

TEST(PictureLoader, NamesAreUpperCasedOutsideTwoByteCharacters) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"bg01a", "BG01A"},
        {"Ev_Hana", "EV_HANA"},
        // 0x83 0x61 is one two-byte character whose second byte looks like 'a'.
        {"\x83\x61x", "\x83\x61X"},
        {"a\x82\x70z", "A\x82\x70Z"},
    };
    // A byte after a two-byte lead byte is kept as it is, so 0x61 stays while the single-byte
    // letters around it are raised.
    for (const auto& c : cases) EXPECT_EQ(UpperCaseSjis(c.in), c.out);
}

TEST(PictureLoader, DecodePictureTakesEitherFormat) {
    const Surface source = test::StripePicture(30, 20);
    Surface target(800, 600);
    ASSERT_TRUE(DecodePicture(EncodePackedPicture(source.View()), false, target));
    EXPECT_EQ(test::TightPixels(target), test::TightPixels(source));

    // Packed bytes handed to the JPEG path are rejected, and the reverse.
    Surface untouched(2, 2);
    untouched.fill(5, 5, 5);
    // The flag alone picks the decoder: true sends the bytes to the JPEG path, false to the packed
    // one.
    EXPECT_FALSE(DecodePicture(EncodePackedPicture(source.View()), true, untouched));
    EXPECT_FALSE(DecodePicture(std::vector<std::uint8_t>{0xFF, 0xD8, 0xFF, 0xE0}, false, untouched));
    EXPECT_EQ(untouched.width(), 2);
    EXPECT_EQ(untouched.row(1)[5], 5);
}

TEST(PictureLoader, JpegIsRecognisedByItsStartMarker) {
    // Four bytes starting 0xFF 0xD8 0xFF pass, but the two-byte start marker alone does not.
    EXPECT_TRUE(LooksLikeJpeg(std::vector<std::uint8_t>{0xFF, 0xD8, 0xFF, 0xDB}));
    EXPECT_FALSE(LooksLikeJpeg(std::vector<std::uint8_t>{0xFF, 0xD8}));
    EXPECT_FALSE(LooksLikeJpeg(std::vector<std::uint8_t>{0x00, 0x00, 0x40, 0x03}));
}

TEST(PictureLoader, UnknownNameLeavesTheTargetAlone) {
    test::TestPlatform platform;
    auto state = platform.MakeState();
    Surface target(4, 4);
    target.fill(1, 2, 3);
    EXPECT_FALSE(LoadPicture(*state, "NO_SUCH_PICTURE", target));
    EXPECT_FALSE(PictureExists(*state, "NO_SUCH_PICTURE"));
    EXPECT_EQ(target.width(), 4);
    // row(3)[11] is the last byte of the 4-by-4 target.
    EXPECT_EQ(target.row(3)[11], 3);
}

}  // namespace
}  // namespace vellum
