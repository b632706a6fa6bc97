/*
 * Reads a player file as it stands and replaces it with new bytes. A file that cannot be taken as
 * it is gets set aside first, using the clock's local time, so its content survives the write.
 */
#include "save/player_files.h"

#include <algorithm>

#include "base/log.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/set_aside.h"

namespace vellum {
namespace {

std::string Described(std::string_view problem) {
    if (problem == kFileUnreadable) return "cannot be read";
    if (problem == kFileOfAnotherSize) return "is of another size";
    // Any other problem text, kFileDamaged included, is described as damaged.
    return "is damaged";
}

}  // namespace

PlayerFileOnDisk ReadPlayerFile(FileSystem& files, const std::string& path) {
    PlayerFileOnDisk file{path, false, files.ReadFile(path)};
    // Also present when the file is unreadable but the size query answers, so an unreadable file
    // is still set aside before it is overwritten.
    file.present = file.bytes || files.FileSize(path);
    return file;
}

bool ReplacePlayerFile(FileSystem& files, Clock& clock, const PlayerFileOnDisk& onDisk,
                       std::span<const std::uint8_t> bytes, std::string_view problem) {
    if (onDisk.bytes && problem.empty() &&
        std::equal(onDisk.bytes->begin(), onDisk.bytes->end(), bytes.begin(), bytes.end()))
        return true;
    if (onDisk.present && !problem.empty()) {
        const auto kept = SetFileAside(files, onDisk.path, problem, clock.LocalTime());
        if (!kept) {
            LogError(onDisk.path + " " + Described(problem) +
                     " and cannot be set aside; it is left as it is and not written");
            // Nothing is written when setting aside fails, so the old file is not overwritten.
            return false;
        }
        LogWarn(onDisk.path + " " + Described(problem) + "; it is kept as " + *kept);
    }
    const std::string folder = onDisk.path.substr(0, onDisk.path.rfind('/'));
    if (files.MakeDirectories(folder) && files.WriteFileAtomic(onDisk.path, bytes)) return true;
    LogWarn("cannot write " + onDisk.path);
    return false;
}

}  // namespace vellum
