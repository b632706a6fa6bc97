// Whole-surface blends against memcpy of the same bytes. Each iteration runs
// the baseline and the routine back to back, so the ratio holds on a busy
// machine; the reported time is the routine's, "vs_memcpy" the ratio. The
// whole-surface forms run on the row-band pool (every core); the row form and
// the kernels below run on one thread, as a single row's blend always does.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench_pictures.h"
#include "graphics/blend.h"
#include "graphics/blend_kernels.h"

namespace vellum {
namespace {

struct Pictures {
    Surface p = test::NoisePicture(kStageWidth, kStageHeight, 1);
    Surface q = test::NoisePicture(kStageWidth, kStageHeight, 2);
    Surface mask = test::NoisePicture(kStageWidth, kStageHeight, 3);
    Surface out{kStageWidth, kStageHeight};
    Surface copy{kStageWidth, kStageHeight};
};

Pictures& pictures() {
    static Pictures p;
    return p;
}

template <typename Blend>
void RunAgainstMemcpy(benchmark::State& state, Blend&& blend) {
    Pictures& pics = pictures();
    bench::RunAgainst(
        state, "memcpy", [&] { blend(pics); },
        [&] { std::memcpy(pics.copy.data(), pics.p.data(), pics.p.ByteSize()); });
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(pics.p.ByteSize()));
}

void BM_BlendWeighted_Surface(benchmark::State& state) {
    RunAgainstMemcpy(state, [](Pictures& p) { BlendWeighted(p.p, p.q, 100, p.out); });
}
BENCHMARK(BM_BlendWeighted_Surface)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_BlendMasked_Surface(benchmark::State& state) {
    RunAgainstMemcpy(state, [](Pictures& p) { BlendMasked(p.p, p.q, p.mask, p.out); });
}
BENCHMARK(BM_BlendMasked_Surface)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The row form (with its clear-group rule) over every row of the stage.
void BM_BlendMasked_Rows(benchmark::State& state) {
    RunAgainstMemcpy(state, [](Pictures& p) {
        for (int y = 0; y < kStageHeight; ++y)
            BlendMasked(p.p.row(y), p.q.row(y), 300, p.mask.row(y), p.out.row(y));
    });
}
BENCHMARK(BM_BlendMasked_Rows)->UseManualTime()->Unit(benchmark::kMicrosecond);

// What games draw most: a standing character over the stage, in place, with
// a mask opaque inside the figure, clear outside and soft at a 3-pixel edge.
void BM_BlendMasked_Character(benchmark::State& state) {
    static const Surface figure = bench::FigureMask(kStageWidth, kStageHeight, 3);
    RunAgainstMemcpy(state, [](Pictures& p) {
        for (int y = 0; y < kStageHeight; ++y)
            BlendMasked(p.out.row(y), p.q.row(y), 300, figure.row(y), p.out.row(y));
    });
}
BENCHMARK(BM_BlendMasked_Character)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Each instruction set's kernels, to show what the run-time choice gains.
void BM_Kernels(benchmark::State& state, const BlendKernels* kernels, bool masked) {
    if (!kernels) {
        state.SkipWithError("instruction set not available");
        return;
    }
    RunAgainstMemcpy(state, [&](Pictures& p) {
        for (int y = 0; y < kStageHeight; ++y) {
            if (masked)
                kernels->masked(p.p.row(y), p.q.row(y), p.mask.row(y), 300, false, p.out.row(y));
            else
                kernels->weighted(p.p.row(y), p.q.row(y), 300, 100, p.out.row(y));
        }
    });
}
BENCHMARK_CAPTURE(BM_Kernels, weighted_scalar, &ScalarBlendKernels(), false)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Kernels, weighted_sse2, Sse2BlendKernels(), false)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Kernels, weighted_avx2, Avx2BlendKernels(), false)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Kernels, masked_scalar, &ScalarBlendKernels(), true)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Kernels, masked_sse2, Sse2BlendKernels(), true)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Kernels, masked_avx2, Avx2BlendKernels(), true)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vellum
