/*
 * Byte searches over the loaded script text, the main buffer up to its length, where a 0 byte ends
 * each line. FindLabel serves the jumps, and the line-start and named-block searches serve the
 * block and `cjmp` moves in script_flow. A negative start position searches from 0.
 */
#include "script/script_search.h"

#include "base/shift_jis.h"
#include "script/script_buffer.h"

namespace vellum {
namespace {

std::string_view ScriptText(const ScriptBuffer& script) {
    return std::string_view(reinterpret_cast<const char*>(script.main.data()), std::size_t(script.length));
}

// The text from `pos` up to the end of its line (its 0 byte or the script's end).
std::string_view RestOfLine(std::string_view text, std::size_t pos) {
    return UntilTerminator(text.substr(pos));
}

std::size_t StartOffset(std::int32_t from) {
    return from < 0 ? 0 : std::size_t(from);
}

}  // namespace

std::optional<std::int32_t> FindLabel(const ScriptBuffer& script, std::string_view name) {
    const std::string_view text = ScriptText(script);
    // Every ':' is a candidate, not only one at a line start.
    for (std::size_t p = text.find(':'); p != std::string_view::npos; p = text.find(':', p + 1)) {
        const std::string_view rest = RestOfLine(text, p + 1);
        // For ":abc" at offset 10 the rest is "abc" and the result is 15, the byte after the
        // line's 0.
        if (EqualsIgnoreCase(rest, name)) return std::int32_t(p + 1 + rest.size() + 1);
    }
    return std::nullopt;
}

std::int32_t FindLineStart(const ScriptBuffer& script, std::int32_t from, char c) {
    const std::string_view text = ScriptText(script);
    for (std::size_t a = StartOffset(from); a < text.size(); ++a) {
        // A line start is offset 0 or a byte right after a 0.
        if (text[a] == c && (a == 0 || text[a - 1] == 0)) return std::int32_t(a);
    }
    return kSearchNotFound;
}

std::int32_t FindNamedBlockEnd(const ScriptBuffer& script, std::int32_t from, std::string_view text) {
    // The name stops at the first '(' or the first 0 byte.
    const std::string_view name = UntilTerminator(text.substr(0, text.find('(')));
    const std::string_view all = ScriptText(script);
    for (std::size_t p = all.find("}:", StartOffset(from)); p != std::string_view::npos;
         p = all.find("}:", p + 1)) {
        if (EqualsIgnoreCase(RestOfLine(all, p + 2), name)) return std::int32_t(p);
    }
    return kSearchNotFound;
}

std::int32_t FindNamedBlockStart(const ScriptBuffer& script, std::int32_t from, std::string_view prefix) {
    const std::string_view all = ScriptText(script);
    for (std::size_t p = all.find("{:", StartOffset(from)); p != std::string_view::npos;
         p = all.find("{:", p + 1)) {
        // Only a prefix must match, and the "{:" need not begin a line.
        if (StartsWithIgnoreCase(all.substr(p + 2), prefix)) return std::int32_t(p);
    }
    return kSearchNotFound;
}

std::int32_t FindByte(const ScriptBuffer& script, std::int32_t from, char c) {
    const std::string_view text = ScriptText(script);
    const std::size_t p = text.find(c, StartOffset(from));
    // With no such byte, `from` comes back unchanged, the same value as a match at `from` itself.
    return p == std::string_view::npos ? from : std::int32_t(p);
}

}  // namespace vellum
