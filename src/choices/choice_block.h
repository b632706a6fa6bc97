#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vellum {

struct ChoicesContext;
struct ScriptBuffer;

// One '{' line of a choice or click-map block, read as the menus read it:
// the text after the '{', where an optional "(condition)" is tested and
// taken out, and "$n" makes the text string variable n.
struct BlockLine {
    std::string text;               // Shift-JIS, at most 63 bytes, cut between characters
    std::int32_t continuation = 0;  // where the line's branch begins
    std::int32_t resume = 0;        // where the search for the next '{' line goes on
    bool conditionFalse = false;    // its condition failed: not offered
    bool tooLong = false;           // its text reached 64 bytes: not offered
};

// Reads the line whose '{' lies at `brace` in the running script. A
// condition ends at its ')' or at the end of its line, never further.
BlockLine ReadBlockLine(ChoicesContext& context, std::int32_t brace);

// The running script's line that starts at `from`, up to its terminator or
// the script's end.
std::string_view ScriptLineAt(const ScriptBuffer& script, std::int32_t from);

}  // namespace vellum
