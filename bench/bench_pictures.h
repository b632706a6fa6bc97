#pragma once
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

// The benchmarks use the same pictures made in code as the tests.
#include "graphics/test_pictures.h"

namespace vellum::bench {

// Times one call, in seconds.
template <typename F>
double Timed(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration runs the baseline and the work back to back, so the ratio
// holds on a busy machine. The reported time is the work's; the counters are
// the baseline's time ("NAME_us") and the ratio ("vs_NAME").
template <typename Work, typename Baseline>
void RunAgainst(benchmark::State& state, const char* baselineName, Work&& work, Baseline&& baseline) {
    double workSeconds = 0, baselineSeconds = 0;
    for (auto _ : state) {
        baselineSeconds += Timed(baseline);
        benchmark::ClobberMemory();
        const double t = Timed(work);
        benchmark::ClobberMemory();
        workSeconds += t;
        state.SetIterationTime(t);
    }
    state.counters[std::string(baselineName) + "_us"] =
        benchmark::Counter(baselineSeconds * 1e6 / double(state.iterations()));
    state.counters[std::string("vs_") + baselineName] = workSeconds / baselineSeconds;
}

}  // namespace vellum::bench
