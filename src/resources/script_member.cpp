/*
 * Turns stored script bytes back into text by negating each byte. The size is checked against the
 * script buffer first, so an oversized member is refused before any copy or archive read.
 */
#include "resources/script_member.h"

#include "base/log.h"

namespace vellum {

void NegateBytes(std::span<std::uint8_t> bytes) {
    // 0u - byte wraps in unsigned arithmetic, and the cast keeps its low eight bits: 0x41 becomes
    // 0xBF, and 0 stays 0, so the zero line terminators read the same in stored and negated form.
    for (auto& byte : bytes) byte = std::uint8_t(0u - byte);
}

namespace {

// The one size check of every script member, made before a byte is read or
// copied, so that a forged size costs nothing.
bool FitsScriptBuffer(std::string_view name, std::size_t size) {
    if (size <= kScriptBufferSize) return true;
    LogDebug("script " + std::string(name) + " is " + std::to_string(size) + " bytes, larger than the " +
             std::to_string(kScriptBufferSize) + "-byte script buffer; refused");
    return false;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ScriptTextFromStored(std::span<const std::uint8_t> stored,
                                                              std::string_view name) {
    if (!FitsScriptBuffer(name, stored.size())) return std::nullopt;
    std::vector<std::uint8_t> text(stored.begin(), stored.end());
    NegateBytes(text);
    return text;
}

std::optional<std::vector<std::uint8_t>> ReadScriptText(FileSystem& files, const ScriptLocation& location) {
    // A location without an archive or without a member yields nothing.
    if (!location.archive || !location.member) return std::nullopt;
    if (!FitsScriptBuffer("member in " + location.archive->path, location.member->size)) return std::nullopt;
    auto bytes = ReadArchiveMember(files, *location.archive, *location.member);
    if (!bytes) return std::nullopt;
    NegateBytes(*bytes);
    return bytes;
}

}  // namespace vellum
