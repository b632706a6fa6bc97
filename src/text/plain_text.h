#pragma once
#include <cstdint>
#include <string_view>

namespace vellum {

struct TextContext;
class Surface;

// Text drawn straight from the font's coverage, without the glyph cells and
// their shadow: the few captions the engine writes on the screen itself.

// What a line of plain text may have changed: its pen span and its rows,
// widened to every glyph's ink.
struct PlainTextBox {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Where a line of text may ink: right and bottom exclusive. The target's
// own edges always clip as well.
struct TextClip {
    int left = 0;
    int top = 0;
    int right = 1 << 30;
    int bottom = 1 << 30;
};

// Draws the Shift-JIS `text` in `colour` (r + g * 256 + b * 65536) at
// `pixelHeight`, right-aligned so that its last advance ends at `right`, with
// the top of the line at `top`. Characters the font lacks take no room.
PlainTextBox DrawPlainTextRightAligned(TextContext& context, std::string_view text, int pixelHeight,
                                       int right, int top, std::uint32_t colour, Surface& target);
PlainTextBox DrawPlainTextRightAligned(TextContext& context, std::string_view text, int pixelHeight,
                                       int right, int top, std::uint32_t colour, const TextClip& clip,
                                       Surface& target);

// The same, left-aligned: the line starts at `left`.
PlainTextBox DrawPlainTextLeft(TextContext& context, std::string_view text, int pixelHeight, int left,
                               int top, std::uint32_t colour, Surface& target);

// The pen advance of the Shift-JIS `text` at `pixelHeight`: how wide a line
// of it is laid out.
int PlainTextAdvance(TextContext& context, std::string_view text, int pixelHeight);

}  // namespace vellum
