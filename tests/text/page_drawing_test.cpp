/*
 * Types text onto the page through PutCharacter and checks what reaches the back buffer and the
 * display. A redraw must match what typing drew, and typing changes and presents only the new
 * cell. Cell origins follow the layout, text past the page is dropped and ruby sits above the
 * text. DrawStringTest checks the three string-drawing variants with a scripted font that leaves
 * one dot per character.
 */
#include "text/page_drawing.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "glyph_fixture.h"
#include "platform/png_writer.h"
#include "text/draw_string.h"
#include "text/text_flow.h"
#include "text/text_window_commands.h"

namespace vellum {
namespace {

using test::GlyphTest;
using test::ScriptedGlyphTest;

// A backdrop with some structure, so that a glyph drawn twice would show.
void PaintBackdrop(Surface& s) {
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            std::uint8_t* p = s.row(y) + x * 3;
            p[0] = std::uint8_t(x / 4);
            p[1] = std::uint8_t(y / 3);
            p[2] = std::uint8_t(60 + (x + y) % 40);
        }
}

// Whether any pixel of the rectangle differs between the two pictures.
bool ChangedIn(const Surface& a, const Surface& b, int x0, int y0, int w, int h) {
    // The rectangle is clipped to the first picture's bounds; both pictures are taken to be the
    // same size.
    for (int y = std::max(0, y0); y < std::min(a.height(), y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(a.width(), x0 + w); ++x)
            for (int ch = 0; ch < 3; ++ch)
                if (a.row(y)[x * 3 + ch] != b.row(y)[x * 3 + ch]) return true;
    return false;
}

class PageDrawingTest : public GlyphTest {
  protected:
    void SetUp() override {
        Prepare();
        // The window is already open: typing must not open (and draw) it.
        SetTextWindowShownFlag(*state, true);
        PaintBackdrop(backdrop);
        state->surfaces.BackBuffer = backdrop;
    }
    // Types UTF-8 text through Put character; "\n" ends the line.
    void type(const std::string& utf8) {
        const std::string bytes = Sjis(utf8);
        for (std::size_t i = 0; i < bytes.size();) {
            if (bytes[i] == '\n') {
                EndTextLine(*state);
                ++i;
                continue;
            }
            // Any byte at or above 0x80 is taken as the lead byte of a two-byte character.
            const std::size_t width = std::uint8_t(bytes[i]) >= 0x80 ? 2 : 1;
            PutCharacter(*state, std::string_view(bytes).substr(i, width));
            i += width;
        }
    }
    void colour(int index) {
        // Sets the page's stored index as well as the drawing colour, so the two agree.
        state->page.colourIndex = index;
        SetTextColour(*state, index);
    }
    Surface& back() { return state->surfaces.BackBuffer; }

    Surface backdrop{kStageWidth, kStageHeight};
};

TEST_F(PageDrawingTest, ARedrawShowsThePageAsItWasTyped) {
    type("「今日は、いい天気ですね」\nそう言って彼女は");
    colour(2);
    type("笑った");
    colour(0);
    type("。ABC 123");
    const Surface typed = back();
    ASSERT_FALSE(SamePixels(typed, backdrop));
    // The back buffer is reset to the backdrop, so the redraw alone has to recreate every
    // character, colour and line break.
    back() = backdrop;
    RedrawPageText(*state, false);
    EXPECT_TRUE(SamePixels(back(), typed));
}

TEST_F(PageDrawingTest, ARedrawKeepsTheColourOfTheTextStillToCome) {
    colour(2);
    type("赤");
    RedrawPageText(*state, false);
    // After the redraw, the fill colour is still that of index 2, the colour that text typed next
    // would use.
    EXPECT_EQ(state->glyphs.fillColour, TextColourOfIndex(*state, 2));
}

// Kana, digits and punctuation are rendered ahead: 194 codes, less the
// full-width space (no ink) and 0x837F (no character of the code page).
TEST_F(PageDrawingTest, TheCacheStartsWithThePreparedCharacters) {
    EXPECT_EQ(state->glyphs.cache.count(), 192);
    EXPECT_NE(state->glyphs.cache.find(0x829F), nullptr);
    EXPECT_NE(state->glyphs.cache.find(0x93FA), nullptr);
    EXPECT_EQ(state->glyphs.cache.find(0x8140), nullptr);
    EXPECT_EQ(state->glyphs.cache.find(0x837F), nullptr);
}

TEST_F(PageDrawingTest, AClearedPageRedrawsNothing) {
    type("あいう");
    ClearPage(*state);
    back() = backdrop;
    RedrawPageText(*state, true);
    EXPECT_TRUE(SamePixels(back(), backdrop));
}

TEST_F(PageDrawingTest, PuttingACharacterDrawsItInItsCellAndShowsIt) {
    const int presents = platform.display.presentCount;
    type("漢");
    const CellOrigin origin = TextCellOrigin(*state, 2, 1);  // indented, below the name row
    EXPECT_EQ(origin.x, 0 + 20 + 2 * 13);
    EXPECT_EQ(origin.y, 400 + 20 + 30);
    // The 33 x 37 rectangle covers the 32 x 36 cell and the shadow one pixel to its right and
    // below.
    EXPECT_TRUE(ChangedIn(back(), backdrop, origin.x, origin.y, 33, 37));
    Surface outside = back();
    for (int y = origin.y; y < origin.y + 37; ++y)
        std::copy_n(backdrop.row(y) + origin.x * 3, 33 * 3, outside.row(y) + origin.x * 3);
    EXPECT_TRUE(SamePixels(outside, backdrop));  // nothing beyond the cell and its shadow
    // Typing one character presents exactly one frame, and that frame carries the back buffer's
    // pixel from inside the cell.
    EXPECT_EQ(platform.display.presentCount, presents + 1);
    const PixelView shown = platform.display.LastFrame();
    EXPECT_EQ(shown.pixels[std::size_t((origin.y + 10) * shown.stride + (origin.x + 10) * 3)],
              back().row(origin.y + 10)[(origin.x + 10) * 3]);
}

TEST_F(PageDrawingTest, CellOriginsFollowTheLayoutAndWindowPosition) {
    struct Case {
        bool fullScreen;
        int windowPosition;
        int column, row;
        int x, y;
    };
    // Window mode adds the window offset to the text offset, using TXW_OFS_Y at position 0 and
    // TXW_OFS_Y2 at position 1. Full screen uses the TX2 offsets and pitches with no window offset
    // at either position. Example: column 4, row 2 at position 1 gives x = 20 + 4 * 13 = 72 and y
    // = 10 + 20 + 2 * 30 = 90.
    const Case cases[] = {
        {false, 0, 0, 1, 20, 450},
        {false, 1, 4, 2, 20 + 52, 10 + 20 + 60},
        {true, 0, 3, 2, 40 + 42, 30 + 64},
        {true, 1, 0, 0, 40, 30},
    };
    for (const Case& c : cases) {
        state->vars.S(160) = c.fullScreen ? 1 : 0;
        state->vars.S(79) = c.windowPosition;
        const CellOrigin o = TextCellOrigin(*state, c.column, c.row);
        EXPECT_EQ(o.x, c.x);
        EXPECT_EQ(o.y, c.y);
    }
}

TEST_F(PageDrawingTest, TextPastThePageIsNeitherStoredNorDrawn) {
    state->definition.TX_PITCH_Y = 1;  // keep every row on the stage
    state->definition.MOJI_MAX_Y = kPageRows;
    state->page.row = kPageRows - 1;
    state->page.column = 10;
    // Sixty two-byte characters from column 10 of the last row overrun that row, so the cursor
    // ends on row kPageRows, one past the page.
    for (int i = 0; i < 60; ++i) type("字");
    EXPECT_EQ(state->page.row, kPageRows);
    const Surface drawn = back();
    back() = backdrop;
    RedrawPageText(*state, false);
    // The redraw from the stored page matches the drawing exactly, so nothing typed past the last
    // row was stored or drawn.
    EXPECT_TRUE(SamePixels(back(), drawn));
}

TEST_F(PageDrawingTest, RubyIsDrawnAboveTheTextWithoutMovingTheCursor) {
    type("「");
    const int column = state->page.column;
    PutRuby(*state, Sjis("かんじ"));
    EXPECT_EQ(state->page.column, column);
    const CellOrigin o = TextCellOrigin(*state, column, 1);
    // The strip from 7 pixels above the cell's top, 40 wide and 10 high, is where the ruby's ink
    // is expected.
    EXPECT_TRUE(ChangedIn(back(), backdrop, o.x, o.y - 7, 40, 10));
}

// Typing shows only the typed cell (and ruby only its own strip): whatever
// else is on the window, such as parts drawn straight on it, stays.
TEST_F(PageDrawingTest, TypingShowsOnlyTheNewCellsOnTheWindow) {
    Surface onWindow = backdrop;
    // A marker in the window picture at (5, 5) that typing never draws; it must survive in the
    // presented frame.
    onWindow.row(5)[5 * 3] = 250;
    state->stage.windowPicture = onWindow;
    type("「あ");
    PutRuby(*state, Sjis("かな"));
    const PixelView frame = platform.display.LastFrame();
    ASSERT_EQ(frame.width, kStageWidth);
    EXPECT_EQ(frame.pixels[5 * std::size_t(frame.stride) + 5 * 3], 250) << "the window's own drawing stays";
    const CellOrigin second = TextCellOrigin(*state, 2, 1);
    Surface shown(kStageWidth, kStageHeight);
    for (int y = 0; y < kStageHeight; ++y)
        std::copy_n(frame.pixels + std::size_t(y) * std::size_t(frame.stride), kStageWidth * 3, shown.row(y));
    EXPECT_TRUE(ChangedIn(shown, onWindow, second.x, second.y, 32, 36)) << "the character is shown";
    EXPECT_TRUE(ChangedIn(shown, onWindow, second.x, second.y - 7, 40, 10)) << "the ruby is shown";
}

// A page of ordinary text: every character leaves ink, none overlaps its
// neighbour's cell. With VELLUM_GLYPH_SCREENSHOT set, the page is written there.
TEST_F(PageDrawingTest, APageOfJapaneseTextIsLegible) {
    state->definition.TXW_OFS_Y = 380;
    state->definition.MOJI_MAX_X = 56;
    state->definition.TX_PITCH_X = 12;
    state->definition.TX_PITCH_Y = 28;
    back().fill(60, 40, 30);
    type(
        "「吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ」\n"
        "何でも薄暗いじめじめした所でニャーニャー泣いていた事だけは記憶している。Vellum 1.0");
    // Every even byte column of the full second line, from 2 to 52, must have ink in its 24 x 30
    // area.
    for (int c = 2; c < 54; c += 2) {
        const CellOrigin o = TextCellOrigin(*state, c, 3);  // the second line, full
        EXPECT_TRUE(ChangedIn(
            back(),
            [&] {
                Surface plain(kStageWidth, kStageHeight);
                plain.fill(60, 40, 30);
                return plain;
            }(),
            o.x, o.y, 24, 30))
            << c;
    }
    // The screenshot is written only when the variable is set, so by default the test writes no
    // file.
    if (const char* path = std::getenv("VELLUM_GLYPH_SCREENSHOT")) WritePng(path, back().View());
}

class DrawStringTest : public ScriptedGlyphTest {
  protected:
    void SetUp() override { Prepare(); }
    // The scripted font puts one dot at cell (row 8, column 0).
    bool DotAt(const Surface& s, int x, int y) { return s.row(y + 8)[x * 3] > 0; }
};

TEST_F(DrawStringTest, RubyIsRenderedRegularWhateverTheTextWeight) {
    state->settings.FONTBold = 1;
    SetTextWindowShownFlag(*state, true);
    scripted.weights.clear();
    PutRuby(*state, Sjis("かな"));
    // With FONTBold set, each ruby character is still asked of the font at regular weight.
    EXPECT_EQ(scripted.weights, (std::vector<GlyphWeight>{GlyphWeight::Regular, GlyphWeight::Regular}));
}

TEST_F(DrawStringTest, TheThreeVariantsPlaceCharactersByBytePosition) {
    const std::string text = "A" + Sjis("あ") + "B";  // 4 bytes: positions 1, 2, 4
    struct Case {
        int variant;
        int x[3];
    };
    // Each character sits at x + pitch times its one-based byte position; the centred variants
    // then subtract pitch times the byte length over two.
    const Case cases[] = {
        {0, {113, 126, 152}},                 // x + 13 i
        {1, {113 - 26, 126 - 26, 152 - 26}},  // minus 4 * 13 / 2
        {2, {120 - 40, 140 - 40, 180 - 40}},  // pitch 20: x + 20 i - 20 * 4 / 2
    };
    for (const Case& c : cases) {
        Surface target = grey(0);
        if (c.variant == 0) DrawStringLeft(*state, text, 100, 50, 7, target);
        if (c.variant == 1) DrawStringCentred(*state, text, 100, 50, 7, target);
        if (c.variant == 2) DrawStringCentredPitch(*state, text, 100, 50, 7, 20, target);
        for (int x : c.x) EXPECT_TRUE(DotAt(target, x, 50)) << c.variant << " at " << x;
        EXPECT_EQ(state->glyphs.fillColour, TextColourOfIndex(*state, 7));
    }
}

TEST_F(DrawStringTest, AZeroByteEndsTheStringAndALoneLeadByteIsOneCharacter) {
    Surface target = grey(0);
    DrawStringLeft(*state, std::string("A\0B", 3), 100, 50, 7, target);
    EXPECT_TRUE(DotAt(target, 113, 50));
    // B would be at 100 + 13 * 3 = 139; the zero byte before it ends the string.
    EXPECT_FALSE(DotAt(target, 139, 50));
    DrawStringLeft(*state, "C\x82", 300, 50, 7, target);  // cut-off two-byte character: no crash
    EXPECT_TRUE(DotAt(target, 313, 50));
}

}  // namespace
}  // namespace vellum
