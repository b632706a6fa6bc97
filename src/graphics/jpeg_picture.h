#pragma once
#include <cstdint>
#include <span>

#include "graphics/packed_picture.h"
#include "graphics/surface.h"

namespace vellum {

// Decodes a JPEG file held in memory to blue-green-red rows. Grey pictures
// become grey pixels; a file the decoder rejects returns false with `out`
// unchanged. A truncated file that the decoder can still finish (it fills the
// missing part) counts as decoded.
bool DecodeJpegPicture(std::span<const std::uint8_t> data, DecodedPicture& out);
// Into a surface, resized to the picture where its size differs; the surface
// is untouched on failure.
bool DecodeJpegPicture(std::span<const std::uint8_t> data, Surface& target);

}  // namespace vellum
