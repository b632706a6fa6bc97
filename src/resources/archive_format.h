#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "resources/archive_set.h"

// The two directory layouts of the archive files, read and written byte-exactly.
//
// Script layout (vx_data.vlm, vx_data2.vlm):
//   i32 N, then N entries of 64 bytes: 56-byte zero-padded name, i32 offset, i32 size.
// Sized layout (every other archive):
//   i32 N, i32 W, then N entries of W + 8 bytes: W-byte name, i32 offset, i32 size.
// Offsets are absolute positions in the archive file; member data follows the directory.
namespace vellum {

class FileSystem;

inline constexpr std::size_t kScriptNameWidth = 56;
inline constexpr std::size_t kScriptEntrySize = 64;

// Compares two member names without regard to ASCII letter case.
bool SameMemberName(std::string_view a, std::string_view b);

// A directory as read from the bytes of an archive file. Members whose bytes
// would lie outside the file are left out of `members` and listed in
// `damaged`, so that lookups treat them as missing.
struct ArchiveDirectory {
    ArchiveLayout layout = ArchiveLayout::Sized;
    std::uint32_t nameWidth = 0;  // W of the sized layout, 56 for the script layout
    std::vector<ArchiveMember> members;
    std::vector<ArchiveMember> damaged;
    std::uint64_t directoryEnd = 0;  // first byte after the directory
};

// How many bytes the directory takes, from the first 8 bytes of the file (or
// fewer when the file is that short). Nothing when the count or the name width
// is negative or the directory does not fit in a file of `fileSize` bytes.
std::optional<std::uint64_t> ArchiveDirectorySize(std::span<const std::uint8_t> head, ArchiveLayout layout,
                                                  std::uint64_t fileSize);

// Reads the directory from `bytes`, which hold at least the directory part of
// a file of `fileSize` bytes. Nothing when the directory itself is damaged.
std::optional<ArchiveDirectory> ParseArchiveDirectory(std::span<const std::uint8_t> bytes,
                                                      ArchiveLayout layout, std::uint64_t fileSize);

// Reads just the directory of the archive file at `path`. Nothing when the
// file cannot be read or the directory does not fit in it.
std::optional<ArchiveDirectory> ReadArchiveDirectory(FileSystem& files, const std::string& path,
                                                     ArchiveLayout layout);

// True when every member lies inside the file and after the directory, as a
// writer places them.
bool ReadsCleanly(const ArchiveDirectory& dir);

// Guesses the layout of an archive from its directory read both ways: the one
// that reads cleanly, else the one that at least fits; `preferScript` breaks a
// tie. Nothing when neither fits.
std::optional<ArchiveLayout> PickArchiveLayout(const std::optional<ArchiveDirectory>& asScript,
                                               const std::optional<ArchiveDirectory>& asSized,
                                               bool preferScript);

// One member to be written: its name exactly as stored (Shift-JIS) and its bytes.
struct ArchiveEntry {
    std::string name;
    std::vector<std::uint8_t> data;
};

// The smallest name width of the sized layout that holds every name with its terminator.
std::uint32_t FittingNameWidth(std::span<const ArchiveEntry> entries);

// Builds a whole archive file: the directory, then the members in order.
// `nameWidth` is used by the sized layout only (0 = the fitting width).
// Nothing, with `error` set, when a name does not fit or holds a zero byte,
// or the file would exceed the 32-bit offsets.
std::optional<std::vector<std::uint8_t>> WriteArchive(ArchiveLayout layout,
                                                      std::span<const ArchiveEntry> entries,
                                                      std::uint32_t nameWidth, std::string& error);

}  // namespace vellum
