#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vellum {

// Byte-level rules of script text (Shift-JIS, code page 932).

// A byte that, taken as signed, lies below 0x20 or above 0x7E starts a
// two-byte character.
constexpr bool IsLeadByte(std::uint8_t b) {
    return b < 0x20 || b > 0x7E;
}

constexpr char AsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

// Equal when only the case of single-byte ASCII letters differs; the bytes
// of a two-byte character must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// `text` begins with `prefix`, ignoring ASCII letter case.
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);

// Upper-cases ASCII letters; the second byte of a two-byte character is kept.
std::string UpperCaseSjis(std::string_view text);

// The standard decimal conversion: leading blanks, an optional sign, digits;
// 0 when there are none. Saturates instead of overflowing. `consumed`, when
// given, receives how many bytes the number took (0 when there was none).
std::int32_t DecimalValue(std::string_view text, std::size_t* consumed = nullptr);

// The longest start of `text` of at most `maxBytes` bytes that ends between
// characters: a two-byte character that would not fit whole is left out.
std::string_view CutBetweenCharacters(std::string_view text, std::size_t maxBytes);

// The text up to its first 0 byte.
std::string_view UntilTerminator(std::string_view text);

}  // namespace vellum
