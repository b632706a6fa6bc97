#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellum {

class FileSystem;

// The two directory layouts: the script archives have fixed 56-byte names,
// every other archive stores its own name width.
enum class ArchiveLayout { Script, Sized };

// One member of an archive: its upper-cased name and where its bytes lie.
struct ArchiveMember {
    std::string name;  // Shift-JIS, upper-cased
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};

// The directory of one archive file. An absent archive has an empty path.
// A member whose bytes would lie outside the file is not listed: it counts as
// missing, and the search goes on in the next archive.
struct ArchiveIndex {
    std::string path;
    std::vector<ArchiveMember> members;
    ArchiveLayout layout = ArchiveLayout::Sized;
    std::uint32_t nameWidth = 0;  // W of the sized layout

    bool Present() const { return !path.empty(); }
    // Case-insensitive lookup (ASCII letters only; Shift-JIS trail bytes are
    // never folded). The first member with the name wins.
    const ArchiveMember* find(std::string_view name) const;
};

// Reads the directory of the archive at `path`. An archive that cannot be
// read, or whose directory does not fit in the file, comes back absent.
ArchiveIndex ReadArchiveIndex(FileSystem& files, const std::string& path, ArchiveLayout layout);

// The open archive files and their directories, in the engine's search orders.
struct ArchiveSet {
    ArchiveIndex data;                // vx_data.vlm
    ArchiveIndex data2;               // vx_data2.vlm
    std::array<ArchiveIndex, 3> gra;  // vx_gra.vlm, vx_gra2.vlm, vx_gra3.vlm
    ArchiveIndex gjp;                 // vx_gjp.vlm (JPEG pictures)
    std::array<ArchiveIndex, 5> wav;  // vx_wav1.vlm ... vx_wav5.vlm
    std::array<ArchiveIndex, 3> se;   // vx_se0.vlm ... vx_se2.vlm
    std::array<ArchiveIndex, 3> ogg;  // vx_ogg1.vlm ... vx_ogg3.vlm
    ArchiveIndex bgm;                 // vx_bgm.vlm
    ArchiveIndex anim;                // vx_anim.vlm
    ArchiveIndex anim2;               // vx_anim2.vlm
};

// How many archives of each kind the game ships: the game definition's VXD_*
// values. An archive within its count may also come from the alternate data
// folder; one beyond it only from the game folder.
struct ArchiveCounts {
    int gra = 0;   // VXD_GRA
    int gjp = 0;   // VXD_GJP (0 or non-zero)
    int wav = 0;   // VXD_WAV
    int se = 0;    // VXD_SE
    int ogg = 0;   // VXD_OGG
    int anim = 0;  // VXD_ANIM (0, 1 or 2)
};

// The setting CDDir when it names no folder.
inline constexpr std::string_view kNoAlternateDataDir = "NULL";

// Reads the directories of vx_data.vlm and vx_data2.vlm from the game folder.
// False when vx_data.vlm cannot be read: the game cannot run.
bool OpenScriptArchives(ArchiveSet& archives, FileSystem& files, const std::string& gameDir);
// Reads the directories of every other archive, in the start-up order. The
// game cannot run when archives.gra[0] stays absent.
void OpenMediaArchives(ArchiveSet& archives, FileSystem& files, const std::string& gameDir,
                       const ArchiveCounts& counts, const std::string& cdDir);

// Where archive `fileName` is opened from: the game folder when it is there,
// else (only when `mayUseAlternate`) the alternate data folder `cdDir`
// ("NULL" or empty: none), the name in any letter case in either. Empty when
// neither holds the file.
std::string ChooseArchivePath(FileSystem& files, const std::string& gameDir, const std::string& fileName,
                              bool mayUseAlternate, const std::string& cdDir);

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

// The sound existence test: the Ogg archives 1..3, then the voice archives
// 1..5, then the sound-effect archives 0..2.
bool SoundExists(const ArchiveSet& archives, std::string_view name);

}  // namespace vellum
