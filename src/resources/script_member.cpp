#include "resources/script_member.h"

#include "base/log.h"

namespace vellum {

void NegateBytes(std::span<std::uint8_t> bytes) {
    for (auto& byte : bytes) byte = std::uint8_t(0u - byte);
}

namespace {

void LogRefusedSize(std::string_view name, std::size_t size) {
    LogDebug("script " + std::string(name) + " is " + std::to_string(size) + " bytes, larger than the " +
             std::to_string(kScriptBufferSize) + "-byte script buffer; refused");
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ScriptTextFromStored(std::vector<std::uint8_t> stored,
                                                              std::string_view name) {
    if (stored.size() > kScriptBufferSize) {
        LogRefusedSize(name, stored.size());
        return std::nullopt;
    }
    NegateBytes(stored);
    return stored;
}

std::optional<std::vector<std::uint8_t>> ReadScriptText(FileSystem& files, const ScriptLocation& location) {
    if (!location.archive || !location.member) return std::nullopt;
    const std::string name = "member in " + location.archive->path;
    // The size is checked before anything is read, so a forged size costs nothing.
    if (location.member->size > kScriptBufferSize) {
        LogRefusedSize(name, location.member->size);
        return std::nullopt;
    }
    auto bytes = ReadArchiveMember(files, *location.archive, *location.member);
    if (!bytes) return std::nullopt;
    return ScriptTextFromStored(std::move(*bytes), name);
}

}  // namespace vellum
