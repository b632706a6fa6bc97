#pragma once
#include <cstdint>
#include <span>
#include <vector>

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

// A JPEG file of the picture at `quality` (1 ... 100), for the tools that
// build games. `BlueAsGrey` writes a grey picture of the blue channel. Empty
// when the encoder fails.
enum class JpegChannels { Colour, BlueAsGrey };
std::vector<std::uint8_t> EncodeJpegPicture(const Surface& picture, int quality,
                                            JpegChannels channels = JpegChannels::Colour);

}  // namespace vellum
