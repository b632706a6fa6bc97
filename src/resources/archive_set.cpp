#include "resources/archive_set.h"

#include "platform/file_system.h"

namespace vellum {

const ArchiveMember* ArchiveIndex::find(std::string_view) const { return nullptr; }

std::optional<std::vector<std::uint8_t>> ReadArchiveMember(FileSystem&, const ArchiveIndex&,
                                                           const ArchiveMember&) {
    return std::nullopt;
}

std::optional<ScriptLocation> FindScriptMember(const ArchiveSet&, std::string_view) { return std::nullopt; }

}  // namespace vellum

namespace vellum {

std::optional<PictureLocation> FindPictureMember(const ArchiveSet&, std::string_view) { return std::nullopt; }

}  // namespace vellum
