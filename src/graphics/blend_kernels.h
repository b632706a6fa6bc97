#pragma once
#include <cstddef>
#include <cstdint>

namespace vellum {

// The byte-wise arithmetic behind the blending routines, over rows counted in
// 8-byte groups. Each instruction set has its own table; the scalar one is the
// reference the vector ones must match byte for byte. `out` may be the same
// row as the first input (in-place blending), never a partial overlap.
struct BlendKernels {
    const char* name;
    // (w * p + (256 - w) * q) >> 8, w in 0 ... 256.
    void (*weighted)(const std::uint8_t* p, const std::uint8_t* q, std::size_t groups, int w,
                     std::uint8_t* out);
    // (p * (255 - m)) >> 8 + (q * m) >> 8; with keepClearGroups a group whose
    // eight mask bytes are all 0 copies p exactly.
    void (*masked)(const std::uint8_t* p, const std::uint8_t* q, const std::uint8_t* m, std::size_t groups,
                   bool keepClearGroups, std::uint8_t* out);
    // Saturating p + v or p - v, v in 0 ... 255.
    void (*shiftUp)(const std::uint8_t* p, std::size_t groups, int v, std::uint8_t* out);
    void (*shiftDown)(const std::uint8_t* p, std::size_t groups, int v, std::uint8_t* out);
    // (p * v) >> 8, v in 0 ... 256.
    void (*dim)(const std::uint8_t* p, std::size_t groups, int v, std::uint8_t* out);
};

const BlendKernels& ScalarBlendKernels();
// Null where the processor or the build lacks the instruction set.
const BlendKernels* Sse2BlendKernels();
const BlendKernels* Avx2BlendKernels();
// The fastest table this processor runs, chosen once.
const BlendKernels& ActiveBlendKernels();

}  // namespace vellum
