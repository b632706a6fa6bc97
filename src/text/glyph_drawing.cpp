#include "text/glyph_drawing.h"

#include <algorithm>
#include <cstring>

#include "base/log.h"
#include "graphics/blend.h"
#include "platform/font_rasterizer.h"
#include "platform/text_codec.h"
#include "script/system_values.h"
#include "text/text_context.h"

namespace vellum {
namespace {

constexpr int kFallbackPointSize = 16;  // a game that names no size still shows text
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// Colour table by index mod 8, as r + g * 256 + b * 65536.
constexpr std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return r | (g << 8) | (b << 16);
}
constexpr std::uint32_t kColourTable[8] = {Rgb(255, 255, 255), Rgb(0, 128, 0),    Rgb(255, 0, 0),
                                           Rgb(128, 0, 128),   Rgb(255, 255, 0),  Rgb(0, 0, 255),
                                           Rgb(0, 255, 255),   Rgb(192, 192, 192)};

// Where a cell's outline may go: its width, its buffer rows and the largest
// outline (in bytes) that still fits.
struct CellShape {
    int width;
    int rows;
    std::size_t outlineLimit;
};
constexpr CellShape kNormalCell{kGlyphCellWidth, kGlyphCellBufferRows, kGlyphCellBytes - 1};
constexpr CellShape kLargeCell{kLargeGlyphCellWidth, kLargeGlyphCellHeight, kLargeGlyphCellBytes - 1};

// The 65 coverage levels onto the grey of a cell: faint edges are lifted so
// small text stays legible, the nearly solid core becomes solid.
std::uint8_t GreyOfLevel(int level) {
    if (level <= 0) return 0;
    if (level >= 56) return 255;
    return std::uint8_t(3 * level + 90);
}

int TextPointSize(const TextContext& context) {
    return context.glyphs.pointSize > 0 ? context.glyphs.pointSize : kFallbackPointSize;
}

// Renders through the font into `cell` (cleared first). False leaves the
// glyph blank: no font, a character the font lacks, no ink, or an outline
// too large for the cell.
bool RenderOutline(TextContext& context, std::string_view character, int pointSize, const CellShape& shape,
                   std::uint8_t* cell) {
    FontRasterizer& fonts = *context.platform.fonts;
    const std::string utf8 = CharacterUtf8(context, character);
    if (utf8.empty()) return false;
    const auto outline = fonts.Render(utf8, pointSize);
    if (!outline || outline->ByteSize() == 0 || outline->ByteSize() > shape.outlineLimit) return false;
    const int top = fonts.Ascent(pointSize) - outline->originY + 2;
    std::fill_n(cell, std::size_t(shape.width) * std::size_t(shape.rows), std::uint8_t(0));
    // Ink outside the buffer (a face with a tall ascent or a wide glyph) is cut off.
    for (int j = 0; j < outline->blackBoxHeight; ++j) {
        const int row = top + j;
        if (row < 0 || row >= shape.rows) continue;
        const std::uint8_t* source =
            outline->coverage.data() + std::size_t(j) * std::size_t(outline->rowStride);
        for (int k = 0; k < outline->blackBoxWidth; ++k) {
            const int column = outline->originX + k;
            if (column < 0 || column >= shape.width) continue;
            cell[std::size_t(row) * std::size_t(shape.width) + std::size_t(column)] = GreyOfLevel(source[k]);
        }
    }
    return true;
}

// The glyph bitmap from the cell's visible rows, and its shadow: the
// 4-neighbour mean of each inner pixel, written one row lower.
template <int W, int H>
void BuildBitmaps(const std::uint8_t* cell, GlyphBitmaps<W, H>& bitmaps) {
    bitmaps.blank = false;
    std::uint8_t* glyph = bitmaps.glyph.data();
    for (int i = 0; i < W * H; ++i) glyph[3 * i] = glyph[3 * i + 1] = glyph[3 * i + 2] = cell[i];
    bitmaps.shadow.fill(0);
    auto at = [cell](int r, int c) { return int(cell[r * W + c]); };
    for (int r = 1; r <= H - 2; ++r) {
        std::uint8_t* out = bitmaps.shadow.data() + std::size_t(r + 1) * std::size_t(W * 3);
        for (int c = 1; c <= W - 2; ++c) {
            const auto v = std::uint8_t((at(r - 1, c) + at(r, c - 1) + at(r, c + 1) + at(r + 1, c)) / 4);
            out[3 * c] = out[3 * c + 1] = out[3 * c + 2] = v;
        }
    }
}

template <int W, int H>
void ClearBitmaps(GlyphBitmaps<W, H>& bitmaps) {
    bitmaps.glyph.fill(0);
    bitmaps.shadow.fill(0);
    bitmaps.blank = true;
}

// Blends `pixels` pixels of one row at (x, y) toward `colour` with `alpha`.
// The 8-byte groups stay aligned to the glyph's left edge, so a glyph cut
// by the picture's edge looks the same as far as it is visible.
void BlendSpan(Surface& target, int x, int y, const std::uint8_t* colour, const std::uint8_t* alpha,
               int pixels) {
    const std::size_t groups = GroupsForWidth(pixels);
    std::uint8_t* row = target.row(y);
    if (x >= 0 && x + pixels <= target.width()) {
        BlendMasked(row + std::size_t(x) * 3, colour, groups, alpha, row + std::size_t(x) * 3);
        return;
    }
    const int first = std::max(0, -x);
    const int last = std::min(pixels, target.width() - x);
    if (first >= last) return;
    std::array<std::uint8_t, kLargeGlyphCellWidth * 3> span{};
    const std::size_t offset = std::size_t(first) * 3;
    const std::size_t bytes = std::size_t(last - first) * 3;
    std::memcpy(span.data() + offset, row + std::size_t(x + first) * 3, bytes);
    BlendMasked(span.data(), colour, groups, alpha, span.data());
    std::memcpy(row + std::size_t(x + first) * 3, span.data() + offset, bytes);
}

template <int W, int H>
void DrawBitmaps(const GlyphBitmaps<W, H>& bitmaps, const GlyphState& glyphs, int x, int y, Surface& target) {
    if (bitmaps.blank || y > kLowestGlyphTop || target.empty()) return;
    constexpr std::size_t kRowBytes = std::size_t(W) * 3;
    // Shadow row r and glyph row r touch only picture row y + r, so doing
    // them row by row gives the same picture as two whole passes.
    for (int r = 0; r < H; ++r) {
        const int py = y + r;
        if (py >= target.height()) break;
        if (py < 0) continue;
        BlendSpan(target, x + 1, py, glyphs.blackRow.data(),
                  bitmaps.shadow.data() + std::size_t(r) * kRowBytes, W);
        BlendSpan(target, x, py, glyphs.colourRow.data(), bitmaps.glyph.data() + std::size_t(r) * kRowBytes,
                  W);
    }
}

}  // namespace

