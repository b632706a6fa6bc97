#pragma once
#include <optional>
#include <string>

namespace vellum {

class FileSystem;

inline constexpr int kFirstSlot = 1;
inline constexpr int kLastSlot = 99;
inline constexpr int kQuickSaveSlot = 99;

// Where slot `slot` (1 ... 99) lives: <saves folder>/save/saveNN.dat, as the
// games lay it out. Saves made elsewhere may be upper-case, so an existing
// "save" folder and an existing slot file are found in any letter case; a
// new one is written in lower case. Nothing for a slot outside 1 ... 99.
std::optional<std::string> SlotFilePath(FileSystem& files, const std::string& savesFolder, int slot);

// The folder of the slot files, as above.
std::string SlotFolder(FileSystem& files, const std::string& savesFolder);

}  // namespace vellum
