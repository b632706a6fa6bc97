#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vellum {

class TextCodec;

// A script line holds at most this many bytes before its terminating zero
// (the interpreter's line buffer is one byte larger).
inline constexpr std::size_t kScriptLineLimit = 2047;

// Why a script text could not be converted; `line` is 1-based, 0 for the whole text.
struct ScriptTextError {
    std::size_t line = 0;
    std::string reason;
};

// Why one script line (its bytes without the terminator) cannot be a script
// line: a line break byte, bytes that are not code page 932 text, or more
// than kScriptLineLimit bytes. Empty when it is a good line.
std::string ScriptLineFault(std::string_view line, TextCodec& codec);

// Stored script bytes (negated, zero-terminated Shift-JIS lines) to UTF-8
// text, one script line per text line, each ended by '\n'. A final line
// without its zero byte is kept as a line. Fails on a line that holds bytes
// that are not code page 932 text or a line break byte.
std::optional<std::string> DecodeScriptText(std::span<const std::uint8_t> stored, TextCodec& codec,
                                            ScriptTextError& error);

// UTF-8 text (lines ended by "\n" or "\r\n", an optional byte order mark) to
// stored script bytes. Fails on a character code page 932 cannot hold, a line
// longer than kScriptLineLimit bytes, or a script larger than a script buffer.
std::optional<std::vector<std::uint8_t>> EncodeScriptText(std::string_view utf8, TextCodec& codec,
                                                          ScriptTextError& error);

// Why the UTF-8 text `line` has no code page 932 form: the first character
// that has none (its code point and itself), or the byte where the UTF-8 breaks.
std::string UnencodableReason(std::string_view line, TextCodec& codec);

}  // namespace vellum
