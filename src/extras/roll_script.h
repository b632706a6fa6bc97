#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vellum {

// The two kinds of staff-roll script, read whole from the loaded text before
// a roll plays. Numbers a game gives are checked here, so the players never
// see a rectangle, size or speed they cannot honour.

// The first kind: pictures, text blocks faded in a rectangle, music and waits.
enum class RollOp { Music, Gra, Win, Put, Era, Reset, Wait, Center, Text };

struct RollStep {
    RollOp op = RollOp::Text;
    // Gra: the picture name, upper case; Center: the letters; Text: the line.
    std::string text;
    // Music, Put, Era, Wait: [0]; Gra: [0] the mode; Win: x1, y1, x2, y2.
    std::array<int, 4> values{};
    bool startsBlock = false;  // Text: the first text line after a command line
};

// Command lines begin with '*' or '@' and name their keyword in any case.
// Unknown keywords and a WIN whose right or bottom edge does not lie past
// its left or top edge are left out; they still end a text block.
std::vector<RollStep> ReadRollScript(std::span<const std::uint8_t> bytes);

// The second kind: full-screen pages cross-faded on an absolute time line.
enum class SrollOp { Text, ClearText, Gra, Wait, Moj, Font, Dark, Size, Win, End };

struct SrollStep {
    SrollOp op = SrollOp::Text;
    std::string text;  // Text: the line; Gra: the picture name as written
    // Gra, Moj: [0] the fade speed (ms per step, 0 at once); Wait, Font,
    // Dark: [0]; Size: glyph size, pitch, line pitch; Win: x0, y0, width.
    std::array<int, 3> values{};
};

// The largest glyph size a large glyph cell holds.
constexpr int kLargestRollGlyph = 56;

// Commands are '@' and the keyword in upper case, exactly; other '@' lines
// and '}' are left out. A DARK is kept to 0 ... 255, a SIZE's glyph size to
// 1 ... the largest glyph, a negative speed shows its page at once.
std::vector<SrollStep> ReadSrollScript(std::span<const std::uint8_t> bytes);

}  // namespace vellum
