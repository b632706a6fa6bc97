#pragma once
// The x86 intrinsics, for the vector blend kernels.
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define VELLUM_HAVE_X86_SIMD 1
#endif
