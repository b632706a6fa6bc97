/*
 * Draws zero-terminated Shift-JIS strings one glyph at a time at a fixed pitch. Each public
 * function sets the text colour and cuts the string at its first zero byte. It then passes a first
 * x and a step to DrawCharacters, which places each character by its 1-based byte position.
 */
#include "text/draw_string.h"

#include "base/shift_jis.h"
#include "text/glyph_drawing.h"
#include "text/text_context.h"
#include "text/text_flow.h"

namespace vellum {
namespace {

// A zero byte ends the string, as in the fixed-size text fields it comes from.
std::string_view UntilZero(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

// Draws each character at firstX + step * i, with i its 1-based byte position.
void DrawCharacters(TextContext& context, std::string_view text, long long firstX, long long step, int y,
                    Surface& target) {
    for (std::size_t i = 0; i < text.size();) {
        // A lead byte with no byte after it is drawn alone. A two-byte character advances i by 2,
        // so the next character lands two steps further on, not one.
        const std::size_t width = IsLeadByte(std::uint8_t(text[i])) && i + 1 < text.size() ? 2 : 1;
        const long long x = firstX + step * (long long)(i + 1);
        // Only x is clipped here, and y is left to the glyph routine. A cell starting at -32 or
        // less, or at or past the target's width, is skipped without being prepared.
        if (x > -kGlyphCellWidth && x < target.width())
            DrawGlyph(context, text.substr(i, width), int(x), y, target);
        i += width;
    }
}

}  // namespace

void DrawStringLeft(TextContext& context, std::string_view text, int x, int y, int colourIndex,
                    Surface& target) {
    SetTextColour(context, colourIndex);
    DrawCharacters(context, UntilZero(text), x, context.definition.TX_PITCH_X, y, target);
}

void DrawStringCentred(TextContext& context, std::string_view text, int x, int y, int colourIndex,
                       Surface& target) {
    DrawStringCentredPitch(context, text, x, y, colourIndex, context.definition.TX_PITCH_X, target);
}

void DrawStringCentredPitch(TextContext& context, std::string_view text, int x, int y, int colourIndex,
                            int pitch, Surface& target) {
    SetTextColour(context, colourIndex);
    text = UntilZero(text);
    const long long n = (long long)text.size();
    // The first x is moved left by half the string's byte width; the product is taken in long long
    // so it cannot overflow. For example, 4 single-byte characters at pitch 16 from x 200 give a
    // first x of 168, so they land at 184, 200, 216 and 232.
    DrawCharacters(context, text, x - (long long)pitch * n / 2, pitch, y, target);
}

}  // namespace vellum
