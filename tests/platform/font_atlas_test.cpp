/*
 * Tests FontAtlas: it starts with a fixed set of glyphs, Note adds each new character found in a
 * text, and NeedsBuild reports that Build must run again. The ImGui context exists only between
 * SetUp and TearDown, while the atlas member is constructed before SetUp.
 */
#include "platform/sdl/font_atlas.h"

#include <gtest/gtest.h>

namespace vellum {
namespace {

class FontAtlasTest : public testing::Test {
  protected:
    void SetUp() override { ImGui::CreateContext(); }
    void TearDown() override { ImGui::DestroyContext(); }
    FontAtlas atlas;
};

TEST_F(FontAtlasTest, StartsWithAFewHundredGlyphsAndGrowsByWhatTextsHold) {
    const std::size_t start = atlas.GlyphCount();
    EXPECT_GT(start, 300u);
    EXPECT_LT(start, 400u);
    // Build clears NeedsBuild, so later checks see only what Note adds.
    atlas.Build("", 16.0f);
    EXPECT_FALSE(atlas.NeedsBuild());
    atlas.Note("ロード");  // katakana and the long vowel mark: there from the start
    EXPECT_FALSE(atlas.NeedsBuild());
    atlas.Note("設定を保存");
    EXPECT_TRUE(atlas.NeedsBuild());
    // 設定を保存 has five characters. を is a kana already in the start set, so only 設, 定, 保 and 存 are
    // new: start + 4.
    EXPECT_EQ(atlas.GlyphCount(), start + 4);
    atlas.Build("", 16.0f);
    atlas.Note("設定");
    EXPECT_FALSE(atlas.NeedsBuild()) << "a character is added once";
}

TEST_F(FontAtlasTest, MalformedTextAddsOnlyTheReplacementCharacter) {
    const std::size_t start = atlas.GlyphCount();
    atlas.Build("", 16.0f);
    // Each string is invalid UTF-8. Note may map it only to characters the start set already
    // holds.
    for (const char* text : {"\xE8\xA8", "\xFF\xFE", "\x80", "\xE8\x41\x41"}) atlas.Note(text);
    EXPECT_EQ(atlas.GlyphCount(), start) << "U+FFFD and 'A' are there from the start";
    EXPECT_FALSE(atlas.NeedsBuild());
}

}  // namespace
}  // namespace vellum
