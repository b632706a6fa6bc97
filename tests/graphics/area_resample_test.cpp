/*
 * Checks ResampleByAreaAverage and MakeThumbnail. The parameterised cases turn one-row grey
 * pictures built by Row into one-row targets of a chosen width, then compare each target pixel's
 * green byte with the mean of the source area it covers. The thumbnail test shrinks an 800 × 600
 * stage to 160 × 120 and follows one 5 × 5 block into a single pixel.
 */
#include "graphics/area_resample.h"

#include <gtest/gtest.h>

#include "graphics/stage_fixture.h"

namespace vellum {
namespace {

using test::BgrAt;

// Each grey goes into all three bytes of its pixel, so any one channel stands for the whole pixel.
Surface Row(std::initializer_list<std::uint8_t> greys) {
    Surface s(int(greys.size()), 1);
    int x = 0;
    for (std::uint8_t g : greys) {
        std::fill_n(s.row(0) + 3 * x, 3, g);
        ++x;
    }
    return s;
}

struct ResampleCase {
    const char* name;
    Surface source;
    int targetWidth;
    std::vector<int> expected;  // grey of each target pixel
};

class AreaResample : public ::testing::TestWithParam<ResampleCase> {};

TEST_P(AreaResample, EachPixelIsTheMeanOfTheAreaItCovers) {
    const ResampleCase& c = GetParam();
    Surface target(c.targetWidth, 1);
    ResampleByAreaAverage(c.source.View(), target);
    for (int x = 0; x < c.targetWidth; ++x)
        EXPECT_EQ(BgrAt(target, x, 0)[1], c.expected[std::size_t(x)]) << x;
}

// WholeBlocks maps 10 source pixels onto 2, five each: (10 + 20 + 30 + 40 + 50) / 5 = 30 and 5 / 5
// = 1. RoundsToNearest expects the mean 0.5 to come out as 1.
INSTANTIATE_TEST_SUITE_P(
    Graphics, AreaResample,
    ::testing::Values(ResampleCase{"WholeBlocks", Row({10, 20, 30, 40, 50, 0, 0, 0, 0, 5}), 2, {30, 1}},
                      // 1.5 source pixels a target pixel: (0 + 90 / 2) / 1.5 and (90 / 2 + 180) / 1.5.
                      ResampleCase{"PartlyCoveredPixelsCountByTheirShare", Row({0, 90, 180}), 2, {30, 150}},
                      ResampleCase{"RoundsToNearest", Row({0, 1}), 1, {1}},
                      ResampleCase{"SameSizeIsACopy", Row({7, 200, 33}), 3, {7, 200, 33}},
                      ResampleCase{"WideningRepeats", Row({40, 80}), 4, {40, 40, 80, 80}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Thumbnail, IsTheStageShrunkFiveTimesBlueGreenRedKept) {
    Surface stage(800, 600);
    stage.fill(10, 20, 30);
    // One 5 × 5 block in a colour of its own.
    for (int y = 0; y < 5; ++y)
        for (int x = 100; x < 105; ++x) std::copy_n("\xFF\x00\x80", 3, stage.row(y) + 3 * x);
    const Surface thumbnail = MakeThumbnail(stage.View());
    ASSERT_EQ(thumbnail.width(), 160);
    ASSERT_EQ(thumbnail.height(), 120);
    // Block columns 100 to 104 are exactly the sources of thumbnail pixel 20 (100 / 5), so that
    // pixel keeps the block's bytes whole, while pixel 21 sees only the fill.
    EXPECT_EQ(BgrAt(thumbnail, 20, 0), (std::array<int, 3>{255, 0, 128}));
    EXPECT_EQ(BgrAt(thumbnail, 21, 0), (std::array<int, 3>{10, 20, 30}));
    EXPECT_EQ(BgrAt(thumbnail, 159, 119), (std::array<int, 3>{10, 20, 30}));
}

}  // namespace
}  // namespace vellum
