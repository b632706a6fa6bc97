#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/font_rasterizer.h"
#include "support/test_platform.h"
#include "text/glyph_drawing.h"
#include "text/glyph_setup.h"

namespace vellum::test {

// A font whose outlines the test writes: exact coverage levels at exact
// places, and a count of the characters it was asked for.
class ScriptedFont : public FontRasterizer {
  public:
    bool SelectFace(std::string_view face, bool bold) override {
        selectedFaces.push_back(std::string(face) + (bold ? " bold" : ""));
        return true;
    }
    int Ascent(int) override { return ascentPixels; }
    using FontRasterizer::Render;
    std::optional<GlyphOutline> Render(std::string_view utf8Character, int, GlyphWeight weight) override {
        ++renderCount;
        weights.push_back(weight);
        if (outlineFor) return outlineFor(std::string(utf8Character));
        return Dot(10);
    }
    // A black box of `width` x `height` filled with `level`, top `originY` above the baseline.
    static GlyphOutline Box(int width, int height, int level, int originX = 0, int originY = 16) {
        GlyphOutline o;
        o.blackBoxWidth = width;
        o.blackBoxHeight = height;
        o.originX = originX;
        o.originY = originY;
        o.advanceX = width;
        o.rowStride = (width + 3) & ~3;
        o.coverage.assign(std::size_t(o.rowStride * height), 0);
        for (int j = 0; j < height; ++j)
            for (int k = 0; k < width; ++k)
                o.coverage[std::size_t(j * o.rowStride + k)] = std::uint8_t(level);
        return o;
    }
    static GlyphOutline Dot(int originY) { return Box(1, 1, 64, 0, originY); }

    int ascentPixels = 16;
    int renderCount = 0;
    std::vector<GlyphWeight> weights;
    std::vector<std::string> selectedFaces;  // each face asked for, " bold" appended when bold
    std::function<std::optional<GlyphOutline>(const std::string&)> outlineFor;
};

// An engine with a text layout: window at (0, 400), text origin (20, 20)
// inside it, 13 pixels a byte column, 30 a row, 52 bytes a row, 5 rows.
class GlyphTest : public ::testing::Test {
  protected:
    explicit GlyphTest(bool realFont = true) {
        PlatformServices services = platform.Services();
        if (!realFont) services.fonts = scripted;
        state = std::make_unique<EngineState>(services);
        GameDefinition& d = state->definition;
        d.TXW_OFS_X = 0;
        d.TXW_OFS_Y = 400;
        d.TXW_OFS_Y2 = 10;
        d.TX_OFS_X = 20;
        d.TX_OFS_Y = 20;
        d.TX_PITCH_X = 13;
        d.TX_PITCH_Y = 30;
        d.MOJI_MAX_X = 52;
        d.MOJI_MAX_Y = 5;
        d.TX2_OFS_X = 40;
        d.TX2_OFS_Y = 30;
        d.TX2_PITCH_X = 14;
        d.TX2_PITCH_Y = 32;
        d.MOJI_MAX2_X = 50;
        d.MOJI_MAX2_Y = 16;
        state->settings.FontName = Sjis("ＭＳ ゴシック");
        state->settings.FONTSIZE = 16;
        state->vars.S(37) = 0xFFFFFF;
    }
    void Prepare() { PrepareFontAndGlyphs(*state); }
    std::string Sjis(const std::string& utf8) { return platform.codec.FromUtf8(utf8).value_or(""); }
    Surface grey(std::uint8_t level) {
        Surface s(kStageWidth, kStageHeight);
        s.fill(level, level, level);
        return s;
    }
    static bool SamePixels(const Surface& a, const Surface& b) {
        return a.width() == b.width() && a.height() == b.height() &&
               std::equal(a.data(), a.data() + a.ByteSize(), b.data());
    }

    TestPlatform platform;
    ScriptedFont scripted;
    std::unique_ptr<EngineState> state;
};

class ScriptedGlyphTest : public GlyphTest {
  protected:
    ScriptedGlyphTest() : GlyphTest(false) {}
};

}  // namespace vellum::test
