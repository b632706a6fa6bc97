/*
 * Splits data-script value lists into fields and reads decimal integers; the game definition
 * reader uses both to turn values into texts and numbers.
 */
#include "resources/field_splitter.h"

#include <charconv>

namespace vellum {

namespace {
bool IsSeparator(char c) {
    return c == ',' || c == ':';
}
}  // namespace

// Skips k separators; a list that ends first gives the empty field. For "1,2:3", k = 2 gives "3"
// and k = 3 gives empty.
std::string_view SplitField(std::string_view list, std::size_t k) {
    std::size_t start = 0;
    for (std::size_t seen = 0; seen < k; ++seen) {
        std::size_t i = start;
        while (i < list.size() && !IsSeparator(list[i])) ++i;
        if (i == list.size()) return {};
        start = i + 1;
    }
    std::size_t end = start;
    while (end < list.size() && !IsSeparator(list[end])) ++end;
    return list.substr(start, end - start);
}

std::optional<int> ParseDecimal(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    // from_chars takes a '-' itself but no '+'; parse the magnitude and apply
    // the sign, so that "-2147483648" still fits.
    if (first == last || *first < '0' || *first > '9') return std::nullopt;
    long long magnitude = 0;
    auto [end, error] = std::from_chars(first, last, magnitude);
    // Trailing text, even a blank, fails the parse, and so does a magnitude beyond long long.
    if (error != std::errc() || end != last) return std::nullopt;
    const long long value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace vellum
