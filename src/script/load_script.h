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

// Read next auxiliary line: the zero-terminated text at `position` in the
// auxiliary buffer; `position` moves past its terminator. Nothing at the end.
std::optional<std::string_view> ReadNextAuxLine(const ScriptBuffer& script, std::int32_t& position);

}  // namespace vellum
