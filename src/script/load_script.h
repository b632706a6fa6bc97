#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "script/script_buffer.h"

namespace vellum {

struct ScriptContext;

// Reads script `name` (any letter case) from the script archives into the
// main buffer (and starts it from its first line) or into the auxiliary
// buffer. False, with the buffers unchanged, when no script archive holds it,
// when it is larger than a buffer, or when a main-buffer name is longer than
// 29 bytes.
bool LoadScript(ScriptContext& context, std::string_view name, ScriptTarget target);

// The two halves of loading into the main buffer, for a caller that must see
// the script before anything changes (loading a saved game): the script's
// text, or nothing as above, with no state touched; then that text put in
// the main buffer and started from its first line.
std::optional<std::vector<std::uint8_t>> FetchMainScript(ScriptContext& context, std::string_view name);
void InstallMainScript(ScriptContext& context, std::string_view name, std::span<const std::uint8_t> text);

// Read next auxiliary line: the zero-terminated text at `position` in the
// auxiliary buffer; `position` moves past its terminator. Nothing at the end.
std::optional<std::string_view> ReadNextAuxLine(const ScriptBuffer& script, std::int32_t& position);

}  // namespace vellum
