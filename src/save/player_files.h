#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vellum {

class Clock;
class FileSystem;

// Why a player file on disk cannot be taken as it is.
inline constexpr std::string_view kFileUnreadable = "unreadable";
inline constexpr std::string_view kFileOfAnotherSize = "other-size";
inline constexpr std::string_view kFileDamaged = "damaged";

// A player file (save slot, save0.dat, kaiso.dat) as it stands before a write.
struct PlayerFileOnDisk {
    std::string path;
    bool present = false;                            // a regular file stands at the path
    std::optional<std::vector<std::uint8_t>> bytes;  // what it holds, when it could be read
};
PlayerFileOnDisk ReadPlayerFile(FileSystem& files, const std::string& path);

// Writes `bytes` in place of the file on disk (its folder made when needed),
// unless it already holds them. When `problem` names why the file there
// cannot be taken as it is, it is first set aside beside itself, and the log
// says where; when that fails nothing is written. False when the new bytes
// are not on disk.
bool ReplacePlayerFile(FileSystem& files, Clock& clock, const PlayerFileOnDisk& onDisk,
                       std::span<const std::uint8_t> bytes, std::string_view problem);

}  // namespace vellum
