#include "platform/freetype/freetype_font_rasterizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace vellum {
namespace {

int ink(const GlyphOutline& o) {
    return std::accumulate(o.coverage.begin(), o.coverage.end(), 0);
}

TEST(FreeTypeFontRasterizerTest, WindowsFaceNamesFindAnInstalledJapaneseFace) {
    struct Case {
        const char* requested;
        const char* family;
    };
    // The Japanese faces that `make deps` installs stand in for the Windows ones.
    const Case cases[] = {
        {"ＭＳ ゴシック", "IPAGothic"},
        {"ＭＳ 明朝", "IPAMincho"},
        {"MS Mincho", "IPAMincho"},
        {"ＭＳ Ｐゴシック", "IPAPGothic"},
        {"IPAMincho", "IPAMincho"},
        {"No Such Face 12345", "IPAGothic"},
        {"", "IPAGothic"},
    };
    for (const Case& c : cases) {
        FreeTypeFontRasterizer fonts;
        ASSERT_TRUE(fonts.SelectFace(c.requested, false)) << c.requested;
        EXPECT_EQ(fonts.FaceFamily(), c.family) << c.requested << " -> " << fonts.FaceFile();
    }
}

TEST(FreeTypeFontRasterizerTest, RendersKanaIn65LevelsInsideTheAscent) {
    FreeTypeFontRasterizer fonts;
    ASSERT_TRUE(fonts.SelectFace("ＭＳ ゴシック", false));
    const int ascent = fonts.Ascent(16);
    EXPECT_GE(ascent, 16);  // 16 points are 21 pixels at 96 dots per inch
    EXPECT_LE(ascent, 24);
    const auto a = fonts.Render("あ", 16);
    ASSERT_TRUE(a.has_value());
    EXPECT_GT(a->blackBoxWidth, 10);
    EXPECT_LE(a->blackBoxWidth, 22);
    EXPECT_EQ(a->rowStride % 4, 0);
    EXPECT_GE(a->rowStride, a->blackBoxWidth);
    EXPECT_EQ(a->ByteSize(), std::size_t(a->rowStride * a->blackBoxHeight));
    EXPECT_GT(a->originY, 0);
    EXPECT_LE(a->originY, ascent);
    EXPECT_EQ(*std::max_element(a->coverage.begin(), a->coverage.end()), FontRasterizer::kMaxLevel);
    EXPECT_GE(a->advanceX, 20);
}

TEST(FreeTypeFontRasterizerTest, SpacesHaveNoInkAndMissingCharactersNoOutline) {
    FreeTypeFontRasterizer fonts;
    ASSERT_TRUE(fonts.SelectFace("ＭＳ 明朝", false));
    const auto space = fonts.Render("　", 16);
    ASSERT_TRUE(space.has_value());
    EXPECT_EQ(space->ByteSize(), 0u);
    EXPECT_FALSE(fonts.Render("\xF3\xBF\xBF\xBD", 16).has_value());  // a private-use plane character
    EXPECT_FALSE(fonts.Render("\xE3\x81", 16).has_value());          // cut-off UTF-8
    EXPECT_FALSE(fonts.Render("", 16).has_value());
    EXPECT_FALSE(fonts.Render("a", 0).has_value());
}

TEST(FreeTypeFontRasterizerTest, BoldHasMoreInk) {
    FreeTypeFontRasterizer regular, bold;
    ASSERT_TRUE(regular.SelectFace("ＭＳ ゴシック", false));
    ASSERT_TRUE(bold.SelectFace("ＭＳ ゴシック", true));
    EXPECT_GT(ink(*bold.Render("漢", 16)), ink(*regular.Render("漢", 16)));
}

TEST(FreeTypeFontRasterizerTest, NothingIsRenderedBeforeAFaceIsSelected) {
    FreeTypeFontRasterizer fonts;
    EXPECT_FALSE(fonts.Render("あ", 16).has_value());
    EXPECT_EQ(fonts.Ascent(16), 0);
}

// The Japanese faces `make deps` installs are the ones this machine is sure
// to have; the Latin-only DejaVu faces that come with them must not show.
TEST(FreeTypeFontRasterizerTest, JapaneseFamiliesListEachJapaneseFaceOnceByItsJapaneseName) {
    FreeTypeFontRasterizer fonts;
    const std::vector<std::string> families = fonts.JapaneseFamilies();
    EXPECT_TRUE(std::is_sorted(families.begin(), families.end()));
    EXPECT_EQ(std::adjacent_find(families.begin(), families.end()), families.end());
    for (const char* name : {"IPAゴシック", "IPA明朝", "IPA Pゴシック"})
        EXPECT_NE(std::find(families.begin(), families.end(), name), families.end()) << name;
    for (const std::string& name : families) {
        EXPECT_EQ(name.find("DejaVu"), std::string::npos) << name;
        EXPECT_NE(name, "IPAGothic");  // the same face under its Latin name
    }
    // A listed name selects the face it names.
    ASSERT_TRUE(fonts.SelectFace("IPA明朝", false));
    EXPECT_EQ(fonts.FaceFamily(), "IPAMincho");
}

}  // namespace
}  // namespace vellum
