/*
 * Byte-level helpers for Shift-JIS script text: comparison and upper-casing that step over
 * two-byte characters, a saturating decimal parser, a cut that never splits a two-byte character,
 * and a cut at the first 0 byte.
 */
#include "base/shift_jis.h"

#include <limits>

namespace vellum {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Equal lengths plus a match of the whole of `b` as a prefix mean the two texts are equal.
    if (a.size() != b.size()) return false;
    return StartsWithIgnoreCase(a, b);
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (IsLeadByte(std::uint8_t(prefix[i])) && i + 1 < prefix.size()) {
            // A two-byte character matches only itself: its second byte may look like a letter.
            if (text[i] != prefix[i] || text[i + 1] != prefix[i + 1]) return false;
            ++i;
            continue;
        }
        if (AsciiUpper(text[i]) != AsciiUpper(prefix[i])) return false;
    }
    return true;
}

std::string UpperCaseSjis(std::string_view text) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (IsLeadByte(std::uint8_t(out[i]))) {
            ++i;  // the second byte is never folded
            continue;
        }
        out[i] = AsciiUpper(out[i]);
    }
    return out;
}

std::int32_t DecimalValue(std::string_view text, std::size_t* consumed) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t digitsStart = i;
    std::int64_t value = 0;
    // Digits clamp at 2^31 rather than INT32_MAX so that a negative number can still reach
    // INT32_MIN: "-99999999999" gives -2147483648, while "99999999999" becomes 2147483648 and is
    // cut to 2147483647 below.
    constexpr std::int64_t kLimit = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        value = value * 10 + (text[i] - '0');
        if (value > kLimit) value = kLimit;
        ++i;
    }
    // Blanks and a sign with no digit after them ("  -x") are no number: the result is 0 and
    // nothing counts as consumed, even though the blanks and sign were passed over.
    if (i == digitsStart) {
        if (consumed) *consumed = 0;
        return 0;
    }
    if (consumed) *consumed = i;
    if (negative) return std::int32_t(-value);
    return value > std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                            : std::int32_t(value);
}

std::string_view CutBetweenCharacters(std::string_view text, std::size_t maxBytes) {
    std::size_t length = 0;
    while (length < text.size()) {
        const std::size_t width = IsLeadByte(std::uint8_t(text[length])) ? 2 : 1;
        // The cut stops before a character that would pass maxBytes, or before a lead byte whose
        // second byte lies past the end. For "A" followed by one two-byte character and maxBytes
        // 2, the result is "A".
        if (length + width > maxBytes || length + width > text.size()) break;
        length += width;
    }
    return text.substr(0, length);
}

std::string_view UntilTerminator(std::string_view text) {
    const std::size_t end = text.find('\0');
    return end == std::string_view::npos ? text : text.substr(0, end);
}

}  // namespace vellum
