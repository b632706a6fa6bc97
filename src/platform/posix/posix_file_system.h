#pragma once
#include "platform/file_system.h"

namespace vellum {

class PosixFileSystem : public FileSystem {
public:
    std::optional<std::vector<std::uint8_t>> readFile(const std::string& path) override;
    std::optional<std::vector<std::uint8_t>> readRange(const std::string& path, std::uint64_t offset,
                                                       std::size_t size) override;
    std::optional<std::uint64_t> fileSize(const std::string& path) override;
    bool isDirectory(const std::string& path) override;
    std::vector<std::string> listDirectory(const std::string& path) override;
    bool makeDirectories(const std::string& path) override;
    bool writeFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes) override;
    bool removeFile(const std::string& path) override;
    bool isWritableDirectory(const std::string& path) override;
};

}  // namespace vellum
