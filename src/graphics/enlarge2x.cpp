#include "graphics/enlarge2x.h"

#include <cstring>

#include "graphics/simd.h"

namespace vellum {
namespace {

inline std::uint8_t Mean(std::uint8_t a, std::uint8_t b) {
    return std::uint8_t((a >> 1) + (b >> 1));
}

void MeanBytes(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out[i] = Mean(a[i], b[i]);
}

// Output pixels 2i and 2i + 1 of a row for input pixels first ... end - 1
// (end < width: pixel i + 1 exists).
void EnlargePixels(const std::uint8_t* in, int first, int end, std::uint8_t* out) {
    for (int i = first; i < end; ++i) {
        const std::uint8_t* a = in + i * 3;
        std::uint8_t* o = out + i * 6;
        o[0] = a[0];
        o[1] = a[1];
        o[2] = a[2];
        MeanBytes(a, a + 3, o + 3, 3);
    }
}

// The last two output pixels of a row are both the mean of the last two input pixels.
void FinishRow(const std::uint8_t* in, int width, std::uint8_t* out) {
    if (width < 2) {
        if (width == 1) {
            std::memcpy(out, in, 3);
            std::memcpy(out + 3, in, 3);
        }
        return;
    }
    std::uint8_t* last = out + (width - 1) * 6;
    MeanBytes(in + (width - 2) * 3, in + (width - 1) * 3, last, 3);
    std::memcpy(last + 3, last, 3);
}

// One input row into output row `out`; with `above` (output row 2r - 2) the
// row between them, `between`, becomes their mean.
using RowKernel = void (*)(const std::uint8_t* in, int width, std::uint8_t* out, const std::uint8_t* above,
                           std::uint8_t* between);

void EnlargeRowScalar(const std::uint8_t* in, int width, std::uint8_t* out, const std::uint8_t* above,
                      std::uint8_t* between) {
    EnlargePixels(in, 0, width - 1, out);
    FinishRow(in, width, out);
    if (above) MeanBytes(above, out, between, std::size_t(width) * 6);
}

#ifdef VELLUM_HAVE_X86_SIMD
#define VELLUM_AVX2 __attribute__((target("avx2")))

// Sixteen input pixels (48 bytes) make 96 output bytes, three 32-byte
// vectors of two 16-byte halves each. Output half k draws on a 16-byte window
// of the input starting at kWindow[k]: its even pixels come straight from the
// window, its odd ones from the window's means with the pixel to the right.
constexpr int kPixelsPerStep = 16;
constexpr int kWindow[6] = {0, 6, 8, 24, 30, 32};

struct ShuffleMasks {
    __m256i pixel[3];  // picks the window's own bytes, 0x80 elsewhere
    __m256i mean[3];   // picks the means
};

VELLUM_AVX2 ShuffleMasks MakeShuffleMasks() {
    alignas(32) std::int8_t pixel[3][32], mean[3][32];
    for (int half = 0; half < 6; ++half)
        for (int j = 0; j < 16; ++j) {
            const int k = half * 16 + j;             // output byte of the step
            const int pair = k / 6, byte = k % 6;    // output pixel pair 2 pair, 2 pair + 1
            const int source = 3 * pair + byte % 3;  // input byte, or its mean's
            const auto at = std::int8_t(source - kWindow[half]);
            std::int8_t* p = &pixel[half / 2][(half % 2) * 16 + j];
            std::int8_t* m = &mean[half / 2][(half % 2) * 16 + j];
            *p = byte < 3 ? at : std::int8_t(-128);
            *m = byte < 3 ? std::int8_t(-128) : at;
        }
    ShuffleMasks masks;
    for (int v = 0; v < 3; ++v) {
        masks.pixel[v] = _mm256_load_si256(reinterpret_cast<const __m256i*>(pixel[v]));
        masks.mean[v] = _mm256_load_si256(reinterpret_cast<const __m256i*>(mean[v]));
    }
    return masks;
}

VELLUM_AVX2 inline __m256i Mean32(__m256i a, __m256i b) {
    const __m256i low7 = _mm256_set1_epi8(0x7F);
    return _mm256_add_epi8(_mm256_and_si256(_mm256_srli_epi16(a, 1), low7),
                           _mm256_and_si256(_mm256_srli_epi16(b, 1), low7));
}

VELLUM_AVX2 inline __m256i LoadHalves(const std::uint8_t* low, const std::uint8_t* high) {
    return _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(low))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(high)), 1);
}

VELLUM_AVX2 void EnlargeRowAvx2(const std::uint8_t* in, int width, std::uint8_t* out,
                                const std::uint8_t* above, std::uint8_t* between) {
    static const ShuffleMasks masks = MakeShuffleMasks();
    int i = 0;
    // The last window reads 51 bytes from the step's start: one pixel more
    // than the step is enough to stay inside the row.
    for (; i + kPixelsPerStep + 1 <= width; i += kPixelsPerStep) {
        const std::uint8_t* p = in + i * 3;
        for (int v = 0; v < 3; ++v) {
            const int lo = kWindow[2 * v], hi = kWindow[2 * v + 1];
            const __m256i pixels = LoadHalves(p + lo, p + hi);
            const __m256i means = Mean32(pixels, LoadHalves(p + lo + 3, p + hi + 3));
            const __m256i row = _mm256_or_si256(_mm256_shuffle_epi8(pixels, masks.pixel[v]),
                                                _mm256_shuffle_epi8(means, masks.mean[v]));
            const std::size_t at = std::size_t(i) * 6 + std::size_t(v) * 32;
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + at), row);
            if (above) {
                const __m256i up = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(above + at));
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(between + at), Mean32(up, row));
            }
        }
    }
    const int done = i;
    EnlargePixels(in, done, width - 1, out);
    FinishRow(in, width, out);
    if (above) MeanBytes(above + done * 6, out + done * 6, between + done * 6, std::size_t(width - done) * 6);
}

RowKernel ChooseRowKernel() {
    return __builtin_cpu_supports("avx2") ? EnlargeRowAvx2 : EnlargeRowScalar;
}
#else
RowKernel ChooseRowKernel() {
    return EnlargeRowScalar;
}
#endif

}  // namespace

void Enlarge2x(const Surface& in, Surface& out) {
    const int w = in.width(), h = in.height();
    if (out.width() != 2 * w || out.height() != 2 * h) out.resize(2 * w, 2 * h);
    if (w == 0 || h == 0) return;
    static const RowKernel enlargeRow = ChooseRowKernel();
    const std::size_t rowBytes = std::size_t(w) * 6;
    // Each odd row is made while the two rows around it are still in the cache.
    enlargeRow(in.row(0), w, out.row(0), nullptr, nullptr);
    for (int r = 1; r < h; ++r)
        enlargeRow(in.row(r), w, out.row(2 * r), out.row(2 * r - 2), out.row(2 * r - 1));
    if (h < 2) {
        std::memcpy(out.row(1), out.row(0), rowBytes);
        return;
    }
    std::memcpy(out.row(2 * h - 2), out.row(2 * h - 4), rowBytes);
    std::memcpy(out.row(2 * h - 1), out.row(2 * h - 3), rowBytes);
}

}  // namespace vellum
