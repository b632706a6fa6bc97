/*
 * SSE2 forms of the five kernels, working 16 bytes (two groups) per step by widening bytes to
 * 16-bit lanes for multiplies and packing them back with unsigned saturation. An odd last group is
 * loaded and stored as 8 bytes, so nothing past groups * 8 is written. The AVX2 kernels hand their
 * last one to three groups to this table. Without x86 SIMD in the build, the table is null.
 */
#include "graphics/blend_kernels.h"
#include "graphics/simd.h"

#ifdef VELLUM_HAVE_X86_SIMD

namespace vellum {
namespace {

// SSE2 is part of every x86-64 processor: no target attribute or run-time test.
// Each loop handles 16 bytes (two groups); an odd last group uses 8-byte loads.

inline __m128i Load8(const std::uint8_t* p) {
    // Reads only the low 8 bytes and zeroes the upper half, whose results are then discarded by
    // Store8.
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
}
inline __m128i Load16(const std::uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void Store8(std::uint8_t* p, __m128i v) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
}
inline void Store16(std::uint8_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

inline __m128i WeightedHalf(__m128i p16, __m128i q16, __m128i wp, __m128i wq) {
    // p * w + q * (256 - w) is at most 65280, so the 16-bit add never wraps and the logical shift
    // leaves a value of at most 255, which the pack keeps exactly.
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(p16, wp), _mm_mullo_epi16(q16, wq)), 8);
}

inline __m128i Weighted16(__m128i p, __m128i q, __m128i wp, __m128i wq) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo = WeightedHalf(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(q, zero), wp, wq);
    const __m128i hi = WeightedHalf(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(q, zero), wp, wq);
    return _mm_packus_epi16(lo, hi);
}

void WeightedSse2(const std::uint8_t* p, const std::uint8_t* q, std::size_t groups, int w,
                  std::uint8_t* out) {
    // w = 256 fits a 16-bit lane, so the end weights need no special case here.
    const __m128i wp = _mm_set1_epi16(short(w)), wq = _mm_set1_epi16(short(256 - w));
    std::size_t i = 0;
    for (const std::size_t n = (groups / 2) * 16; i < n; i += 16)
        Store16(out + i, Weighted16(Load16(p + i), Load16(q + i), wp, wq));
    if (groups % 2) Store8(out + i, Weighted16(Load8(p + i), Load8(q + i), wp, wq));
}

// (x * y) >> 8 as the high half of (x << 8) * y: the shift comes free.
inline __m128i MaskedHalf(__m128i pHigh, __m128i qHigh, __m128i m16) {
    // The mask sits in the low byte of each lane, so exclusive-or with 255 gives 255 - m; with p
    // in the high byte, the high half of the product is (p * (255 - m)) >> 8, matching the scalar
    // kernel's separate shifts.
    const __m128i inverse = _mm_xor_si128(m16, _mm_set1_epi16(255));
    return _mm_add_epi16(_mm_mulhi_epu16(pHigh, inverse), _mm_mulhi_epu16(qHigh, m16));
}

inline __m128i Masked16(__m128i p, __m128i q, __m128i m, bool keepClearGroups) {
    const __m128i zero = _mm_setzero_si128();
    // Zero comes first in the unpack so that p and q land in the high byte of each lane, i.e.
    // shifted left by 8.
    const __m128i lo =
        MaskedHalf(_mm_unpacklo_epi8(zero, p), _mm_unpacklo_epi8(zero, q), _mm_unpacklo_epi8(m, zero));
    const __m128i hi =
        MaskedHalf(_mm_unpackhi_epi8(zero, p), _mm_unpackhi_epi8(zero, q), _mm_unpackhi_epi8(m, zero));
    // Each sum is at most 254, so the saturating pack never clips.
    const __m128i blended = _mm_packus_epi16(lo, hi);
    if (!keepClearGroups) return blended;
    // All ones in each 8-byte lane whose mask bytes are all 0 (SSE2 has no
    // 64-bit compare: combine the two 32-bit halves).
    const __m128i halves = _mm_cmpeq_epi32(m, zero);
    // The shuffle swaps the two 32-bit halves of each 64-bit lane; ANDing gives all ones only
    // where both halves, all eight mask bytes, were 0.
    const __m128i clear = _mm_and_si128(halves, _mm_shuffle_epi32(halves, _MM_SHUFFLE(2, 3, 0, 1)));
    // Picks p in clear groups and the blended bytes elsewhere.
    return _mm_or_si128(_mm_and_si128(clear, p), _mm_andnot_si128(clear, blended));
}

