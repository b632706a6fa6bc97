/*
 * Finds a picture's archive member by its upper-cased name, reads its bytes and decodes them. A
 * JPEG member is read as the archive records it, and a packed member by the length in its own
 * header. LoadPicture chains ReadPicture, DecodePicture and ReportDamagedPicture. The decode-ahead
 * class calls the same three steps itself, so that the decode can run on its worker thread.
 */
#include "graphics/picture_loader.h"

#include "base/bytes.h"
#include "base/log.h"
#include "base/out_of_memory.h"
#include "base/shift_jis.h"
#include "graphics/graphics_context.h"
#include "graphics/jpeg_picture.h"
#include "graphics/packed_picture.h"
#include "graphics/window_picture.h"
#include "platform/file_system.h"
#include "resources/archive_set.h"

namespace vellum {
namespace {

// A packed picture is read from the member's offset by its own header: the
// archive's recorded size is not consulted, only the file's real length.
std::optional<std::vector<std::uint8_t>> ReadPackedMember(FileSystem& files, const ArchiveIndex& archive,
                                                          const ArchiveMember& member) {
    const auto header = files.ReadRange(archive.path, member.offset, kPackedPictureHeaderSize);
    if (!header) return std::nullopt;
    // The four bytes at offset 4 of the header give the length of what follows it, so a stored
    // 1000 reads 1000 bytes past the header. The sum is 64-bit so that adding the member's offset
    // cannot wrap.
    const std::uint64_t total = kPackedPictureHeaderSize + std::uint64_t(LoadU32(header->data() + 4));
    const auto fileSize = files.FileSize(archive.path);
    // A member whose header claims more than the file holds counts as unreadable rather than being
    // read short.
    if (!fileSize || std::uint64_t(member.offset) + total > *fileSize) return std::nullopt;
    return files.ReadRange(archive.path, member.offset, std::size_t(total));
}

}  // namespace

bool LooksLikeJpeg(std::span<const std::uint8_t> bytes) {
    // A JPEG file opens with the start-of-image marker FF D8, and the next marker begins with FF
    // again.
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

bool DecodePicture(std::span<const std::uint8_t> bytes, bool jpeg, Surface& target) {
    return NothingWhenMemoryRunsOut("a picture", [&] {
        return jpeg ? DecodeJpegPicture(bytes, target) : DecodePackedPicture(bytes, target);
    });
}

std::optional<PictureBytes> ReadPicture(FileSystem& files, const ArchiveSet& archives,
                                        std::string_view name) {
    const std::string key = UpperCaseSjis(name);
    const auto location = FindPictureMember(archives, key);
    // The lookup can succeed but still lack the archive or the member, and both are needed to
    // read.
    if (!location || !location->archive || !location->member) {
        LogDebug("picture not found: " + key);
        return std::nullopt;
    }
    auto bytes = location->jpeg ? ReadArchiveMember(files, *location->archive, *location->member)
                                : ReadPackedMember(files, *location->archive, *location->member);
    // The source is built once and serves both the read-failure message and the decode-failure
    // message.
    const std::string source = key + " in " + location->archive->path;
    if (!bytes) {
        LogDebug("picture cannot be read: " + source);
        return std::nullopt;
    }
    return PictureBytes{std::move(*bytes), location->jpeg, source};
}

void ReportDamagedPicture(const PictureBytes& picture) {
    LogDebug("picture is damaged: " + picture.source);
}

bool LoadPicture(FileSystem& files, const ArchiveSet& archives, std::string_view name, Surface& target) {
    const auto picture = ReadPicture(files, archives, name);
    if (!picture) return false;
    if (DecodePicture(picture->bytes, picture->jpeg, target)) return true;
    ReportDamagedPicture(*picture);
    return false;
}

bool LoadPicture(GraphicsContext& context, std::string_view name, Surface& target) {
    return LoadPicture(*context.platform.files, context.archives, name, target);
}

bool LoadStagePicture(GraphicsContext& context, std::string_view name, Surface& target) {
    // Decoding into a local picture keeps the target untouched when the load fails.
    Surface picture;
    if (!LoadPicture(context, name, picture)) return false;
    // Resizing to the stage size comes after a successful load, so a failed load leaves the
    // target's size as it was.
    target.resize(kStageWidth, kStageHeight);  // black
    CopyRect(picture, 0, 0, picture.width(), picture.height(), target, 0, 0);
    return true;
}

bool PictureExists(const ArchiveSet& archives, std::string_view name) {
    // Only the archive index is searched, so this costs no file read.
    return FindPictureMember(archives, UpperCaseSjis(name)).has_value();
}

bool PictureExists(GraphicsContext& context, std::string_view name) {
    return PictureExists(context.archives, name);
}

}  // namespace vellum