std::uint32_t CharacterCode(std::string_view character) {
    if (character.empty()) return 0;
    const auto b0 = std::uint8_t(character[0]);
    if (character.size() < 2) return b0;
    return (std::uint32_t(b0) << 8) | std::uint8_t(character[1]);
}

std::string CharacterOfCode(std::uint32_t code) {
    if (code > 0xFF) return {char(code >> 8), char(code & 0xFF)};
    return std::string(1, char(code));
}

std::string CharacterUtf8(TextContext& context, std::string_view character) {
    if (character.empty()) return {};
    std::string utf8 = context.platform.textCodec->ToUtf8(character);
    // Bytes that are no character of the code page have no glyph either.
    if (utf8.find(kReplacementCharacter) != std::string::npos) return {};
    return utf8;
}

void PrepareGlyph(TextContext& context, std::string_view character) {
    GlyphState& glyphs = context.glyphs;
    const std::uint32_t code = CharacterCode(character);
    if (const std::uint8_t* cached = glyphs.cache.find(code)) {
        std::copy_n(cached, kGlyphCellBytes, glyphs.cell.data());
    } else if (RenderOutline(context, character, TextPointSize(context), kNormalCell, glyphs.cell.data())) {
        glyphs.cache.store(code, glyphs.cell.data());
    } else {
        ClearBitmaps(glyphs.normal);
        return;
    }
    BuildBitmaps(glyphs.cell.data(), glyphs.normal);
}

void DrawPreparedGlyph(const GlyphState& glyphs, int x, int y, Surface& target) {
    DrawBitmaps(glyphs.normal, glyphs, x, y, target);
}

void DrawGlyph(TextContext& context, std::string_view character, int x, int y, Surface& target) {
    if (y > kLowestGlyphTop) return;
    PrepareGlyph(context, character);
    DrawPreparedGlyph(context.glyphs, x, y, target);
}

void DrawLargeGlyph(TextContext& context, std::string_view character, int pointSize, int x, int y,
                    Surface& target) {
    GlyphState& glyphs = context.glyphs;
    if (!RenderOutline(context, character, pointSize, kLargeCell, glyphs.largeCell.data())) {
        ClearBitmaps(glyphs.large);
        return;
    }
    BuildBitmaps(glyphs.largeCell.data(), glyphs.large);
    DrawBitmaps(glyphs.large, glyphs, x, y, target);
}

std::uint32_t TextColourOfIndex(const TextContext& context, int index) {
    if (index == 0) return std::uint32_t(context.vars.S(kSpeakerColourValue)) & 0xFFFFFFu;
    return kColourTable[((index % 8) + 8) % 8];
}

void SetGlyphColour(GlyphState& glyphs, std::uint32_t colour) {
    if (colour == glyphs.fillColour) return;
    glyphs.fillColour = colour;
    for (std::size_t i = 0; i < glyphs.colourRow.size(); i += 3) {
        glyphs.colourRow[i] = std::uint8_t(colour >> 16);  // blue
        glyphs.colourRow[i + 1] = std::uint8_t(colour >> 8);
        glyphs.colourRow[i + 2] = std::uint8_t(colour);
    }
}

}  // namespace vellum
