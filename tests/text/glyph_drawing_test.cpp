/*
 * Drives glyph preparation and drawing through a scripted font, a font-less platform and the glyph
 * cache. The tests check how coverage levels become cell greys, cutting at the cell and the stage,
 * the shadow, colour indices and the external-character sheet. They also check that a full cache
 * or a large glyph still draws without being stored.
 */
#include "text/glyph_drawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/log.h"
#include "glyph_fixture.h"
#include "text/glyph_setup.h"
#include "text/plain_text.h"
#include "text/text_flow.h"

namespace vellum {
namespace {

using test::ScriptedFont;
using test::ScriptedGlyphTest;

std::uint8_t BlueAt(const Surface& s, int x, int y) {
    return s.row(y)[x * 3];
}

// Coverage level v of the font becomes grey 0, 3v + 90 or 255 in the cell,
// placed at row ascent - origin y + j + 2 and column origin x + k.
TEST_F(ScriptedGlyphTest, CoverageLevelsMapOntoTheCellGreys) {
    struct Case {
        int level;
        int grey;
    };
    const Case cases[] = {{0, 0}, {1, 93}, {30, 180}, {55, 255}, {56, 255}, {64, 255}};
    for (const Case& c : cases) {
        scripted.outlineFor = [&](const std::string&) { return ScriptedFont::Box(1, 1, c.level, 5, 10); };
        // The cache is emptied each round; otherwise "A" would be found in it and the new level's
        // outline never asked for.
        state->glyphs.cache.clear();
        PrepareGlyph(*state, "A");
        // With ascent 16 and the box top 10 above the baseline, the row is 16 - 10 + 2 = 8, and
        // the column is the origin x of 5.
        const int row = scripted.ascentPixels - 10 + 2;
        EXPECT_EQ(state->glyphs.cell[std::size_t(row * kGlyphCellWidth + 5)], c.grey) << "level " << c.level;
    }
}

TEST_F(ScriptedGlyphTest, InkOutsideTheCellIsCutOff) {
    Prepare();
    scripted.outlineFor = [](const std::string&) { return ScriptedFont::Box(40, 40, 64, -4, 18); };
    PrepareGlyph(*state, "W");  // black box 40 x 40 > 2303 bytes would be blank; this one is 1600
    // A top 18 above an ascent of 16 gives cell row 16 - 18 + 2 = 0, and origin x -4 starts the
    // box left of the cell, so the first cell byte is full.
    EXPECT_EQ(state->glyphs.cell[0], 255);
    Surface picture = grey(0);
    DrawPreparedGlyph(state->glyphs, 790, -10, picture);  // cut on the right and at the top
    EXPECT_GT(BlueAt(picture, 799, 0), 0);
}

TEST_F(ScriptedGlyphTest, UnrenderableOrOversizedCharactersAreBlankAndNotCached) {
    Prepare();
    const int before = state->glyphs.cache.count();
    // A missing outline, an empty one and a 48 x 48 box of 2304 bytes must each leave both the
    // picture and the cache count unchanged.
    const std::optional<GlyphOutline> outlines[] = {std::nullopt, GlyphOutline{},
                                                    ScriptedFont::Box(48, 48, 64)};  // 2304 bytes
    for (const auto& outline : outlines) {
        scripted.outlineFor = [&](const std::string&) { return outline; };
        Surface picture = grey(100);
        const Surface untouched = picture;
        DrawGlyph(*state, Sjis("漢"), 100, 100, picture);
        EXPECT_TRUE(SamePixels(picture, untouched));
        EXPECT_EQ(state->glyphs.cache.count(), before);
    }
}

TEST_F(ScriptedGlyphTest, ShadowLiesOnePixelRightAndBelowTheGlyph) {
    Prepare();
    scripted.outlineFor = [](const std::string&) { return ScriptedFont::Box(4, 4, 64, 8, 16); };
    Surface picture = grey(200);
    DrawGlyph(*state, "x", 100, 100, picture);
    // The box covers cell rows 2 ... 5 and columns 8 ... 11.
    EXPECT_EQ(BlueAt(picture, 108, 102), 254);  // white glyph, full alpha
    EXPECT_LT(BlueAt(picture, 113, 104), 200);  // shadow right of the box, shifted right by one
    EXPECT_LT(BlueAt(picture, 110, 107), 200);  // shadow below the box
    EXPECT_EQ(BlueAt(picture, 140, 100), 200);  // groups without alpha are left exactly
    EXPECT_EQ(BlueAt(picture, 100, 130), 200);
}

TEST_F(ScriptedGlyphTest, GlyphsWithTheirTopBelow550AreNotDrawn) {
    Prepare();
    Surface picture = grey(0);
    // 550 is the lowest top that is still drawn; one row lower and the glyph is skipped whole
    // rather than cut.
    DrawGlyph(*state, "x", 10, 551, picture);
    EXPECT_TRUE(SamePixels(picture, grey(0)));
    DrawGlyph(*state, "x", 10, 550, picture);  // reaches past the bottom: cut there
    EXPECT_FALSE(SamePixels(picture, grey(0)));
}

TEST_F(ScriptedGlyphTest, ColourIndicesSelectTheSpeakerColourOrTheTable) {
    state->vars.S(37) = 0x00FF80;  // r 0x80, g 0xFF, b 0
    struct Case {
        int index;
        std::uint32_t colour;
    };
    // Index 0 takes the speaker colour from S037. Index 9 gives the same colour as 1, and -3 gives
    // one of its own, so indices outside 1 to 8 still yield a colour.
    const Case cases[] = {{0, 0x00FF80}, {1, 0x008000}, {2, 0x0000FF}, {7, 0xC0C0C0},
                          {8, 0xFFFFFF}, {9, 0x008000}, {-3, 0xFF0000}};
    for (const Case& c : cases) EXPECT_EQ(TextColourOfIndex(*state, c.index), c.colour) << c.index;
    SetGlyphColour(state->glyphs, 0x0000FF);  // red
    // The row holds bytes in pixel order, blue first, so red 0x0000FF gives byte 0 as 0 and byte 2
    // as 255.
    EXPECT_EQ(state->glyphs.colourRow[0], 0);
    EXPECT_EQ(state->glyphs.colourRow[2], 255);
}

// A platform without fonts: the engine has the null rasterizer.
class FontlessGlyphTest : public test::GlyphTest {
  protected:
    FontlessGlyphTest() {
        state->platform.fonts = NullFontRasterizer::Instance();
        // Warnings outlives each test, so it is emptied before the sink starts collecting.
        Warnings().clear();
        SetLogSink(&Collect, LogLevel::Warn);
    }
    ~FontlessGlyphTest() override { SetLogSink(nullptr, LogLevel::Warn); }
    // Function-local static: Collect is a plain function with no object, so it can reach only
    // shared storage.
    static std::vector<std::string>& Warnings() {
        static std::vector<std::string> warnings;
        return warnings;
    }
    static void Collect(LogLevel, std::string_view message) { Warnings().emplace_back(message); }
};

// No font is not a font that failed to open: the text has no ink, and
// choosing the face (at start-up and whenever the settings change) says nothing.
TEST_F(FontlessGlyphTest, TextHasNoInkAndNoFaceIsReportedMissing) {
    Prepare();
    Surface picture = grey(100);
    const Surface untouched = picture;
    DrawGlyph(*state, Sjis("漢"), 100, 100, picture);
    DrawGlyph(*state, "x", 200, 100, picture);
    EXPECT_TRUE(SamePixels(picture, untouched));
    EXPECT_EQ(PlainTextAdvance(*state, Sjis("漢字"), 32), 0);
    EXPECT_TRUE(Warnings().empty()) << Warnings().front();
}

class GlyphCacheTest : public ScriptedGlyphTest {};

TEST_F(GlyphCacheTest, ExternalCharactersTakeThePictureCellsInOrder) {
    state->definition.GAIJI = Sjis("鬱薔薇");
    Surface& sheet = state->glyphs.externalCharacters;
    sheet.resize(72, 24);
    for (int i = 0; i < 3; ++i)
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) sheet.row(y)[(24 * i + x) * 3] = std::uint8_t(40 + 50 * i);
    RebuildGlyphCache(*state);
    const std::string characters = state->definition.GAIJI;
    for (int i = 0; i < 3; ++i) {
        const std::uint8_t* cell =
            state->glyphs.cache.find(CharacterCode(characters.substr(std::size_t(2 * i), 2)));
        ASSERT_NE(cell, nullptr) << i;
        // The picture sits two pixels into the cell: rows and columns 2 to 25 carry its level,
        // while 1 and 26 stay empty.
        EXPECT_EQ(cell[1 * kGlyphCellWidth + 1], 0);
        EXPECT_EQ(cell[2 * kGlyphCellWidth + 2], 40 + 50 * i);
        EXPECT_EQ(cell[25 * kGlyphCellWidth + 25], 40 + 50 * i);
        EXPECT_EQ(cell[26 * kGlyphCellWidth + 26], 0);
    }
    const int asked = scripted.renderCount;
    Surface picture = grey(0);
    DrawGlyph(*state, characters.substr(2, 2), 0, 0, picture);
    EXPECT_EQ(scripted.renderCount, asked);  // found in the cache before the font is asked
}

TEST_F(GlyphCacheTest, ExternalCharactersWithoutAPictureCellAreLeftToTheFont) {
    state->definition.GAIJI = Sjis("鬱薔") + "\x81";  // an odd byte at the end is ignored
    state->glyphs.externalCharacters.resize(24, 24);
    RebuildGlyphCache(*state);
    EXPECT_NE(state->glyphs.cache.find(CharacterCode(Sjis("鬱"))), nullptr);
    // The sheet is one cell wide, so only the first external character gets a cached picture.
    EXPECT_EQ(state->glyphs.cache.find(CharacterCode(Sjis("薔"))), nullptr);
}

TEST_F(GlyphCacheTest, AFullCacheStillDrawsEveryCharacter) {
    scripted.outlineFor = [](const std::string& c) {
        // The box width varies with the last byte, so different characters leave different ink.
        return ScriptedFont::Box(2 + int(std::uint8_t(c.back()) % 20), 10, 64);
    };
    Prepare();
    // Walks codes from 0x8890, skipping trail bytes below 0x40 and 0x7F, until the cache holds
    // kGlyphCacheEntries glyphs.
    for (std::uint32_t code = 0x8890; state->glyphs.cache.count() < kGlyphCacheEntries; ++code)
        if ((code & 0xFF) >= 0x40 && (code & 0xFF) != 0x7F) PrepareGlyph(*state, CharacterOfCode(code));
    const std::string extra = Sjis("腕");
    ASSERT_EQ(state->glyphs.cache.find(CharacterCode(extra)), nullptr);
    Surface full = grey(0);
    DrawGlyph(*state, extra, 50, 50, full);
    EXPECT_EQ(state->glyphs.cache.count(), kGlyphCacheEntries);
    EXPECT_EQ(state->glyphs.cache.find(CharacterCode(extra)), nullptr);

    // A second engine on the same platform, with room in its cache, draws the character for
    // comparison; the two drawings must match pixel for pixel.
    auto fresh = std::make_unique<EngineState>(state->platform);
    fresh->vars.S(37) = 0xFFFFFF;
    PrepareFontAndGlyphs(*fresh);
    Surface expected = grey(0);
    DrawGlyph(*fresh, extra, 50, 50, expected);
    EXPECT_TRUE(SamePixels(full, expected));
}

TEST_F(GlyphCacheTest, LargeGlyphsAreDrawnButNeverCached) {
    Prepare();
    const int count = state->glyphs.cache.count();
    scripted.outlineFor = [](const std::string&) { return ScriptedFont::Box(50, 50, 64, 2, 16); };
    Surface picture = grey(0);
    DrawLargeGlyph(*state, Sjis("終"), 40, 100, 100, picture);
    EXPECT_EQ(state->glyphs.cache.count(), count);
    EXPECT_GT(BlueAt(picture, 150, 140), 0);  // inside 56 x 64, outside 32 x 36
    // At 60 x 60 the coverage is 3600 bytes and nothing is drawn, while the 50 x 50 box of 2500
    // bytes above was drawn.
    scripted.outlineFor = [](const std::string&) { return ScriptedFont::Box(60, 60, 64); };  // 3600 bytes
    Surface untouched = grey(0);
    DrawLargeGlyph(*state, Sjis("終"), 40, 100, 100, untouched);
    EXPECT_TRUE(SamePixels(untouched, grey(0)));
}

}  // namespace
}  // namespace vellum
