#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellum {

class FileSystem;

// One member of an archive: its upper-cased name and where its bytes lie.
struct ArchiveMember {
    std::string name;  // Shift-JIS, upper-cased
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};

// The directory of one archive file. An absent archive has an empty path.
struct ArchiveIndex {
    std::string path;
    std::vector<ArchiveMember> members;

    bool present() const { return !path.empty(); }
    // Case-insensitive lookup (ASCII letters only; Shift-JIS trail bytes are
    // never folded).
    const ArchiveMember* find(std::string_view name) const;
};

// The open archive files and their directories, in the engine's search orders.
struct ArchiveSet {
    ArchiveIndex data;   // vx_data.vlm
    ArchiveIndex data2;  // vx_data2.vlm
};

// Reads the bytes of one member; nothing when the archive cannot be read or
// is shorter than the directory says.
std::optional<std::vector<std::uint8_t>> ReadArchiveMember(FileSystem& files, const ArchiveIndex& archive,
                                                           const ArchiveMember& member);

// A script archive that holds `name`: vx_data2.vlm first, then vx_data.vlm.
struct ScriptLocation {
    const ArchiveIndex* archive = nullptr;
    const ArchiveMember* member = nullptr;
};
std::optional<ScriptLocation> FindScriptMember(const ArchiveSet& archives, std::string_view name);

// The archive that supplies picture `name`: vx_gjp.vlm (JPEG) first, then the
// picture archives 3, 2 and 1.
struct PictureLocation {
    const ArchiveIndex* archive = nullptr;
    const ArchiveMember* member = nullptr;
    bool jpeg = false;
};
std::optional<PictureLocation> FindPictureMember(const ArchiveSet& archives, std::string_view name);

}  // namespace vellum
