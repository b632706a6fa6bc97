/*
 * Plain reference loops for the five blend kernels, each walking groups * 8 bytes one at a time,
 * plus the one choice of which table the blending routines use: AVX2 when that table is available,
 * else SSE2, else this scalar one.
 */
#include "graphics/blend_kernels.h"

namespace vellum {
namespace {

void WeightedScalar(const std::uint8_t* p, const std::uint8_t* q, std::size_t groups, int w,
                    std::uint8_t* out) {
    // Unsigned weights keep the sum at most 256 * 255 = 65280; for example w = 64, p = 200, q =
    // 100 gives (12800 + 19200) >> 8 = 125.
    const unsigned wp = unsigned(w), wq = 256u - unsigned(w);
    for (std::size_t i = 0, n = groups * 8; i < n; ++i) out[i] = std::uint8_t((wp * p[i] + wq * q[i]) >> 8);
}

void MaskedScalar(const std::uint8_t* p, const std::uint8_t* q, const std::uint8_t* m, std::size_t groups,
                  bool keepClearGroups, std::uint8_t* out) {
    for (std::size_t g = 0; g < groups; ++g) {
        const std::size_t base = g * 8;
        bool clear = true;
        // A group counts as clear only when all eight of its mask bytes are 0.
        for (int k = 0; k < 8; ++k) clear = clear && m[base + k] == 0;
        for (int k = 0; k < 8; ++k) {
            const std::size_t i = base + std::size_t(k);
            if (keepClearGroups && clear) {
                out[i] = p[i];
            } else {
                // Each product is shifted on its own, so mask 0 gives p - 1 (floored at 0) and
                // mask 255 with q = 255 gives 254, never 255.
                out[i] = std::uint8_t(((p[i] * (255u - m[i])) >> 8) + ((q[i] * unsigned(m[i])) >> 8));
            }
        }
    }
}

void ShiftUpScalar(const std::uint8_t* p, std::size_t groups, int v, std::uint8_t* out) {
    for (std::size_t i = 0, n = groups * 8; i < n; ++i) {
        // Summed in int so 200 + 100 gives 300 before the clamp to 255 instead of wrapping.
        const int s = p[i] + v;
        out[i] = std::uint8_t(s > 255 ? 255 : s);
    }
}

void ShiftDownScalar(const std::uint8_t* p, std::size_t groups, int v, std::uint8_t* out) {
    for (std::size_t i = 0, n = groups * 8; i < n; ++i) {
        const int s = p[i] - v;
        out[i] = std::uint8_t(s < 0 ? 0 : s);
    }
}

void DimScalar(const std::uint8_t* p, std::size_t groups, int v, std::uint8_t* out) {
    for (std::size_t i = 0, n = groups * 8; i < n; ++i)
        out[i] = std::uint8_t((unsigned(p[i]) * unsigned(v)) >> 8);
}

}  // namespace

const BlendKernels& ScalarBlendKernels() {
    static const BlendKernels kernels{"scalar",      WeightedScalar,  MaskedScalar,
                                      ShiftUpScalar, ShiftDownScalar, DimScalar};
    return kernels;
}

const BlendKernels& ActiveBlendKernels() {
    // A function-local static, so the tables are probed once, on the first call, and later calls
    // return the same reference.
    static const BlendKernels& chosen = []() -> const BlendKernels& {
        if (const BlendKernels* k = Avx2BlendKernels()) return *k;
        if (const BlendKernels* k = Sse2BlendKernels()) return *k;
        return ScalarBlendKernels();
    }();
    return chosen;
}

}  // namespace vellum
