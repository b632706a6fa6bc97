#include "graphics/enlarge2x.h"

#include <cstring>

namespace vellum {
namespace {

inline std::uint8_t Mean(std::uint8_t a, std::uint8_t b) {
    return std::uint8_t((a >> 1) + (b >> 1));
}

void MeanBytes(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out[i] = Mean(a[i], b[i]);
}

void EnlargeRow(const std::uint8_t* in, int width, std::uint8_t* out) {
    if (width < 2) {
        if (width == 1) {
            std::memcpy(out, in, 3);
            std::memcpy(out + 3, in, 3);
        }
        return;
    }
    for (int i = 0; i < width - 1; ++i) {
        const std::uint8_t* a = in + i * 3;
        std::uint8_t* o = out + i * 6;
        o[0] = a[0];
        o[1] = a[1];
        o[2] = a[2];
        MeanBytes(a, a + 3, o + 3, 3);
    }
    std::uint8_t* last = out + (width - 1) * 6;
    std::memcpy(last, last - 3, 3);  // out[2W - 2] = mean of the last two
    std::memcpy(last + 3, last - 3, 3);
}

}  // namespace

void Enlarge2x(const Surface& in, Surface& out) {
    const int w = in.width(), h = in.height();
    if (out.width() != 2 * w || out.height() != 2 * h) out.resize(2 * w, 2 * h);
    if (w == 0 || h == 0) return;
    const std::size_t rowBytes = std::size_t(w) * 6;
    for (int r = 0; r < h; ++r) EnlargeRow(in.row(r), w, out.row(2 * r));
    if (h < 2) {
        std::memcpy(out.row(1), out.row(0), rowBytes);
        return;
    }
    for (int r = 0; r + 1 < h; ++r)
        MeanBytes(out.row(2 * r), out.row(2 * r + 2), out.row(2 * r + 1), rowBytes);
    std::memcpy(out.row(2 * h - 2), out.row(2 * h - 4), rowBytes);
    std::memcpy(out.row(2 * h - 1), out.row(2 * h - 3), rowBytes);
}

}  // namespace vellum
