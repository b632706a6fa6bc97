/*
 * Reads and writes archive directories in the script and sized layouts. Reading takes two steps:
 * ArchiveDirectorySize learns the directory's length from the count and width at the start of the
 * file, then ParseArchiveDirectory walks exactly that span and sorts members into those inside the
 * file and damaged ones. WriteArchive checks every name and the total size before it emits the
 * directory and then the member bytes.
 */
#include "resources/archive_format.h"

#include <limits>

#include "base/bytes.h"
#include "base/shift_jis.h"
#include "platform/file_system.h"

namespace vellum {
namespace {

// Offsets and sizes are signed 32-bit fields, so no written file may pass 2^31 - 1 bytes.
constexpr std::uint64_t kMaxArchiveSize = std::uint64_t(std::numeric_limits<std::int32_t>::max());

// A sized entry is the name width plus two i32 fields: W = 32 gives 40 bytes.
std::uint64_t EntrySize(ArchiveLayout layout, std::uint32_t nameWidth) {
    return layout == ArchiveLayout::Script ? kScriptEntrySize : std::uint64_t(nameWidth) + 8;
}

std::uint64_t HeaderSize(ArchiveLayout layout) {
    return layout == ArchiveLayout::Script ? 4 : 8;
}

// A name that fills its whole field has no terminator, so the scan also stops at the field's end.
std::string NameFromField(std::span<const std::uint8_t> field) {
    std::size_t length = 0;
    while (length < field.size() && field[length] != 0) ++length;
    return UpperCaseSjis(std::string_view(reinterpret_cast<const char*>(field.data()), length));
}

// Compares size with the room left after offset rather than adding the two, so nothing can wrap.
// In a 100-byte file, offset 90 with size 10 is inside and size 11 is not.
bool LiesInside(std::int32_t offset, std::int32_t size, std::uint64_t fileSize) {
    if (offset < 0 || size < 0) return false;
    return std::uint64_t(offset) <= fileSize && std::uint64_t(size) <= fileSize - std::uint64_t(offset);
}

}  // namespace

bool SameMemberName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // A lead byte and its trail byte must match exactly, since a trail byte can fall in the
        // ASCII letter range. Because the lengths are equal, b[i] can be read wherever a[i] can.
        if (IsLeadByte(std::uint8_t(a[i]))) {
            if (a[i] != b[i]) return false;
            if (++i < a.size() && a[i] != b[i]) return false;
            continue;
        }
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    }
    return true;
}

// A head too short for the count or the width yields nothing. Sized layout with N = 3 and W = 32:
// 8 + 3 × 40 = 128 bytes.
std::optional<std::uint64_t> ArchiveDirectorySize(std::span<const std::uint8_t> head, ArchiveLayout layout,
                                                  std::uint64_t fileSize) {
    ByteReader reader(head);
    auto count = reader.I32();
    if (!count || *count < 0) return std::nullopt;
    std::uint32_t nameWidth = std::uint32_t(kScriptNameWidth);
    if (layout == ArchiveLayout::Sized) {
        auto width = reader.I32();
        if (!width || *width < 1) return std::nullopt;
        nameWidth = std::uint32_t(*width);
    }
    // At most 2^31 entries of at most 2^31 + 7 bytes: no overflow in 64 bits.
    const std::uint64_t size = HeaderSize(layout) + std::uint64_t(*count) * EntrySize(layout, nameWidth);
    if (size > fileSize) return std::nullopt;
    return size;
}

std::optional<ArchiveDirectory> ParseArchiveDirectory(std::span<const std::uint8_t> bytes,
                                                      ArchiveLayout layout, std::uint64_t fileSize) {
    auto size = ArchiveDirectorySize(bytes, layout, fileSize);
    if (!size || *size > bytes.size()) return std::nullopt;

    ByteReader reader(bytes.first(std::size_t(*size)));
    ArchiveDirectory dir;
    dir.layout = layout;
    dir.directoryEnd = *size;
    // ArchiveDirectorySize has already read the count and width from these same bytes, so both
    // optionals hold values.
    const std::int32_t count = *reader.I32();
    dir.nameWidth =
        layout == ArchiveLayout::Script ? std::uint32_t(kScriptNameWidth) : std::uint32_t(*reader.I32());
    for (std::int32_t i = 0; i < count; ++i) {
        // The size check above guarantees every field is there.
        auto field = reader.bytes(dir.nameWidth);
        auto offset = reader.I32();
        auto length = reader.I32();
        if (!field || !offset || !length) return std::nullopt;
        // Negative fields keep their bit patterns here. LiesInside still judges the signed values,
        // so such a member lands in damaged.
        ArchiveMember member{NameFromField(*field), std::uint32_t(*offset), std::uint32_t(*length)};
        if (LiesInside(*offset, *length, fileSize)) {
            dir.members.push_back(std::move(member));
        } else {
            dir.damaged.push_back(std::move(member));
        }
    }
    return dir;
}

