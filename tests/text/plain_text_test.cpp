#include "text/plain_text.h"

#include <gtest/gtest.h>

#include "glyph_fixture.h"

namespace vellum {
namespace {

std::array<int, 3> BgrAt(const Surface& s, int x, int y) {
    const std::uint8_t* p = s.row(y) + x * 3;
    return {p[0], p[1], p[2]};
}

class PlainTextTest : public test::ScriptedGlyphTest {
  protected:
    PlainTextTest() {
        scripted.ascentPixels = 26;
        // Every character: a 6 x 10 box of full coverage, 2 pixels right of the
        // pen, its top 20 pixels above the baseline, 14 pixels of advance.
        scripted.outlineFor = [this](const std::string& c) -> std::optional<GlyphOutline> {
            asked += c;
            GlyphOutline o = test::ScriptedFont::Box(6, 10, c == "5" ? 32 : 64, 2, 20);
            o.advanceX = 14;
            return o;
        };
    }
    std::string asked;
};

TEST_F(PlainTextTest, RightAlignedCharactersBlendTheirCoverageWithoutShadow) {
    Surface target = grey(100);
    const PlainTextBox box = DrawPlainTextRightAligned(*state, "25", 32, 570, 12, 0xFFFFFF, target);
    EXPECT_EQ(asked, "25");
    // Pens at 570 - 28 = 542 and 556; the tops at 12 + 26 - 20 = 18.
    EXPECT_EQ(box.left, 542);
    EXPECT_EQ(box.width, 28);
    EXPECT_EQ(box.top, 12);
    EXPECT_EQ(box.height, 32);
    struct Case {
        int x, y, value;
        const char* what;
    };
    const Case cases[] = {
        {544, 18, 255, "first character, top-left"},
        {549, 27, 255, "first character, bottom-right"},
        {543, 18, 100, "left of the ink"},
        {550, 18, 100, "right of the ink"},
        {544, 17, 100, "above the ink"},
        {544, 28, 100, "below the ink"},
        {558, 20, (100 * 32 + 255 * 32) >> 6, "half coverage"},
        {565, 29, 100, "no shadow below-right"},
        {570, 20, 100, "nothing past the right edge"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BgrAt(target, c.x, c.y), (std::array<int, 3>{c.value, c.value, c.value})) << c.what;
}

TEST_F(PlainTextTest, ClipsAtThePictureEdges) {
    Surface target = grey(0);
    // Pens from 20 - 70 = -50: the last box covers columns 8 ... 13, the one
    // before it -6 ... -1; every box covers rows -9 ... 0.
    DrawPlainTextRightAligned(*state, "99999", 32, 20, -15, 0x0000FF, target);
    EXPECT_EQ(BgrAt(target, 8, 0), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(BgrAt(target, 13, 0), (std::array<int, 3>{0, 0, 255}));
    for (auto [x, y] : {std::pair{0, 0}, {7, 0}, {14, 0}, {8, 1}})
        EXPECT_EQ(BgrAt(target, x, y), (std::array<int, 3>{0, 0, 0})) << x << "," << y;
}

}  // namespace
}  // namespace vellum
