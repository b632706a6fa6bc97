#include "resources/script_member.h"

#include "base/log.h"

namespace vellum {

void NegateBytes(std::span<std::uint8_t> bytes) {
    for (auto& byte : bytes) byte = std::uint8_t(0u - byte);
}

std::optional<std::vector<std::uint8_t>> ReadScriptText(FileSystem& files, const ScriptLocation& location) {
    if (!location.archive || !location.member) return std::nullopt;
    if (location.member->size > kScriptBufferSize) {
        LogDebug("script member in " + location.archive->path + " is " +
                 std::to_string(location.member->size) + " bytes, larger than the " +
                 std::to_string(kScriptBufferSize) + "-byte script buffer; refused");
        return std::nullopt;
    }
    auto bytes = ReadArchiveMember(files, *location.archive, *location.member);
    if (!bytes) return std::nullopt;
    NegateBytes(*bytes);
    return bytes;
}

}  // namespace vellum
