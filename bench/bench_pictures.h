#pragma once
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>

#include "graphics/surface.h"

namespace vellum::bench {

// A photo-like picture: gradients, shading and sensor noise.
inline Surface photoPicture(int w, int h) {
    std::mt19937 rng(7);
    Surface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = s.row(y) + x * 3;
            const int noise = int(rng() % 5) - 2;
            const int shade = ((x * y) / 97) % 40;
            p[0] = std::uint8_t(std::clamp(x * 255 / w + noise + shade, 0, 255));
            p[1] = std::uint8_t(std::clamp(y * 255 / h + noise - shade / 2, 0, 255));
            p[2] = std::uint8_t(std::clamp((x + y) * 128 / (w + h) + 60 + noise, 0, 255));
        }
    return s;
}

// Flat colour: large solid rectangles, like a menu sheet or a plain backdrop.
inline Surface flatPicture(int w, int h) {
    Surface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = s.row(y) + x * 3;
            const int cell = (x / 97) + 3 * (y / 71);
            p[0] = std::uint8_t(40 * cell);
            p[1] = std::uint8_t(90 + 13 * cell);
            p[2] = std::uint8_t(200 - 17 * cell);
        }
    return s;
}

inline Surface noiseSurface(int w, int h, unsigned seed) {
    std::mt19937 rng(seed);
    Surface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < s.stride(); ++x) s.row(y)[x] = std::uint8_t(rng());
    return s;
}

// Times one call, in seconds.
template <typename F>
double timed(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace vellum::bench
