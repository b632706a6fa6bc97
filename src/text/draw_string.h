#pragma once
#include <string_view>

namespace vellum {

struct TextContext;
class Surface;

// Draws a Shift-JIS string with the glyph routine after setting the colour
// index. The character at 1-based byte position i of an n-byte string goes
// to x + i * TX_PITCH_X (left-aligned), x + i * TX_PITCH_X - n * TX_PITCH_X / 2
// (centred), or x + p * i - p * n / 2 (centred with pitch p).
void DrawStringLeft(TextContext& context, std::string_view text, int x, int y, int colourIndex,
                    Surface& target);
void DrawStringCentred(TextContext& context, std::string_view text, int x, int y, int colourIndex,
                       Surface& target);
void DrawStringCentredPitch(TextContext& context, std::string_view text, int x, int y, int colourIndex,
                            int pitch, Surface& target);

}  // namespace vellum
