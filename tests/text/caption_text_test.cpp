/*
 * Draws captions with a scripted font whose every character is a 4 x 6 box of full coverage, then
 * checks which faces get selected, where the ink lands, the advance and the clip edges.
 */
#include "text/caption_text.h"

#include <gtest/gtest.h>

#include "glyph_fixture.h"

namespace vellum {
namespace {

class CaptionTextTest : public test::ScriptedGlyphTest {
  protected:
    CaptionTextTest() {
        // With ascent 10 and box tops 8 above the baseline, a caption drawn at y has its ink from
        // row y + 2 to row y + 7.
        scripted.ascentPixels = 10;
        // Every character: a 4 x 6 box of full coverage at the pen, its top
        // 8 pixels above the baseline, 5 pixels of advance.
        scripted.outlineFor = [](const std::string&) -> std::optional<GlyphOutline> {
            GlyphOutline o = test::ScriptedFont::Box(4, 6, 64, 0, 8);
            o.advanceX = 5;
            return o;
        };
    }
    static bool Inked(const Surface& s, int x, int y) { return s.row(y)[x * 3] != 0; }
};

TEST_F(CaptionTextTest, DrawsInTheNamedFaceAndGivesTheStoryItsFaceBack) {
    Surface target = grey(0);
    scripted.selectedFaces.clear();
    DrawCaption(*state, {"ＭＳ Ｐゴシック", 11, true}, "AB", 30, 40, 0xFFFFFF, target);
    // The second face selected is the fixture's story font, so the caption's face does not stay
    // selected after drawing.
    ASSERT_EQ(scripted.selectedFaces.size(), 2u);
    EXPECT_EQ(scripted.selectedFaces[0], "ＭＳ Ｐゴシック bold");
    EXPECT_EQ(scripted.selectedFaces[1], "ＭＳ ゴシック");
    // Pens at 30 and 35, tops at 40 + 10 - 8 = 42.
    EXPECT_TRUE(Inked(target, 30, 42));
    EXPECT_TRUE(Inked(target, 38, 47));
    // Column 34 is the one-pixel gap between the first box (columns 30 to 33) and the second (35
    // to 38).
    EXPECT_FALSE(Inked(target, 34, 42));
    EXPECT_EQ(CaptionAdvance(*state, {"ＭＳ 明朝", 32}, "ABC"), 15);
}

TEST_F(CaptionTextTest, InksOnlyInsideTheClip) {
    Surface target = grey(0);
    DrawCaption(*state, {"ＭＳ 明朝", 32}, "ABCD", 10, 10, 0xFFFFFF, target, TextClip{12, 0, 21, 14});
    struct Case {
        int x, y;
        bool inked;
        const char* what;
    } const cases[] = {
        {11, 12, false, "left of the clip"},  {12, 12, true, "first column inside"},
        {20, 12, true, "last column inside"}, {21, 12, false, "the clip's right edge is exclusive"},
        {13, 13, true, "last row inside"},    {13, 14, false, "the clip's bottom edge is exclusive"},
    };
    for (const Case& c : cases) EXPECT_EQ(Inked(target, c.x, c.y), c.inked) << c.what;
}

}  // namespace
}  // namespace vellum
