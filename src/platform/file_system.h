#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vellum {

// Paths are UTF-8 and use '/' as separator.
class FileSystem {
  public:
    virtual ~FileSystem() = default;
    virtual std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path) = 0;
    // Everything the path yields until its end, whatever it is: a regular
    // file, a pipe, a device (/dev/null) or a process substitution.
    virtual std::optional<std::vector<std::uint8_t>> ReadStream(const std::string& path) = 0;
    // Exactly `size` bytes from `offset`, or nothing when the file is shorter.
    virtual std::optional<std::vector<std::uint8_t>> ReadRange(const std::string& path, std::uint64_t offset,
                                                               std::size_t size) = 0;
    virtual std::optional<std::uint64_t> FileSize(const std::string& path) = 0;
    virtual bool IsDirectory(const std::string& path) = 0;
    // Names (not paths) of the entries of a folder; empty when it cannot be read.
    virtual std::vector<std::string> ListDirectory(const std::string& path) = 0;
    virtual bool MakeDirectories(const std::string& path) = 0;
    // Writes a temporary file beside `path`, flushes it, renames it into place
    // and flushes the folder: a crash never leaves a torn file.
    virtual bool WriteFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes) = 0;
    virtual bool RemoveFile(const std::string& path) = 0;
    // Moves a file to a name that is free in the same folder, then flushes
    // the folder. False when `to` exists or the move failed.
    virtual bool RenameFile(const std::string& from, const std::string& to) = 0;
    virtual bool IsWritableDirectory(const std::string& path) = 0;
};

}  // namespace vellum
