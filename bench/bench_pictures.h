#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

// The benchmarks use the same pictures made in code as the tests.
#include "graphics/test_pictures.h"

namespace vellum::bench {

// A standing character's mask as games draw it: opaque inside the figure
// (a head over a long body), clear around it, and soft only over the `edge`
// pixels of its outline.
inline Surface FigureMask(int w, int h, double edge) {
    struct Ellipse {
        double cx, cy, rx, ry;
    };
    const Ellipse parts[] = {{w * 0.5, h * 0.2, w * 0.09, h * 0.12}, {w * 0.5, h * 0.72, w * 0.22, h * 0.45}};
    Surface mask(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double alpha = 0;
            for (const Ellipse& e : parts) {
                const double dx = (x - e.cx) / e.rx, dy = (y - e.cy) / e.ry;
                // Roughly the distance in pixels outside the outline (negative inside).
                const double outside = (std::sqrt(dx * dx + dy * dy) - 1) * std::min(e.rx, e.ry);
                alpha = std::max(alpha, std::clamp(0.5 - outside / edge, 0.0, 1.0));
            }
            std::fill_n(mask.row(y) + x * 3, 3, std::uint8_t(std::lround(alpha * 255)));
        }
    return mask;
}

// Times one call, in seconds.
template <typename F>
double Timed(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration runs the baseline and the work back to back, so the ratio
// holds on a busy machine, then `pause`, which is not timed (a wait the work
// leaves to other threads). The reported time is the work's; the counters
// are the baseline's time ("NAME_us") and the ratio ("vs_NAME").
template <typename Work, typename Baseline, typename Pause>
void RunAgainst(benchmark::State& state, const char* baselineName, Work&& work, Baseline&& baseline,
                Pause&& pause) {
    double workSeconds = 0, baselineSeconds = 0;
    for (auto _ : state) {
        baselineSeconds += Timed(baseline);
        benchmark::ClobberMemory();
        const double t = Timed(work);
        benchmark::ClobberMemory();
        workSeconds += t;
        state.SetIterationTime(t);
        pause();
    }
    state.counters[std::string(baselineName) + "_us"] =
        benchmark::Counter(baselineSeconds * 1e6 / double(state.iterations()));
    state.counters[std::string("vs_") + baselineName] = workSeconds / baselineSeconds;
}

template <typename Work, typename Baseline>
void RunAgainst(benchmark::State& state, const char* baselineName, Work&& work, Baseline&& baseline) {
    RunAgainst(state, baselineName, work, baseline, [] {});
}

}  // namespace vellum::bench
