/*
 * Checks that a picture placed partly or wholly outside a target is clipped to it. OverlapOf gives
 * the picture rows and columns that land inside the target. CopyRect and the Place functions then
 * draw only that part, and they draw nothing at places near the ends of int.
 */
#include "graphics/clipping.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "graphics/blend.h"
#include "graphics/surface.h"
#include "graphics/window_picture.h"

namespace vellum {
namespace {

// Solid surface: every channel of every pixel is v.
Surface Filled(int w, int h, std::uint8_t v) {
    Surface s(w, h);
    s.fill(v, v, v);
    return s;
}

struct OverlapCase {
    std::int64_t x, y;
    Overlap expected;
};

TEST(Clipping, OverlapIsThePartOfThePictureInsideTheTarget) {
    // Each expected Overlap is the first row, last row, first column and last column of the 200 by
    // 100 picture, as half-open ranges. At (-50, -10), rows 10 to 100 and columns 50 to 200 fall
    // inside. At (700, 550), only 50 rows and 100 columns fit. Off the target, first equals last.
    const OverlapCase cases[] = {
        {0, 0, {0, 100, 0, 200}}, {-50, -10, {10, 100, 50, 200}},           {700, 550, {0, 50, 0, 100}},
        {800, 0, {0, 100, 0, 0}}, {INT_MIN, INT_MIN, {100, 100, 200, 200}}, {INT_MAX, INT_MAX, {0, 0, 0, 0}},
    };
    for (const OverlapCase& c : cases) {
        const Overlap o = OverlapOf(c.x, c.y, 200, 100, 800, 600);
        EXPECT_EQ(o.firstRow, c.expected.firstRow) << c.x << "," << c.y;
        EXPECT_EQ(o.lastRow, c.expected.lastRow) << c.x << "," << c.y;
        EXPECT_EQ(o.firstColumn, c.expected.firstColumn) << c.x << "," << c.y;
        EXPECT_EQ(o.lastColumn, c.expected.lastColumn) << c.x << "," << c.y;
    }
}

// Scripts may give any int as a place: far places draw nothing and no sum
// overflows (the sanitizer run turns an overflow into a failure).
TEST(Clipping, PlacesAtTheEndsOfIntDrawNothing) {
    const int far[] = {INT_MIN, INT_MIN + 1, -1000000, 1000000, INT_MAX - 1, INT_MAX};
    const Surface picture = Filled(200, 100, 200);
    const Surface mask = Filled(200, 100, 255);
    const Surface sheet = Filled(400, 100, 255);
    Surface target = Filled(800, 600, 7);
    // The whole target is compared byte for byte at the end, so one stray write by any call fails.
    const Surface before = target;
    for (const int x : far) {
        for (const int y : far) {
            CopyRect(picture, 0, 0, 200, 100, target, x, y);
            // Here the far place is the source offset into the picture rather than the target
            // place.
            CopyRect(picture, x, y, 200, 100, target, 0, 0);
            // A size of INT_MAX in both directions must be clipped without its sums overflowing.
            CopyRect(picture, 0, 0, INT_MAX, INT_MAX, target, x, y);
            PlaceCharacter(target, x, y, picture, mask);
            PlaceMaskedSide(target, x, y, sheet);
            PlaceMaskedBelow(target, x, y, sheet);
        }
    }
    EXPECT_EQ(std::memcmp(target.data(), before.data(), before.ByteSize()), 0);
}

TEST(Clipping, APartlyOutsideCopyKeepsItsInsidePart) {
    Surface picture(4, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            std::fill_n(picture.row(y) + x * 3, 3, std::uint8_t(10 * (y * 4 + x) + 10));
    Surface target = Filled(3, 3, 0);
    CopyRect(picture, 0, 0, 4, 2, target, -2, 2);  // columns 2 and 3 of row 0 land on row 2
    // Bytes 0 and 3 of row 2 are its pixels 0 and 1, that is picture values 30 and 40. Pixel 2 and
    // row 1 stay 0, and picture row 1 would land on row 3, outside.
    EXPECT_EQ(target.row(2)[0], 30);
    EXPECT_EQ(target.row(2)[3], 40);
    EXPECT_EQ(target.row(2)[6], 0);
    EXPECT_EQ(target.row(1)[0], 0);
}

}  // namespace
}  // namespace vellum
