/*
 * Times one crossfade step (a weighted blend of two stage-sized pictures, then presentation on the
 * window) against a memcpy of one stage-sized picture; both count bytes over one surface, so their
 * rates compare directly.
 */
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench_pictures.h"
#include "core/engine_state.h"
#include "engine_rig.h"
#include "graphics/blend.h"
#include "graphics/window_picture.h"

namespace vellum {
namespace {

struct CrossfadeRig : bench::EngineRig {
    CrossfadeRig() {
        state.surfaces.PreviousFrame = test::PhotoPicture(kStageWidth, kStageHeight);
        state.surfaces.BackBuffer = test::FlatPicture(kStageWidth, kStageHeight);
    }
};

// One step of a crossfade: the whole-surface blend into WorkSurface and the
// presentation of the window picture.
void BM_CrossfadeStep(benchmark::State& bm) {
    CrossfadeRig rig;
    Surfaces& s = rig.state.surfaces;
    int a = 0;
    for (auto _ : bm) {
        BlendWeighted(s.BackBuffer, s.PreviousFrame, a, s.WorkSurface);
        ShowOnWindow(rig.state, s.WorkSurface);
        benchmark::DoNotOptimize(s.WorkSurface.data());
        // The weight steps by 8 and wraps below 256, cycling through 0, 8, ..., 248, 0 over 32
        // iterations, so the timing averages every weight instead of measuring one.
        a = (a + 8) & 255;
    }
    bm.SetBytesProcessed(std::int64_t(bm.iterations()) * std::int64_t(s.WorkSurface.ByteSize()));
}
BENCHMARK(BM_CrossfadeStep)->Unit(benchmark::kMicrosecond);

// Baseline: copying the same 800 x 600 picture once with memcpy.
void BM_SurfaceMemcpyBaseline(benchmark::State& bm) {
    const Surface from = test::PhotoPicture(kStageWidth, kStageHeight);
    Surface to(kStageWidth, kStageHeight);
    for (auto _ : bm) {
        std::memcpy(to.data(), from.data(), from.ByteSize());
        benchmark::DoNotOptimize(to.data());
        // Makes the compiler treat memory as read, so it cannot drop the repeated copy or hoist it
        // out of the loop.
        benchmark::ClobberMemory();
    }
    bm.SetBytesProcessed(std::int64_t(bm.iterations()) * std::int64_t(from.ByteSize()));
}
BENCHMARK(BM_SurfaceMemcpyBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vellum
