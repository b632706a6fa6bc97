#pragma once
#include <cstdint>
#include <span>

#include "graphics/surface.h"

namespace vellum {

// Reads a plain Windows bitmap file: 24 bits per pixel, or 8 or 4 bits per
// pixel with a palette, rows stored bottom-up or top-down, uncompressed.
// Every header field is checked against the file's size; false, with the
// target untouched, when the file is not such a bitmap or is cut short.
bool DecodeBmp(std::span<const std::uint8_t> bytes, Surface& target);

}  // namespace vellum
