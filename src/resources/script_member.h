#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "resources/archive_set.h"

namespace vellum {

class FileSystem;

// Each of the main and auxiliary script buffers holds this many bytes; a
// script member must not be larger.
inline constexpr std::size_t kScriptBufferSize = 0x40000;  // 262,144

// Scripts are stored with every byte negated (b becomes (256 - b) mod 256).
// The operation is its own inverse: it both decodes and encodes.
void NegateBytes(std::span<std::uint8_t> bytes);

// The text of a script member from its stored bytes, negated back; nothing
// (refused, never cut short) when it is larger than a script buffer. The size
// is checked before a byte is copied. `name` is for the log.
std::optional<std::vector<std::uint8_t>> ScriptTextFromStored(std::span<const std::uint8_t> stored,
                                                              std::string_view name);

// The text of a script member: its bytes read from the archive and negated
// back into Shift-JIS lines. Nothing when the archive cannot be read or the
// member is larger than a script buffer (it is refused, never cut short).
std::optional<std::vector<std::uint8_t>> ReadScriptText(FileSystem& files, const ScriptLocation& location);

}  // namespace vellum
