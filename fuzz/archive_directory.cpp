// Arbitrary bytes as an archive file, read as either directory layout. The
// reader must never read outside the bytes, and every member it keeps must
// lie inside the file.
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/shift_jis.h"
#include "resources/archive_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> file(data, size);
    for (auto layout : {vellum::ArchiveLayout::Script, vellum::ArchiveLayout::Sized}) {
        auto dir = vellum::ParseArchiveDirectory(file, layout, file.size());
        if (!dir) continue;
        if (dir->directoryEnd > size) __builtin_trap();
        for (const auto& member : dir->members) {
            if (std::uint64_t(member.offset) + member.size > size) __builtin_trap();
            if (!vellum::SameMemberName(member.name, vellum::UpperCaseSjis(member.name))) __builtin_trap();
        }
        (void)vellum::ReadsCleanly(*dir);
        // The same bytes as the directory part of a larger file: more members fit.
        (void)vellum::ParseArchiveDirectory(file, layout, std::uint64_t(size) * 4 + 64);
    }
    auto asScript = vellum::ParseArchiveDirectory(file, vellum::ArchiveLayout::Script, file.size());
    auto asSized = vellum::ParseArchiveDirectory(file, vellum::ArchiveLayout::Sized, file.size());
    (void)vellum::PickArchiveLayout(asScript, asSized, size % 2 == 0);
    return 0;
}
