/*
 * Declares the POSIX implementation of FileSystem. Its methods report failure as an empty
 * optional, an empty list or false.
 */
#pragma once
#include "platform/file_system.h"

namespace vellum {

class PosixFileSystem : public FileSystem {
  public:
    std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path) override;
    std::optional<std::vector<std::uint8_t>> ReadStream(const std::string& path) override;
    std::optional<std::vector<std::uint8_t>> ReadRange(const std::string& path, std::uint64_t offset,
                                                       std::size_t size) override;
    std::optional<std::uint64_t> FileSize(const std::string& path) override;
    bool IsDirectory(const std::string& path) override;
    std::vector<std::string> ListDirectory(const std::string& path) override;
    bool MakeDirectories(const std::string& path) override;
    // Replaces the file through a synced temporary file and a rename.
    bool WriteFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes) override;
    bool RemoveFile(const std::string& path) override;
    // Fails rather than replace a file that already exists at `to`.
    bool RenameFile(const std::string& from, const std::string& to) override;
    bool IsWritableDirectory(const std::string& path) override;
};

}  // namespace vellum