// The same 16 bytes of mask all 0 or all 255: no multiply is needed (see
// the AVX2 kernel). The odd last group always takes the formula.
void MaskedRun16(const std::uint8_t* p, const std::uint8_t* q, __m128i m, bool keepClearGroups,
                 std::uint8_t* out) {
    const __m128i one = _mm_set1_epi8(1);
    // All 16 mask bytes 0: without the clear-group rule the formula yields p - 1 floored at 0,
    // which the saturating subtract reproduces; with the rule and in place, nothing is written.
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(m, _mm_setzero_si128())) == 0xFFFF) {
        if (!keepClearGroups)
            Store16(out, _mm_subs_epu8(Load16(p), one));
        else if (out != p)
            Store16(out, Load16(p));
    } else if (_mm_movemask_epi8(_mm_cmpeq_epi8(m, _mm_set1_epi8(char(0xFF)))) == 0xFFFF) {
        // All 16 mask bytes 255: the p term is 0 and the q term is q - 1 floored at 0.
        Store16(out, _mm_subs_epu8(Load16(q), one));
    } else {
        // A mixed mask still gets the clear-group test per 8-byte half inside Masked16.
        Store16(out, Masked16(Load16(p), Load16(q), m, keepClearGroups));
    }
}

void MaskedSse2(const std::uint8_t* p, const std::uint8_t* q, const std::uint8_t* m, std::size_t groups,
                bool keepClearGroups, std::uint8_t* out) {
    std::size_t i = 0;
    for (const std::size_t n = (groups / 2) * 16; i < n; i += 16)
        MaskedRun16(p + i, q + i, Load16(m + i), keepClearGroups, out + i);
    // The odd last group skips the uniform shortcuts; the formula gives the same bytes for them.
    if (groups % 2) Store8(out + i, Masked16(Load8(p + i), Load8(q + i), Load8(m + i), keepClearGroups));
}

void ShiftUpSse2(const std::uint8_t* p, std::size_t groups, int v, std::uint8_t* out) {
    // Levels up to 255 keep their bit pattern through the char conversion, and the unsigned
    // saturating add reads them back as 0 ... 255.
    const __m128i level = _mm_set1_epi8(char(v));
    std::size_t i = 0;
    for (const std::size_t n = (groups / 2) * 16; i < n; i += 16)
        Store16(out + i, _mm_adds_epu8(Load16(p + i), level));
    if (groups % 2) Store8(out + i, _mm_adds_epu8(Load8(p + i), level));
}

void ShiftDownSse2(const std::uint8_t* p, std::size_t groups, int v, std::uint8_t* out) {
    const __m128i level = _mm_set1_epi8(char(v));
    std::size_t i = 0;
    for (const std::size_t n = (groups / 2) * 16; i < n; i += 16)
        Store16(out + i, _mm_subs_epu8(Load16(p + i), level));
    if (groups % 2) Store8(out + i, _mm_subs_epu8(Load8(p + i), level));
}

inline __m128i Dim16(__m128i p, __m128i level) {
    const __m128i zero = _mm_setzero_si128();
    // p * v is at most 255 * 256 = 65280, so the low 16 bits hold the whole product and the
    // logical shift is exact.
    const __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), level), 8);
    const __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), level), 8);
    return _mm_packus_epi16(lo, hi);
}

void DimSse2(const std::uint8_t* p, std::size_t groups, int v, std::uint8_t* out) {
    const __m128i level = _mm_set1_epi16(short(v));
    std::size_t i = 0;
    for (const std::size_t n = (groups / 2) * 16; i < n; i += 16)
        Store16(out + i, Dim16(Load16(p + i), level));
    if (groups % 2) Store8(out + i, Dim16(Load8(p + i), level));
}

}  // namespace

// Built once and handed out without a processor check.
const BlendKernels* Sse2BlendKernels() {
    static const BlendKernels kernels{"sse2", WeightedSse2, MaskedSse2, ShiftUpSse2, ShiftDownSse2, DimSse2};
    return &kernels;
}

}  // namespace vellum

#else

namespace vellum {
// Without x86 SIMD in the build there is no SSE2 table, and ActiveBlendKernels falls back to the
// scalar one.
const BlendKernels* Sse2BlendKernels() {
    return nullptr;
}
}  // namespace vellum

#endif
