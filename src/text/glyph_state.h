#pragma once
#include <array>
#include <cstdint>

#include "graphics/surface.h"
#include "text/glyph_cache.h"

namespace vellum {

// The two alpha pictures of one cell size, 24-bit rows without padding: the
// glyph pass (the cell's grey in all three channels) and the shadow pass.
template <int Width, int Height>
struct GlyphBitmaps {
    static constexpr int kWidth = Width;
    static constexpr int kHeight = Height;
    static constexpr int kRowBytes = Width * 3;
    std::array<std::uint8_t, std::size_t(kRowBytes) * Height> glyph{};
    std::array<std::uint8_t, std::size_t(kRowBytes) * Height> shadow{};
    bool blank = true;  // the prepared character has no ink: drawing it changes nothing
};

constexpr std::uint32_t kNoFillColour = 0xFFFFFFFFu;

// The text font's renderer state: the cache, the working cells and bitmaps of
// the character most recently prepared, and the colour they are drawn in.
struct GlyphState {
    GlyphCache cache;
    int pointSize = 0;           // FONTSIZE in force since the last rebuild
    Surface externalCharacters;  // "sys_gaiji": one 24 x 24 cell per GAIJI character
    std::array<std::uint8_t, kGlyphCellBytes> cell{};
    std::array<std::uint8_t, kLargeGlyphCellBytes> largeCell{};
    GlyphBitmaps<kGlyphCellWidth, kGlyphCellHeight> normal;
    GlyphBitmaps<kLargeGlyphCellWidth, kLargeGlyphCellHeight> large;
    // Solid rows of the text colour and of black, long enough for either cell size.
    std::array<std::uint8_t, kLargeGlyphCellWidth * 3> colourRow{};
    std::array<std::uint8_t, kLargeGlyphCellWidth * 3> blackRow{};
    std::uint32_t fillColour = kNoFillColour;  // r + g * 256 + b * 65536 of colourRow
};

}  // namespace vellum
