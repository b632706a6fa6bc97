/*
 * Reads an archive the build wrote into memory: ReadMembers lists the directory with
 * ReadArchiveDirectory, reads the whole file, and cuts each member out by its offset and size.
 * MemberNames then gives the keys in the map's sorted order.
 */
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/posix/posix_file_system.h"
#include "resources/archive_format.h"

namespace vellum::test {

// Every member of an archive file by name; empty when it cannot be read.
inline std::map<std::string, std::vector<std::uint8_t>> ReadMembers(const std::string& path,
                                                                    ArchiveLayout layout) {
    std::map<std::string, std::vector<std::uint8_t>> members;
    PosixFileSystem files;
    const auto dir = ReadArchiveDirectory(files, path, layout);
    const auto bytes = files.ReadFile(path);
    // One damaged directory entry empties the whole result, the same as a file that cannot be
    // read.
    if (!dir || !bytes || !dir->damaged.empty()) return members;
    for (const ArchiveMember& m : dir->members)
        members[m.name] =
            std::vector<std::uint8_t>(bytes->begin() + m.offset, bytes->begin() + m.offset + m.size);
    return members;
}

inline std::vector<std::string> MemberNames(const std::map<std::string, std::vector<std::uint8_t>>& members) {
    std::vector<std::string> names;
    for (const auto& [name, data] : members) names.push_back(name);
    return names;
}

}  // namespace vellum::test
