/*
 * Runs the tool's icon command at several sizes and reads each PNG back through libpng's
 * simplified API as 8-bit RGBA. The first test checks the size, transparent corners, a solid
 * middle and two colours. The other two check that bad sizes exit 2 and that an unwritable path
 * exits 1 naming the file.
 */
#include <png.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/test_platform.h"

namespace vellum {
namespace {

using test::RunCommand;

// Row-major pixels, four bytes each in R, G, B, A order.
struct RgbaPicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    // Returns a pointer to pixel (x, y); widening y to size_t before the multiply keeps the index
    // from overflowing int.
    const std::uint8_t* At(int x, int y) const { return &pixels[(std::size_t(y) * width + x) * 4]; }
};

bool ReadRgba(const std::string& path, RgbaPicture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // Asking for RGBA after the header is read makes libpng convert any PNG colour type to four
    // bytes a pixel.
    image.format = PNG_FORMAT_RGBA;
    picture.width = int(image.width);
    picture.height = int(image.height);
    picture.pixels.resize(PNG_IMAGE_SIZE(image));
    // A stride of 0 means rows are packed with no padding, which matches At's indexing.
    if (!png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}

// The desktop shows the icon over any background: the corners outside the
// rounded square are see-through, its middle is solid.
TEST(IconCommand, DrawsASquareIconWithTransparentCorners) {
    test::TempDir dir;
    for (int size : {16, 48, 256}) {
        const std::string path = dir.File("icon" + std::to_string(size) + ".png");
        const auto result = RunCommand({VELLUM_TOOL_BIN, "icon", std::to_string(size), path});
        ASSERT_EQ(result.exitCode, 0) << result.output;
        RgbaPicture icon;
        ASSERT_TRUE(ReadRgba(path, icon)) << size;
        EXPECT_EQ(icon.width, size);
        EXPECT_EQ(icon.height, size);
        // All four corner pixels must have alpha 0.
        for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
            EXPECT_EQ(icon.At(x, y)[3], 0) << size << " corner " << x << "," << y;
        // A tenth of the way down the middle column lies inside the square: for size 16 that is
        // pixel (8, 1), which must be opaque.
        EXPECT_EQ(icon.At(size / 2, size / 10)[3], 255) << size;
        // The balloon is light on the dark square.
        EXPECT_GT(icon.At(size / 2, size * 3 / 10)[0], 200) << size;
        EXPECT_LT(icon.At(size / 2, size / 10)[2], 160) << size;
    }
}

TEST(IconCommand, RejectsSizesOutsideTheRange) {
    test::TempDir dir;
    // 15 is just below 16, the smallest size the first test draws; the others are out of range,
    // negative, have a suffix or are empty, and each must exit with 2.
    for (const char* size : {"15", "1025", "0", "-48", "48px", ""}) {
        const auto result = RunCommand({VELLUM_TOOL_BIN, "icon", size, dir.File("icon.png")});
        EXPECT_EQ(result.exitCode, 2) << size;
        EXPECT_NE(result.output.find("SIZE must be"), std::string::npos) << result.output;
    }
}

TEST(IconCommand, UnwritableOutputFailsWithTheFileName) {
    // A folder that does not exist makes the write fail: exit code 1, and the message includes the
    // path.
    const auto result = RunCommand({VELLUM_TOOL_BIN, "icon", "32", "/nonexistent-folder/icon.png"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.output.find("/nonexistent-folder/icon.png"), std::string::npos) << result.output;
}

}  // namespace
}  // namespace vellum
