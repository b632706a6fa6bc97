/*
 * Finds a game file in a folder whatever the letter case of its name, and builds its path.
 * GameFilePath calls FindFolderEntry, logs an ambiguous match and joins the folder with the
 * entry's own spelling.
 */
#include "resources/game_files.h"

#include <vector>

#include "base/log.h"
#include "base/shift_jis.h"
#include "platform/file_system.h"

namespace vellum {

FolderEntry FindFolderEntry(FileSystem& files, const std::string& folder, std::string_view name) {
    const std::vector<std::string> entries = files.ListDirectory(folder.empty() ? "." : folder);
    std::vector<std::string> matches;
    for (const std::string& entry : entries) {
        // An exact match wins at once, even over case-only matches already collected: with
        // VX_DATA.VLM and vx_data.vlm both present, asking for VX_DATA.VLM returns it without
        // error.
        if (entry == name) return {entry, {}};
        if (EqualsIgnoreCase(entry, name)) matches.push_back(entry);
    }
    if (matches.size() == 1) return {matches.front(), {}};
    FolderEntry none{std::string(name), {}};
    // Only the first two matches are named in the error, however many there are.
    if (matches.size() > 1) {
        none.error = "two files in " + (folder.empty() ? std::string(".") : folder) + " answer to " +
                     std::string(name) + ": " + matches[0] + " and " + matches[1] +
                     "; rename one so that only one is left";
    }
    return none;
}

std::string JoinPath(const std::string& folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    if (folder.back() == '/') return folder + std::string(name);
    return folder + "/" + std::string(name);
}

std::string GameFilePath(FileSystem& files, const std::string& folder, std::string_view name) {
    const FolderEntry entry = FindFolderEntry(files, folder, name);
    if (!entry.error.empty()) {
        LogError(entry.error);
        return {};
    }
    return JoinPath(folder, entry.name);
}

}  // namespace vellum
