#include "save/slot_paths.h"

#include <cstdio>

#include "base/log.h"
#include "platform/file_system.h"
#include "resources/game_files.h"

namespace vellum {
namespace {

// The entry of `folder` named `name` in any ASCII letter case, else `name`.
// Two entries that differ only in case: the exact name, so a save makes a
// file of its own and neither of them is written over.
std::string EntryIgnoringCase(FileSystem& files, const std::string& folder, const std::string& name) {
    const FolderEntry entry = FindFolderEntry(files, folder, name);
    if (!entry.error.empty()) LogWarn(entry.error);
    return entry.name;
}

}  // namespace

std::string SlotFolder(FileSystem& files, const std::string& savesFolder) {
    return savesFolder + "/" + EntryIgnoringCase(files, savesFolder, "save");
}

std::optional<std::string> SlotFilePath(FileSystem& files, const std::string& savesFolder, int slot) {
    if (slot < kFirstSlot || slot > kLastSlot) return std::nullopt;
    char name[16];
    std::snprintf(name, sizeof name, "save%02d.dat", slot);
    const std::string folder = SlotFolder(files, savesFolder);
    return folder + "/" + EntryIgnoringCase(files, folder, name);
}

}  // namespace vellum
