#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "graphics/surface.h"

namespace vellum {

// The engine's own lossless picture format. A 16-byte header (little-endian):
//   0  2  not examined
//   2  1  flags: 0x40 a run-length stage follows the dictionary stage,
//               0x80 the channel delta filter was applied
//   3  1  bytes per pixel (always 3)
//   4  4  packed size P: bytes that follow the header
//   8  4  intermediate size M: the dictionary stage's output with flag 0x40
//  12  2  width W, 14 2 height H
// followed by P packed bytes. Decoded, the picture is W * 3 bytes per row,
// rows top to bottom, blue-green-red, without padding.
constexpr std::size_t kPackedPictureHeaderSize = 16;
constexpr std::uint8_t kPackedRunLengthFlag = 0x40;
constexpr std::uint8_t kPackedDeltaFilterFlag = 0x80;
// Largest decoded picture accepted (64 MiB of pixels, e.g. 4096 x 4096).
constexpr std::size_t kMaxPictureBytes = std::size_t(64) << 20;

struct PackedPictureHeader {
    std::uint8_t flags = 0;
    std::uint8_t bytesPerPixel = 3;
    std::uint32_t packedSize = 0;
    std::uint32_t intermediateSize = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
};

// A decoded picture: tight blue-green-red rows.
struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

std::optional<PackedPictureHeader> ReadPackedPictureHeader(std::span<const std::uint8_t> data);

// Decodes a member (header and packed bytes; later bytes are ignored). Any
// damage - a short buffer, a match reaching before the start, data that ends
// early, an impossible size - makes it return false with `out` unchanged.
bool DecodePackedPicture(std::span<const std::uint8_t> data, DecodedPicture& out);
// Decodes into a surface, which is resized to the picture where its size
// differs; on failure the surface keeps its picture and size.
bool DecodePackedPicture(std::span<const std::uint8_t> data, Surface& target);

// Copies tight rows into a surface, resizing it where its size differs.
void CopyIntoSurface(const DecodedPicture& picture, Surface& target);

// The stages one by one, for the encoder's tests and the benchmarks. Each
// writes exactly `out.size()` bytes or returns false.
bool ExpandDictionaryStage(std::span<const std::uint8_t> in, std::span<std::uint8_t> out);
bool ExpandRunLengthStage(std::span<const std::uint8_t> in, std::span<std::uint8_t> out);
void UndoChannelDeltaFilter(std::span<std::uint8_t> pixels);

}  // namespace vellum
