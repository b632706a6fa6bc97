#include "save/slot_paths.h"

#include <cstdio>

#include "base/shift_jis.h"
#include "platform/file_system.h"

namespace vellum {
namespace {

// The entry of `folder` named `name` in any ASCII letter case, else `name`.
std::string EntryIgnoringCase(FileSystem& files, const std::string& folder, const std::string& name) {
    for (const std::string& entry : files.ListDirectory(folder))
        if (EqualsIgnoreCase(entry, name)) return entry;
    return name;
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
