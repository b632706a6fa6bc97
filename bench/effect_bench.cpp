// One step of the scroll and of the shake against memcpy of the same 800 x
// 600 frame, run back to back in each iteration so the ratio holds on a busy
// machine; "vs_memcpy" is the ratio. A step is the picture work only: the
// view copied into the window picture, or the shifted picture built for the
// display; handing the frame to the display costs every effect the same.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench_pictures.h"
#include "core/engine_state.h"
#include "engine_rig.h"
#include "graphics/scroll_effect.h"
#include "graphics/window_shift.h"

namespace vellum {
namespace {

struct EffectRig : bench::EngineRig {
    EffectRig() { state.stage.windowPicture = test::PhotoPicture(kStageWidth, kStageHeight); }
    Surface tall = test::PhotoPicture(kStageWidth, 2 * kStageHeight);
    Surface copy{kStageWidth, kStageHeight};
};

void MemcpyFrame(EffectRig& rig) {
    std::memcpy(rig.copy.data(), rig.state.stage.windowPicture.data(), rig.copy.ByteSize());
}

// The view of a picture twice the stage's height, one row further each step.
void BM_ScrollStep(benchmark::State& bm) {
    EffectRig rig;
    int i = 0;
    bench::RunAgainst(
        bm, "memcpy",
        [&] {
            TakeView(rig.tall, 0, kStageHeight - i, rig.state.stage.windowPicture);
            i = (i + 1) % kStageHeight;
        },
        [&] { MemcpyFrame(rig); });
    bm.SetBytesProcessed(std::int64_t(bm.iterations()) * std::int64_t(rig.copy.ByteSize()));
}
BENCHMARK(BM_ScrollStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The shifted picture of a vertical shake and of a diagonal one.
void BM_ShakeStep(benchmark::State& bm, int dx, int dy) {
    EffectRig rig;
    rig.state.stage.windowShift.x = dx;
    rig.state.stage.windowShift.y = dy;
    bench::RunAgainst(
        bm, "memcpy", [&] { benchmark::DoNotOptimize(PresentedPicture(rig.state).data()); },
        [&] { MemcpyFrame(rig); });
    bm.SetBytesProcessed(std::int64_t(bm.iterations()) * std::int64_t(rig.copy.ByteSize()));
}
BENCHMARK_CAPTURE(BM_ShakeStep, vertical, 0, -20)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ShakeStep, diagonal, 20, 20)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vellum
