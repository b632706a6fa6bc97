/*
 * Converts scripts between their stored form (negated, zero-terminated code page 932 lines) and
 * UTF-8 text with one script line per text line, reporting the first failing line in a
 * ScriptTextError. Decoding negates a copy, splits it at zero bytes and converts each line through
 * the TextCodec. Encoding splits at newlines, checks and converts each line, appends a zero,
 * checks the total size and negates last. ScriptLineFault applies the same per-line checks to one
 * line, and UnencodableReason finds the character behind a failed conversion.
 */
#include "resources/script_text.h"

#include "platform/text_codec.h"
#include "resources/script_member.h"

namespace vellum {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";
constexpr const char* kLineBreakFault = "the line holds a line break byte, which script lines cannot hold";
constexpr const char* kNotCodePageFault = "the line holds bytes that are not code page 932 text";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Length of the UTF-8 sequence that starts at `text[pos]` and its code point;
// nothing when the sequence is not valid UTF-8.
std::optional<std::pair<std::size_t, char32_t>> NextCodePoint(std::string_view text, std::size_t pos) {
    const auto lead = std::uint8_t(text[pos]);
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 0;
    if (length == 0 || pos + length > text.size()) return std::nullopt;
    // The lead byte keeps its low 7 - length bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four. Each continuation byte then shifts in six more bits.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = std::uint8_t(text[pos + i]);
        if ((byte & 0xC0) != 0x80) return std::nullopt;
        code = (code << 6) | (byte & 0x3F);
    }
    return std::pair{length, code};
}

std::string CodePointName(char32_t code) {
    char digits[8];
    auto end = std::to_chars(digits, digits + sizeof digits, std::uint32_t(code), 16).ptr;
    std::string hex(digits, end);
    for (char& c : hex) c = char(std::toupper(static_cast<unsigned char>(c)));
    // Pads to at least four digits: 0x41 gives U+0041, and 0x1F600 gives U+1F600.
    return "U+" + std::string(hex.size() < 4 ? 4 - hex.size() : 0, '0') + hex;
}

}  // namespace

// Explains why `line` has no code page 932 form: the first character that fails.
std::string UnencodableReason(std::string_view line, TextCodec& codec) {
    for (std::size_t pos = 0; pos < line.size();) {
        auto next = NextCodePoint(line, pos);
        // The byte position is reported 1-based.
        if (!next) return "the text is not valid UTF-8 at byte " + std::to_string(pos + 1);
        std::string_view character = line.substr(pos, next->first);
        if (!codec.FromUtf8(character)) {
            return "character " + CodePointName(next->second) + " \"" + std::string(character) +
                   "\" has no code page 932 form";
        }
        pos += next->first;
    }
    // Reached when each character converts on its own but the whole line does not.
    return "the line has no code page 932 form";
}

std::string ScriptLineFault(std::string_view line, TextCodec& codec) {
    if (line.find_first_of("\r\n") != std::string_view::npos) return kLineBreakFault;
    // The line is taken as not code page 932 text when its converted form contains the replacement
    // sequence.
    if (codec.ToUtf8(line).find(kReplacementCharacter) != std::string::npos) return kNotCodePageFault;
    if (line.size() > kScriptLineLimit)
        return "the line is " + std::to_string(line.size()) + " bytes; a script line holds at most " +
               std::to_string(kScriptLineLimit);
    return {};
}

std::optional<std::string> DecodeScriptText(std::span<const std::uint8_t> stored, TextCodec& codec,
                                            ScriptTextError& error) {
    std::vector<std::uint8_t> text(stored.begin(), stored.end());
    NegateBytes(text);
    std::string out;
    std::size_t lineNumber = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = start;
        while (end < text.size() && text[end] != 0) ++end;
        ++lineNumber;
        std::string_view line(reinterpret_cast<const char*>(text.data()) + start, end - start);
        if (line.find_first_of("\r\n") != std::string_view::npos) {
            error = {lineNumber, kLineBreakFault};
            return std::nullopt;
        }
        std::string utf8 = codec.ToUtf8(line);
        if (utf8.find(kReplacementCharacter) != std::string::npos) {
            error = {lineNumber, kNotCodePageFault};
            return std::nullopt;
        }
        out += utf8;
        out += '\n';
        // Skips the zero byte. A trailing zero ends the loop without adding an empty line, so
        // "ab", zero, "cd", zero and "ab", zero, "cd" both decode to two lines. Two zeros in a row
        // give an empty line.
        start = end + 1;
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> EncodeScriptText(std::string_view utf8, TextCodec& codec,
                                                          ScriptTextError& error) {
    // A leading byte order mark is dropped, not encoded.
    if (utf8.starts_with(kByteOrderMark)) utf8.remove_prefix(kByteOrderMark.size());
    std::vector<std::uint8_t> stored;
    std::size_t lineNumber = 0;
    for (std::size_t start = 0; start < utf8.size();) {
        std::size_t end = utf8.find('\n', start);
        if (end == std::string_view::npos) end = utf8.size();
        std::string_view line = utf8.substr(start, end - start);
        // A final newline leaves start at the end, so it adds no empty line. This mirrors
        // DecodeScriptText, which ends every line with a newline.
        start = end + 1;
        ++lineNumber;
        // One carriage return before the newline belongs to a CRLF ending; any other carriage
        // return inside the line is an error.
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.find('\r') != std::string_view::npos) {
            error = {lineNumber, "a carriage return inside the line"};
            return std::nullopt;
        }
        if (line.find('\0') != std::string_view::npos) {
            error = {lineNumber, "a zero character inside the line"};
            return std::nullopt;
        }
        auto bytes = codec.FromUtf8(line);
        if (!bytes) {
            error = {lineNumber, UnencodableReason(line, codec)};
            return std::nullopt;
        }
        // The limit applies to the encoded bytes, not to the UTF-8 length.
        if (bytes->size() > kScriptLineLimit) {
            error = {lineNumber, "the line is " + std::to_string(bytes->size()) +
                                     " bytes; a script line holds at most " +
                                     std::to_string(kScriptLineLimit)};
            return std::nullopt;
        }
        stored.insert(stored.end(), bytes->begin(), bytes->end());
        stored.push_back(0);
    }
    if (stored.size() > kScriptBufferSize) {
        error = {0, "the script is " + std::to_string(stored.size()) +
                        " bytes; a script buffer holds at most " + std::to_string(kScriptBufferSize)};
        return std::nullopt;
    }
    // Negation comes last, after every check has passed.
    NegateBytes(stored);
    return stored;
}

}  // namespace vellum
