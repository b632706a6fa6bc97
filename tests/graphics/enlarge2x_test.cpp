#include "graphics/enlarge2x.h"

#include <gtest/gtest.h>

#include <array>

namespace vellum {
namespace {

using Pixel = std::array<int, 3>;

Pixel At(const Surface& s, int x, int y) {
    const std::uint8_t* p = s.row(y) + x * 3;
    return {p[0], p[1], p[2]};
}

Pixel Mean(Pixel a, Pixel b) {
    return {(a[0] >> 1) + (b[0] >> 1), (a[1] >> 1) + (b[1] >> 1), (a[2] >> 1) + (b[2] >> 1)};
}

// Odd values everywhere, so a mean computed as (a + b) / 2 differs from the rule's.
Surface Picture(int w, int h) {
    Surface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = s.row(y) + x * 3;
            p[0] = std::uint8_t(37 * x + 11 * y + 1);
            p[1] = std::uint8_t(13 * x * y + 3);
            p[2] = std::uint8_t(255 - 29 * y - 7 * x);
        }
    return s;
}

// The row rule alone: out 2i = in i, out 2i + 1 = mean(i, i + 1), and the
// last two both the mean of the last two.
Pixel RowRule(const Surface& in, int r, int x) {
    const int w = in.width();
    if (w == 1) return At(in, 0, r);
    if (x >= 2 * w - 2) return Mean(At(in, w - 2, r), At(in, w - 1, r));
    return x % 2 == 0 ? At(in, x / 2, r) : Mean(At(in, x / 2, r), At(in, x / 2 + 1, r));
}

// Output row y from the rule: even rows are enlarged input rows, odd rows the
// mean of the rows around them, the last two repeat rows 2H - 4 and 2H - 3.
Pixel Expected(const Surface& in, int x, int y) {
    const int h = in.height();
    if (h == 1) return RowRule(in, 0, x);
    if (y >= 2 * h - 2) y -= 2;
    if (y % 2 == 0) return RowRule(in, y / 2, x);
    return Mean(RowRule(in, y / 2, x), RowRule(in, y / 2 + 1, x));
}

TEST(Enlarge2xTest, EveryPixelFollowsTheSmoothingRule) {
    // Widths around the 16-pixel steps of the vector path and their tails.
    const std::array<std::array<int, 2>, 10> sizes = {
        {{400, 300}, {5, 4}, {2, 2}, {3, 7}, {1, 5}, {6, 1}, {16, 3}, {17, 3}, {18, 2}, {49, 5}}};
    for (const auto& [w, h] : sizes) {
        const Surface in = Picture(w, h);
        Surface out;
        Enlarge2x(in, out);
        ASSERT_EQ(out.width(), 2 * w);
        ASSERT_EQ(out.height(), 2 * h);
        int wrong = 0;
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x)
                if (At(out, x, y) != Expected(in, x, y) && ++wrong < 4)
                    ADD_FAILURE() << w << "x" << h << " pixel " << x << "," << y;
        EXPECT_EQ(wrong, 0) << w << "x" << h;
    }
}

TEST(Enlarge2xTest, AnEmptyPictureGivesAnEmptyOne) {
    Surface out(4, 4);
    Enlarge2x(Surface(), out);
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace vellum
