#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "text/glyph_cache.h"

namespace vellum {

struct TextContext;
struct GlyphState;
class Surface;

// Glyphs are not drawn whose top lies below this row.
constexpr int kLowestGlyphTop = 550;

// A character's code: its two bytes as one number (lead byte high) when the
// first is a Shift-JIS lead byte, else the single byte.
std::uint32_t CharacterCode(std::string_view character);
// The one or two Shift-JIS bytes of a code.
std::string CharacterOfCode(std::uint32_t code);

// Renders `character` into the normal cell (from the cache, or through the
// font and then into the cache while it has room) and builds the glyph and
// shadow bitmaps from it.
void PrepareGlyph(TextContext& context, std::string_view character);
// Draws the prepared character with its top-left at (x, y) of `target`:
// the shadow one pixel right and one below, then the glyph in the text colour.
void DrawPreparedGlyph(const GlyphState& glyphs, int x, int y, Surface& target);
// PrepareGlyph and DrawPreparedGlyph.
void DrawGlyph(TextContext& context, std::string_view character, int x, int y, Surface& target);
// The staff roll's 56 x 64 glyph at `pointSize` points; never cached.
void DrawLargeGlyph(TextContext& context, std::string_view character, int pointSize, int x, int y,
                    Surface& target);

// Colour r + g * 256 + b * 65536 of a text colour index: 0 is the speaker
// colour (system value S037), others the colour table by index mod 8.
std::uint32_t TextColourOfIndex(const TextContext& context, int index);
// The colour glyphs are drawn in; the colour row is refilled only on a change.
void SetGlyphColour(GlyphState& glyphs, std::uint32_t colour);

// The UTF-8 form of one Shift-JIS character; empty when it has none.
std::string CharacterUtf8(TextContext& context, std::string_view character);

}  // namespace vellum
