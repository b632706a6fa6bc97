#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vellum {

// The lines of a data script as a buffer holds them: each ends at a 0 byte,
// and the last one at the end of the buffer when its terminator is missing.
// The views point into `bytes`.
std::vector<std::string_view> DataScriptLines(std::span<const std::uint8_t> bytes);

// A line of a data script that its reader refused or cut short; the reader
// goes on past it. Line numbers count from 1.
struct DataScriptNote {
    int line = 0;
    std::string reason;
};

// Blank text: empty or spaces and tabs only.
bool IsBlankText(std::string_view text);

}  // namespace vellum
