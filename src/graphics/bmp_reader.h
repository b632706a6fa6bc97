#pragma once
#include <cstdint>
#include <span>

#include "graphics/surface.h"

namespace vellum {

// Reads a Windows bitmap file in the forms image editors write: 1, 4 and 8
// bits per pixel with a palette (8 and 4 bits also run-length compressed),
// 16 bits (5-5-5, or any channel masks such as 5-6-5), 24 bits, and 32 bits
// with or without channel masks (alpha is dropped); rows bottom-up or
// top-down; the 12-byte OS/2 header, the 40-byte header and its longer V4
// and V5 forms. Every count, offset and size is checked against the file;
// false, with the target untouched, when the file is not such a bitmap or
// is cut short.
bool DecodeBmp(std::span<const std::uint8_t> bytes, Surface& target);

}  // namespace vellum
