/*
 * Splits a data script's buffer at its 0 bytes into views of the lines, and tests text for
 * blankness.
 */
#include "choices/data_script_lines.h"

namespace vellum {

std::vector<std::string_view> DataScriptLines(std::span<const std::uint8_t> bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\0', start);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        // A final 0 byte adds no empty line, but two 0 bytes in a row give an empty line between
        // them.
        start = end + 1;
    }
    return lines;
}

bool IsBlankText(std::string_view text) {
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

}  // namespace vellum
