#pragma once
#include <cstdint>

namespace vellum {

// A read-only view of a 24-bit blue-green-red picture, row 0 at the top.
struct PixelView {
    const std::uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;  // bytes from one row to the next
};

}  // namespace vellum
