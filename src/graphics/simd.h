#pragma once
// The x86 intrinsics, for the vector blend kernels. Their aligned-allocation
// helper header pulls in <stdlib.h> after engine code has poisoned exit() and
// getenv(); that helper is not used, so its include guard is set first (the
// GCC and the Clang spelling).
#if defined(__x86_64__) || defined(__i386__)
#define _MM_MALLOC_H_INCLUDED
#define __MM_MALLOC_H
#include <immintrin.h>
#define VELLUM_HAVE_X86_SIMD 1
#endif
