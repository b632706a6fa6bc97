/*
 * Builds test pictures in code: flat blocks of colour, gradients with noise, seeded random bytes
 * and repeating stripes. Each is drawn pixel by pixel through row pointers, and fixed seeds give
 * the same picture on every run. TightPixels flattens a surface into rows with nothing between
 * them, and PackedMember writes a packed-picture header by hand in front of given packed bytes.
 */
#pragma once
#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "base/bytes.h"
#include "graphics/surface.h"

namespace vellum::test {

// Pictures of the kinds games hold, made in code.
inline Surface FlatPicture(int w, int h) {
    // Large solid rectangles, like a user-interface sheet.
    Surface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = s.row(y) + x * 3;
            // Cells are 97 × 71 pixels, numbered three per band of rows. For example, (200, 80) is
            // cell 2 + 3 = 5, giving blue 200, green 155 and red 115.
            const int cell = (x / 97) + 3 * (y / 71);
            p[0] = std::uint8_t(40 * cell);
            p[1] = std::uint8_t(90 + 13 * cell);
            p[2] = std::uint8_t(200 - 17 * cell);
        }
    return s;
}

inline Surface PhotoPicture(int w, int h, unsigned seed = 7) {
    // Smooth gradients with shading and a little sensor noise.
    std::mt19937 rng(seed);
    Surface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = s.row(y) + x * 3;
            // The noise is a whole number from −2 to 2, taken from a seeded generator, so it
            // repeats from run to run.
            const int noise = int(rng() % 5) - 2;
            const int shade = ((x * y) / 97) % 40;
            p[0] = std::uint8_t(std::clamp(x * 255 / std::max(w, 1) + noise + shade, 0, 255));
            p[1] = std::uint8_t(std::clamp(y * 255 / std::max(h, 1) + noise - shade / 2, 0, 255));
            p[2] = std::uint8_t(std::clamp((x + y) * 128 / std::max(w + h, 1) + 60 + noise, 0, 255));
        }
    return s;
}

inline Surface NoisePicture(int w, int h, unsigned seed = 3) {
    std::mt19937 rng(seed);
    Surface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w * 3; ++x) s.row(y)[x] = std::uint8_t(rng());
    return s;
}

inline Surface StripePicture(int w, int h) {
    // Repeating patterns at many distances: every match form has a use.
    Surface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = s.row(y) + x * 3;
            p[0] = std::uint8_t((x % 7) * 30);
            p[1] = std::uint8_t(((x / 5) % 3) * 80 + (y % 11));
            p[2] = std::uint8_t(y < h / 2 ? 255 : (x * 13) % 251);
        }
    return s;
}

// Tight rows of a surface (the decoded layout).
inline std::vector<std::uint8_t> TightPixels(const Surface& s) {
    std::vector<std::uint8_t> out;
    // Copies only width × 3 bytes of each row, so any bytes past them are left out.
    for (int y = 0; y < s.height(); ++y) out.insert(out.end(), s.row(y), s.row(y) + s.width() * 3);
    return out;
}

// A packed picture member made by hand.
inline std::vector<std::uint8_t> PackedMember(std::uint8_t flags, int w, int h,
                                              const std::vector<std::uint8_t>& packed,
                                              std::uint32_t intermediate = 0,
                                              std::uint8_t bytesPerPixel = 3) {
    ByteWriter out;
    // In order: a 16-bit zero, flags, bytes per pixel, the packed size, the intermediate value,
    // then width and height as 16 bits each, followed by the packed bytes.
    out.U16(0);
    out.U8(flags);
    out.U8(bytesPerPixel);
    out.U32(std::uint32_t(packed.size()));
    out.U32(intermediate);
    out.U16(std::uint16_t(w));
    out.U16(std::uint16_t(h));
    out.bytes(packed);
    return out.Take();
}

}  // namespace vellum::test