std::optional<ArchiveDirectory> ReadArchiveDirectory(FileSystem& files, const std::string& path,
                                                     ArchiveLayout layout) {
    auto fileSize = files.FileSize(path);
    if (!fileSize) return std::nullopt;
    // Up to 8 bytes, fewer in a shorter file, give the directory size. The second read takes
    // exactly the directory and no member data.
    auto head = files.ReadRange(path, 0, std::size_t(std::min<std::uint64_t>(*fileSize, 8)));
    auto dirSize = head ? ArchiveDirectorySize(*head, layout, *fileSize) : std::nullopt;
    auto bytes = dirSize ? files.ReadRange(path, 0, std::size_t(*dirSize)) : std::nullopt;
    if (!bytes) return std::nullopt;
    return ParseArchiveDirectory(*bytes, layout, *fileSize);
}

bool ReadsCleanly(const ArchiveDirectory& dir) {
    if (!dir.damaged.empty()) return false;
    for (const auto& member : dir.members) {
        // Zero-size members may point anywhere. A non-empty member that starts inside the
        // directory, say at 64 when directoryEnd is 128, shows a wrong layout guess.
        if (member.size > 0 && member.offset < dir.directoryEnd) return false;
    }
    return true;
}

std::optional<ArchiveLayout> PickArchiveLayout(const std::optional<ArchiveDirectory>& asScript,
                                               const std::optional<ArchiveDirectory>& asSized,
                                               bool preferScript) {
    auto pick = [&](bool script, bool sized) -> std::optional<ArchiveLayout> {
        if (script && sized) return preferScript ? ArchiveLayout::Script : ArchiveLayout::Sized;
        if (script) return ArchiveLayout::Script;
        if (sized) return ArchiveLayout::Sized;
        return std::nullopt;
    };
    // Clean parses are tried first, then any that fit. If only the sized reading is clean, Sized
    // wins even though the script reading also fits.
    if (auto clean = pick(asScript && ReadsCleanly(*asScript), asSized && ReadsCleanly(*asSized)))
        return clean;
    return pick(asScript.has_value(), asSized.has_value());
}

std::uint32_t FittingNameWidth(std::span<const ArchiveEntry> entries) {
    std::size_t longest = 0;
    for (const auto& entry : entries) longest = std::max(longest, entry.name.size());
    // Names of 5 and 11 bytes give 12; no entries give 1.
    return std::uint32_t(std::min<std::size_t>(longest + 1, std::numeric_limits<std::int32_t>::max()));
}

std::optional<std::vector<std::uint8_t>> WriteArchive(ArchiveLayout layout,
                                                      std::span<const ArchiveEntry> entries,
                                                      std::uint32_t nameWidth, std::string& error) {
    if (layout == ArchiveLayout::Script) {
        nameWidth = std::uint32_t(kScriptNameWidth);
    } else if (nameWidth == 0) {
        nameWidth = FittingNameWidth(entries);
    }
    if (nameWidth > kMaxArchiveSize - 8) {
        error = "name width " + std::to_string(nameWidth) + " is too large";
        return std::nullopt;
    }
    std::uint64_t total = HeaderSize(layout) + std::uint64_t(entries.size()) * EntrySize(layout, nameWidth);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& name = entries[i].name;
        const std::string which = "member " + std::to_string(i + 1);
        if (name.find('\0') != std::string::npos) {
            error = which + ": the name holds a zero byte";
            return std::nullopt;
        }
        // One terminator byte must remain: with W = 56, a 56-byte name is refused and 55 bytes is
        // the most.
        if (name.size() >= nameWidth) {
            error = which + ": the name is " + std::to_string(name.size()) + " bytes; the name width " +
                    std::to_string(nameWidth) + " holds at most " + std::to_string(nameWidth - 1);
            return std::nullopt;
        }
        total += entries[i].data.size();
        // Stops at the first member past the limit. Once the loop ends, every offset and size
        // below fits its i32 cast.
        if (total > kMaxArchiveSize) {
            error = "the archive would be larger than 2 GiB, beyond its 32-bit offsets";
            return std::nullopt;
        }
    }

    ByteWriter out;
    out.I32(std::int32_t(entries.size()));
    if (layout == ArchiveLayout::Sized) out.I32(std::int32_t(nameWidth));
    // Data starts right after the directory, and each member follows the previous one. W = 12 with
    // members of 3 and 5 bytes: the directory is 8 + 2 × 20 = 48, the offsets are 48 and 51, and
    // the file is 56 bytes.
    std::uint64_t offset = HeaderSize(layout) + std::uint64_t(entries.size()) * EntrySize(layout, nameWidth);
    for (const auto& entry : entries) {
        out.bytes(std::span(reinterpret_cast<const std::uint8_t*>(entry.name.data()), entry.name.size()));
        out.Zeros(nameWidth - entry.name.size());
        out.I32(std::int32_t(offset));
        out.I32(std::int32_t(entry.data.size()));
        offset += entry.data.size();
    }
    for (const auto& entry : entries) out.bytes(entry.data);
    return out.Take();
}

}  // namespace vellum
