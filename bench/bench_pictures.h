#pragma once
#include <chrono>

// The benchmarks use the same pictures made in code as the tests.
#include "graphics/test_pictures.h"

namespace vellum::bench {

// Times one call, in seconds.
template <typename F>
double timed(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace vellum::bench
