// One turn of the page roll's renderer during a cross-fade (the two pages
// blended into BackBuffer and shown on the window) against memcpy of the
// same 800 x 600 frame, run back to back in each iteration; "vs_memcpy" is
// the ratio.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench_pictures.h"
#include "core/engine_state.h"
#include "engine_rig.h"
#include "extras/sroll_player.h"

namespace vellum {
namespace {

void BM_SrollRenderPass(benchmark::State& bm) {
    bench::EngineRig rig;
    SrollPlayerState& s = rig.state.staffRoll.sroll;
    s.pages[0] = test::PhotoPicture(kStageWidth, kStageHeight, 1);
    s.pages[1] = test::PhotoPicture(kStageWidth, kStageHeight, 2);
    s.current = 1;
    s.playing = true;
    Surface copy(kStageWidth, kStageHeight);
    bench::RunAgainst(
        bm, "memcpy",
        [&] {
            // One opacity step further each turn; a finished fade starts again.
            if (s.fadeSpeed == 0) {
                s.fadeSpeed = 1;
                s.fadeStartMs = rig.platform.clock.NowMs();
            }
            rig.platform.clock.SleepUntilMs(rig.platform.clock.NowMs() + 1);
            SrollRender(rig.state.staffRollContext);
        },
        [&] { std::memcpy(copy.data(), s.pages[0].data(), copy.ByteSize()); });
    bm.SetBytesProcessed(std::int64_t(bm.iterations()) * std::int64_t(copy.ByteSize()));
}
BENCHMARK(BM_SrollRenderPass)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vellum
