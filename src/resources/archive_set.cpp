/*
 * Opens the engine's archive files into an ArchiveSet and looks members up in them. A file that is
 * missing or unreadable becomes an absent index with an empty path and no members, so every lookup
 * passes over it. The Find functions search archives in fixed orders and return pointers into the
 * set, which stay valid only while those indexes are not replaced.
 */
#include "resources/archive_set.h"

#include "base/log.h"
#include "platform/file_system.h"
#include "resources/archive_format.h"
#include "resources/game_files.h"

namespace vellum {
namespace {

// CDDir names a folder; "NULL" (the default) or nothing means none. One
// trailing backslash is dropped as the setting has always allowed it; a
// relative folder is taken from the game folder, the engine's working folder.
std::string AlternateDataDir(const std::string& gameDir, const std::string& cdDir) {
    // The match with "NULL" is exact, letter case included.
    if (cdDir == kNoAlternateDataDir) return {};
    std::string alt = cdDir;
    // Only one trailing backslash is dropped; a lone backslash leaves no folder.
    if (!alt.empty() && alt.back() == '\\') alt.pop_back();
    if (alt.empty()) return {};
    // Any path that does not start with '/' is relative: "data\" becomes JoinPath(gameDir,
    // "data").
    if (alt.front() != '/') alt = JoinPath(gameDir, alt);
    return alt;
}

bool FileExists(FileSystem& files, const std::string& path) {
    return files.FileSize(path).has_value();
}

ArchiveIndex AbsentIndex(ArchiveLayout layout) {
    ArchiveIndex index;
    index.layout = layout;
    return index;
}

// Numbered("vx_wav", 2) gives "vx_wav2.vlm".
std::string Numbered(const char* stem, int number) {
    return stem + std::to_string(number) + ".vlm";
}

}  // namespace

// A linear scan in directory order, so among duplicate names the earliest wins.
const ArchiveMember* ArchiveIndex::find(std::string_view name) const {
    for (const auto& member : members) {
        if (SameMemberName(member.name, name)) return &member;
    }
    return nullptr;
}

ArchiveIndex ReadArchiveIndex(FileSystem& files, const std::string& path, ArchiveLayout layout) {
    auto dir = ReadArchiveDirectory(files, path, layout);
    if (!dir) {
        LogDebug("archive " + path + ": missing, unreadable or its directory does not fit in the file");
        return AbsentIndex(layout);
    }
    // Damaged members are only logged. They are left out of the index, so a lookup moves on to the
    // next archive.
    for (const auto& member : dir->damaged) {
        LogDebug("archive " + path + ": a member at offset " + std::to_string(std::int32_t(member.offset)) +
                 " of size " + std::to_string(std::int32_t(member.size)) +
                 " lies outside the file; it counts as missing");
    }
    ArchiveIndex index;
    index.path = path;
    index.members = std::move(dir->members);
    index.layout = layout;
    index.nameWidth = dir->nameWidth;
    return index;
}

std::string ChooseArchivePath(FileSystem& files, const std::string& gameDir, const std::string& fileName,
                              bool mayUseAlternate, const std::string& cdDir) {
    std::string local = GameFilePath(files, gameDir, fileName);
    // The game folder wins even when the alternate folder is allowed.
    if (!local.empty() && FileExists(files, local)) return local;
    if (!mayUseAlternate) return {};
    std::string alt = AlternateDataDir(gameDir, cdDir);
    if (alt.empty()) return {};
    std::string candidate = GameFilePath(files, alt, fileName);
    return !candidate.empty() && FileExists(files, candidate) ? candidate : std::string{};
}

// Script archives come only from the game folder; an absent vx_data2.vlm does not fail the call.
bool OpenScriptArchives(ArchiveSet& archives, FileSystem& files, const std::string& gameDir) {
    archives.data =
        ReadArchiveIndex(files, GameFilePath(files, gameDir, "vx_data.vlm"), ArchiveLayout::Script);
    archives.data2 =
        ReadArchiveIndex(files, GameFilePath(files, gameDir, "vx_data2.vlm"), ArchiveLayout::Script);
    return archives.data.Present();
}

void OpenMediaArchives(ArchiveSet& archives, FileSystem& files, const std::string& gameDir,
                       const ArchiveCounts& counts, const std::string& cdDir) {
    // A file found nowhere gives an absent sized index, replacing whatever the slot held.
    auto open = [&](ArchiveIndex& index, const std::string& fileName, bool withinCount) {
        std::string path = ChooseArchivePath(files, gameDir, fileName, withinCount, cdDir);
        index = path.empty() ? AbsentIndex(ArchiveLayout::Sized)
                             : ReadArchiveIndex(files, path, ArchiveLayout::Sized);
    };
    open(archives.gra[0], "vx_gra.vlm", counts.gra > 0);
    // With counts.gra = 2, vx_gra2.vlm may come from the alternate folder (1 < 2), but vx_gra3.vlm
    // only from the game folder.
    for (int k = 1; k < 3; ++k) open(archives.gra[k], Numbered("vx_gra", k + 1), k < counts.gra);
    open(archives.gjp, "vx_gjp.vlm", counts.gjp != 0);
    for (int k = 0; k < 5; ++k) open(archives.wav[k], Numbered("vx_wav", k + 1), k < counts.wav);
    // Sound-effect files are numbered from 0, unlike the voice and Ogg files.
    for (int k = 0; k < 3; ++k) open(archives.se[k], Numbered("vx_se", k), k < counts.se);
    for (int k = 0; k < 3; ++k) open(archives.ogg[k], Numbered("vx_ogg", k + 1), k < counts.ogg);
    // The music archive may always come from the alternate folder.
    open(archives.bgm, "vx_bgm.vlm", true);
    open(archives.anim, "vx_anim.vlm", counts.anim > 0);
    open(archives.anim2, "vx_anim2.vlm", counts.anim > 1);
}

// The member must belong to this archive's index: its offset and size are used against
// archive.path as they stand.
std::optional<std::vector<std::uint8_t>> ReadArchiveMember(FileSystem& files, const ArchiveIndex& archive,
                                                           const ArchiveMember& member) {
    if (!archive.Present()) return std::nullopt;
    return files.ReadRange(archive.path, member.offset, member.size);
}

std::optional<ScriptLocation> FindScriptMember(const ArchiveSet& archives, std::string_view name) {
    // vx_data2.vlm is searched first, so its member hides one of the same name in vx_data.vlm.
    for (const ArchiveIndex* archive : {&archives.data2, &archives.data}) {
        if (const ArchiveMember* member = archive->find(name)) return ScriptLocation{archive, member};
    }
    return std::nullopt;
}

std::optional<PictureLocation> FindPictureMember(const ArchiveSet& archives, std::string_view name) {
    if (const ArchiveMember* member = archives.gjp.find(name))
        return PictureLocation{&archives.gjp, member, true};
    // vx_gra3.vlm is searched before vx_gra2.vlm and vx_gra.vlm, so it overrides them.
    for (int k = 2; k >= 0; --k) {
        const ArchiveIndex& archive = archives.gra[std::size_t(k)];
        if (const ArchiveMember* member = archive.find(name)) return PictureLocation{&archive, member, false};
    }
    return std::nullopt;
}

bool SoundExists(const ArchiveSet& archives, std::string_view name) {
    for (const auto& archive : archives.ogg) {
        if (archive.find(name)) return true;
    }
    for (const auto& archive : archives.wav) {
        if (archive.find(name)) return true;
    }
    for (const auto& archive : archives.se) {
        if (archive.find(name)) return true;
    }
    return false;
}

}  // namespace vellum
