#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace vellum {

struct ScriptBuffer;

// Searches over the loaded script text (the main buffer up to its length).
// Positions are byte offsets; kSearchNotFound stands for "none".

// The line after the first label line ':' + name (ASCII case ignored). A ':'
// inside a text line followed by the name up to the line's end matches too.
std::optional<std::int32_t> FindLabel(const ScriptBuffer& script, std::string_view name);
// The first line start at or after `from` whose first byte is `c`.
std::int32_t FindLineStart(const ScriptBuffer& script, std::int32_t from, char c);
// The first "}:" + name line at or after `from`; the name is `text` up to its
// first '('.
std::int32_t FindNamedBlockEnd(const ScriptBuffer& script, std::int32_t from, std::string_view text);
// The first "{:" followed by `prefix` at or after `from`.
std::int32_t FindNamedBlockStart(const ScriptBuffer& script, std::int32_t from, std::string_view prefix);
// The first byte `c` at or after `from`; `from` itself when there is none.
std::int32_t FindByte(const ScriptBuffer& script, std::int32_t from, char c);

}  // namespace vellum
