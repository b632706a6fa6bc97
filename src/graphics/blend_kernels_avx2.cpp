#include "graphics/blend_kernels.h"
#include "graphics/simd.h"

#include <cstring>

#ifdef VELLUM_HAVE_X86_SIMD

// Compiled for AVX2 function by function, so the rest of the program keeps
// running on processors without it; avx2BlendKernels() is only handed out
// after a run-time check.
#define VELLUM_AVX2 __attribute__((target("avx2")))

namespace vellum {
namespace {

// Each loop handles 32 bytes (four groups); the last one to three groups go
// through the SSE2 table.

VELLUM_AVX2 inline __m256i Load32(const std::uint8_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
VELLUM_AVX2 inline void Store32(std::uint8_t* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// The weighted blend on the byte multiply-add, which makes one multiply per 16
// results instead of two. The bytes are biased to signed (x - 128) and the
// weights (W, 256 - W) stay unsigned, so each pair sums to
// W * p + (256 - W) * q - 32768, which lies in -32768 ... 32512 and never
// saturates. Shifting right by 8 and removing the bias again gives the exact
// (W * p + (256 - W) * q) >> 8. The weights must fit a byte: W = 0 and W = 256
// are plain copies, handled by the caller.
VELLUM_AVX2 inline __m256i Weighted32(__m256i p, __m256i q, __m256i weights) {
    const __m256i bias = _mm256_set1_epi8(char(0x80));
    const __m256i ps = _mm256_xor_si256(p, bias), qs = _mm256_xor_si256(q, bias);
    // Unpacking and packing both work inside 128-bit lanes, so the byte order
    // survives the round trip.
    const __m256i lo = _mm256_srai_epi16(_mm256_maddubs_epi16(weights, _mm256_unpacklo_epi8(ps, qs)), 8);
    const __m256i hi = _mm256_srai_epi16(_mm256_maddubs_epi16(weights, _mm256_unpackhi_epi8(ps, qs)), 8);
    return _mm256_xor_si256(_mm256_packs_epi16(lo, hi), bias);
}

VELLUM_AVX2 void WeightedAvx2(const std::uint8_t* p, const std::uint8_t* q, std::size_t groups, int w,
                              std::uint8_t* out) {
    if (w == 0 || w == 256) {
        const std::uint8_t* kept = w == 0 ? q : p;
        if (kept != out) std::memmove(out, kept, groups * 8);
        return;
    }
    const __m256i weights = _mm256_set1_epi16(short(w | (256 - w) << 8));
    std::size_t i = 0;
    for (const std::size_t n = (groups / 4) * 32; i < n; i += 32)
        Store32(out + i, Weighted32(Load32(p + i), Load32(q + i), weights));
    if (groups % 4) Sse2BlendKernels()->weighted(p + i, q + i, groups % 4, w, out + i);
}

// (x * y) >> 8 as the high half of x * (y << 8). The mask goes to the high
// byte, where its inverse 255 - m is one exclusive-or with 0xFF00 away.
VELLUM_AVX2 inline __m256i MaskedHalf(__m256i p16, __m256i q16, __m256i mHigh) {
    const __m256i inverseHigh = _mm256_xor_si256(mHigh, _mm256_set1_epi16(short(0xFF00)));
    return _mm256_add_epi16(_mm256_mulhi_epu16(p16, inverseHigh), _mm256_mulhi_epu16(q16, mHigh));
}

VELLUM_AVX2 inline __m256i Masked32(__m256i pv, __m256i qv, __m256i mv, bool keepClearGroups) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lo = MaskedHalf(_mm256_unpacklo_epi8(pv, zero), _mm256_unpacklo_epi8(qv, zero),
                                  _mm256_unpacklo_epi8(zero, mv));
    const __m256i hi = MaskedHalf(_mm256_unpackhi_epi8(pv, zero), _mm256_unpackhi_epi8(qv, zero),
                                  _mm256_unpackhi_epi8(zero, mv));
    const __m256i result = _mm256_packus_epi16(lo, hi);
    return keepClearGroups ? _mm256_blendv_epi8(result, pv, _mm256_cmpeq_epi64(mv, zero)) : result;
}

// Characters are opaque inside and clear outside, soft only at their edges,
// so most runs of a mask are all 0 or all 255. Those need no multiply: mask 0
// keeps p (or gives p - 1 without the clear-group rule) and mask 255 gives
// q - 1, both floored at 0, exactly as the formula does. In place, a clear
// run with the clear-group rule is not even written.
VELLUM_AVX2 inline void ClearRun(const std::uint8_t* p, std::size_t bytes, bool keepClearGroups,
                                 std::uint8_t* out) {
    if (keepClearGroups && out == p) return;
    const __m256i one = _mm256_set1_epi8(keepClearGroups ? 0 : 1);
    for (std::size_t i = 0; i < bytes; i += 32) Store32(out + i, _mm256_subs_epu8(Load32(p + i), one));
}

VELLUM_AVX2 inline void OpaqueRun(const std::uint8_t* q, std::size_t bytes, std::uint8_t* out) {
    const __m256i one = _mm256_set1_epi8(1);
    for (std::size_t i = 0; i < bytes; i += 32) Store32(out + i, _mm256_subs_epu8(Load32(q + i), one));
}

// One 32-byte step, taking the short way when its mask is uniform.
VELLUM_AVX2 inline void Masked32Step(const std::uint8_t* p, const std::uint8_t* q, __m256i mv,
                                     bool keepClearGroups, std::uint8_t* out) {
    if (_mm256_testz_si256(mv, mv))
        ClearRun(p, 32, keepClearGroups, out);
    else if (_mm256_testc_si256(mv, _mm256_set1_epi8(char(0xFF))))
        OpaqueRun(q, 32, out);
    else
        Store32(out, Masked32(Load32(p), Load32(q), mv, keepClearGroups));
}

// 128 bytes are tested at once, so long uniform runs cost one test each.
VELLUM_AVX2 void MaskedAvx2(const std::uint8_t* p, const std::uint8_t* q, const std::uint8_t* m,
                            std::size_t groups, bool keepClearGroups, std::uint8_t* out) {
    const std::size_t n = (groups / 4) * 32;
    std::size_t i = 0;
    for (; i + 128 <= n; i += 128) {
        const __m256i m0 = Load32(m + i), m1 = Load32(m + i + 32), m2 = Load32(m + i + 64),
                      m3 = Load32(m + i + 96);
        const __m256i any = _mm256_or_si256(_mm256_or_si256(m0, m1), _mm256_or_si256(m2, m3));
        const __m256i all = _mm256_and_si256(_mm256_and_si256(m0, m1), _mm256_and_si256(m2, m3));
        if (_mm256_testz_si256(any, any)) {
            ClearRun(p + i, 128, keepClearGroups, out + i);
        } else if (_mm256_testc_si256(all, _mm256_set1_epi8(char(0xFF)))) {
            OpaqueRun(q + i, 128, out + i);
        } else {
            // An edge (or noise): the formula, which is exact for any uniform part too.
            Store32(out + i, Masked32(Load32(p + i), Load32(q + i), m0, keepClearGroups));
            Store32(out + i + 32, Masked32(Load32(p + i + 32), Load32(q + i + 32), m1, keepClearGroups));
            Store32(out + i + 64, Masked32(Load32(p + i + 64), Load32(q + i + 64), m2, keepClearGroups));
            Store32(out + i + 96, Masked32(Load32(p + i + 96), Load32(q + i + 96), m3, keepClearGroups));
        }
    }
    for (; i < n; i += 32) Masked32Step(p + i, q + i, Load32(m + i), keepClearGroups, out + i);
    if (groups % 4) Sse2BlendKernels()->masked(p + i, q + i, m + i, groups % 4, keepClearGroups, out + i);
}

VELLUM_AVX2 void ShiftUpAvx2(const std::uint8_t* p, std::size_t groups, int v, std::uint8_t* out) {
    const __m256i level = _mm256_set1_epi8(char(v));
    std::size_t i = 0;
    for (const std::size_t n = (groups / 4) * 32; i < n; i += 32)
        Store32(out + i, _mm256_adds_epu8(Load32(p + i), level));
    if (groups % 4) Sse2BlendKernels()->shiftUp(p + i, groups % 4, v, out + i);
}

VELLUM_AVX2 void ShiftDownAvx2(const std::uint8_t* p, std::size_t groups, int v, std::uint8_t* out) {
    const __m256i level = _mm256_set1_epi8(char(v));
    std::size_t i = 0;
    for (const std::size_t n = (groups / 4) * 32; i < n; i += 32)
        Store32(out + i, _mm256_subs_epu8(Load32(p + i), level));
    if (groups % 4) Sse2BlendKernels()->shiftDown(p + i, groups % 4, v, out + i);
}

VELLUM_AVX2 void DimAvx2(const std::uint8_t* p, std::size_t groups, int v, std::uint8_t* out) {
    const __m256i level = _mm256_set1_epi16(short(v));
    const __m256i zero = _mm256_setzero_si256();
    std::size_t i = 0;
    for (const std::size_t n = (groups / 4) * 32; i < n; i += 32) {
        const __m256i pv = Load32(p + i);
        const __m256i lo = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(pv, zero), level), 8);
        const __m256i hi = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(pv, zero), level), 8);
        Store32(out + i, _mm256_packus_epi16(lo, hi));
    }
    if (groups % 4) Sse2BlendKernels()->dim(p + i, groups % 4, v, out + i);
}

}  // namespace

const BlendKernels* Avx2BlendKernels() {
    static const BlendKernels kernels{"avx2", WeightedAvx2, MaskedAvx2, ShiftUpAvx2, ShiftDownAvx2, DimAvx2};
    static const bool supported = __builtin_cpu_supports("avx2");
    return supported ? &kernels : nullptr;
}

}  // namespace vellum

#else

namespace vellum {
const BlendKernels* Avx2BlendKernels() {
    return nullptr;
}
}  // namespace vellum

#endif
