#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/surface.h"

namespace vellum {

struct GraphicsContext;
struct ArchiveSet;
class FileSystem;

// Loads picture `name` (no extension, any letter case) from the picture
// archives into `target`: a JPEG of vx_gjp.vlm first, then a packed picture
// of vx_gra3.vlm, vx_gra2.vlm, vx_gra.vlm. The target takes the picture's
// size. False, with the target untouched, when no archive holds the name or
// the member cannot be read or decoded.
bool LoadPicture(GraphicsContext& context, std::string_view name, Surface& target);
bool LoadPicture(FileSystem& files, const ArchiveSet& archives, std::string_view name, Surface& target);

// The same for a surface that must stay 800x600 (the stage and what is
// shown): the picture sits at the top-left over black, cut at the stage's
// edges.
bool LoadStagePicture(GraphicsContext& context, std::string_view name, Surface& target);

// A picture's member as read from its archive, not yet decoded.
struct PictureBytes {
    std::vector<std::uint8_t> bytes;
    bool jpeg = false;
    std::string source;  // "NAME in archive path", for messages
};
// Reads the member that LoadPicture would decode; nothing when no archive
// holds the name or the member cannot be read.
std::optional<PictureBytes> ReadPicture(FileSystem& files, const ArchiveSet& archives, std::string_view name);
// Logs that what ReadPicture read does not decode (on the engine thread).
void ReportDamagedPicture(const PictureBytes& picture);

// Whether any picture archive holds `name`; nothing is read.
bool PictureExists(GraphicsContext& context, std::string_view name);
bool PictureExists(const ArchiveSet& archives, std::string_view name);

// Decodes a member's bytes as a JPEG file or a packed picture into `target`;
// false, with the target untouched, on damaged data.
bool DecodePicture(std::span<const std::uint8_t> bytes, bool jpeg, Surface& target);

// Whether the bytes start like a JPEG file (for tools that see a lone member).
bool LooksLikeJpeg(std::span<const std::uint8_t> bytes);

}  // namespace vellum
