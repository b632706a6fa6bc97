#pragma once
#include <string>
#include <string_view>

namespace vellum {

class FileSystem;

// Game folders come copied from discs and other systems with their names in
// any letter case (VX_DATA.VLM, Vx_Data.vlm). A name is found as the folder
// spells it: the entry of exactly that name first, else the one entry that
// differs from it only in ASCII letter case.
struct FolderEntry {
    std::string name;   // as it stands in the folder; the name asked for when none matches
    std::string error;  // set when two or more entries match only without regard to case
};
FolderEntry FindFolderEntry(FileSystem& files, const std::string& folder, std::string_view name);

// `folder`/`name`, joined with one separator; `name` alone when the folder is "".
std::string JoinPath(const std::string& folder, std::string_view name);

// The path of a game file found as FindFolderEntry finds it (the exact path
// when none is there, for the caller to find it missing); "" when the name
// matches two entries, which is logged as an error naming both.
std::string GameFilePath(FileSystem& files, const std::string& folder, std::string_view name);

}  // namespace vellum
