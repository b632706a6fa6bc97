/*
 * Draws lines of text straight from the font rasterizer, without the glyph cache. Each character
 * is converted to UTF-8, rendered, and blended towards a colour. Left-aligned drawing measures the
 * line's advance first, then draws it right-aligned at left plus that advance. The returned box
 * covers the pen span and every glyph's black box, so callers know what to show.
 */
#include "text/plain_text.h"

#include <algorithm>
#include <vector>

#include "base/shift_jis.h"
#include "platform/font_rasterizer.h"
#include "text/glyph_drawing.h"
#include "text/text_context.h"

namespace vellum {
namespace {

// The rasterizer sizes faces in points at 96 dots per inch.
int PointsOfPixels(int pixels) {
    // Pixels to points: 16 pixels give 12 points; 10 pixels give 7, since integer division drops
    // the fraction.
    return pixels * 3 / 4;
}

// Characters with no UTF-8 form, or that fail to render, are dropped and add no advance.
std::vector<GlyphOutline> RenderLine(TextContext& context, std::string_view text, int points) {
    std::vector<GlyphOutline> outlines;
    FontRasterizer& fonts = *context.platform.fonts;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t width = IsLeadByte(std::uint8_t(text[i])) && i + 1 < text.size() ? 2 : 1;
        const std::string utf8 = CharacterUtf8(context, text.substr(i, width));
        i += width;
        if (utf8.empty()) continue;
        if (auto outline = fonts.Render(utf8, points)) outlines.push_back(std::move(*outline));
    }
    return outlines;
}

// Blends one outline's coverage (levels 0 ... 64) towards `colour` at
// (x, y), clipped to the target and to `clip`.
void BlendOutline(const GlyphOutline& outline, int x, int y, const std::uint8_t (&bgr)[3],
                  const TextClip& clip, Surface& target) {
    const int clipLeft = std::max(0, clip.left), clipRight = std::min(target.width(), clip.right);
    const int clipTop = std::max(0, clip.top), clipBottom = std::min(target.height(), clip.bottom);
    for (int j = 0; j < outline.blackBoxHeight; ++j) {
        const int py = y + j;
        if (py < clipTop || py >= clipBottom) continue;
        const std::uint8_t* levels =
            outline.coverage.data() + std::size_t(j) * std::size_t(outline.rowStride);
        for (int k = 0; k < outline.blackBoxWidth; ++k) {
            const int px = x + k;
            // Levels above kMaxLevel are treated as full coverage.
            const unsigned level = std::min<unsigned>(levels[k], FontRasterizer::kMaxLevel);
            if (px < clipLeft || px >= clipRight || level == 0) continue;
            std::uint8_t* p = target.row(py) + std::size_t(px) * 3;
            // ">> 6" divides by 64: level 32 over 0 towards 255 gives 127.
            for (int c = 0; c < 3; ++c) p[c] = std::uint8_t((p[c] * (64u - level) + bgr[c] * level) >> 6);
        }
    }
}

}  // namespace

PlainTextBox DrawPlainTextLeft(TextContext& context, std::string_view text, int pixelHeight, int left,
                               int top, std::uint32_t colour, Surface& target) {
    // The line is rendered twice: once here to measure, once to draw.
    const int right = left + PlainTextAdvance(context, text, pixelHeight);
    return DrawPlainTextRightAligned(context, text, pixelHeight, right, top, colour, target);
}

int PlainTextAdvance(TextContext& context, std::string_view text, int pixelHeight) {
    int advance = 0;
    for (const GlyphOutline& o : RenderLine(context, text, PointsOfPixels(pixelHeight)))
        advance += o.advanceX;
    return advance;
}

PlainTextBox DrawPlainTextRightAligned(TextContext& context, std::string_view text, int pixelHeight,
                                       int right, int top, std::uint32_t colour, Surface& target) {
    return DrawPlainTextRightAligned(context, text, pixelHeight, right, top, colour, TextClip{}, target);
}

PlainTextBox DrawPlainTextRightAligned(TextContext& context, std::string_view text, int pixelHeight,
                                       int right, int top, std::uint32_t colour, const TextClip& clip,
                                       Surface& target) {
    const int points = PointsOfPixels(pixelHeight);
    const std::vector<GlyphOutline> outlines = RenderLine(context, text, points);
    int advance = 0;
    for (const GlyphOutline& o : outlines) advance += o.advanceX;
    const int ascent = context.platform.fonts->Ascent(points);
    // Bits 16–23 go to each pixel's first byte and bits 0–7 to its third.
    const std::uint8_t bgr[3] = {std::uint8_t(colour >> 16), std::uint8_t(colour >> 8), std::uint8_t(colour)};
    // The box grows to every black box, which may reach past the pen span or the line.
    int left = right - advance, boxRight = right, boxTop = top, bottom = top + pixelHeight;
    int pen = left;
    for (const GlyphOutline& o : outlines) {
        // originX moves the black box right of the pen; originY lifts it above the baseline, which
        // sits ascent below top.
        const int x = pen + o.originX, y = top + ascent - o.originY;
        BlendOutline(o, x, y, bgr, clip, target);
        left = std::min(left, x);
        boxRight = std::max(boxRight, x + o.blackBoxWidth);
        boxTop = std::min(boxTop, y);
        bottom = std::max(bottom, y + o.blackBoxHeight);
        pen += o.advanceX;
    }
    // With no glyph reaching past the pen span or line, the box is the advance wide and
    // pixelHeight high.
    return PlainTextBox{left, boxTop, boxRight - left, bottom - boxTop};
}

}  // namespace vellum
