// Animation steps against memcpy of one 800 x 600 x 3 frame, run back to back
// in each iteration; the reported time is the step's, "vs_memcpy" the ratio.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench_pictures.h"
#include "core/engine_state.h"
#include "engine_rig.h"
#include "graphics/background_animation.h"
#include "graphics/effect_animation.h"
#include "graphics/enlarge2x.h"
#include "graphics/jpeg_picture.h"
#include "graphics/packed_picture_encoder.h"
#include "graphics/picture_loader.h"
#include "graphics/window_picture.h"

namespace vellum {
namespace {

using Rig = bench::EngineRig;

template <typename Work>
void RunAgainstFrameCopy(benchmark::State& state, Work&& work) {
    const Surface from = test::PhotoPicture(kStageWidth, kStageHeight);
    Surface to(kStageWidth, kStageHeight);
    bench::RunAgainst(state, "memcpy", work, [&] { std::memcpy(to.data(), from.data(), from.ByteSize()); });
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(from.ByteSize()));
}

// `anim`: one 800 x 600 key frame decoded from JPEG and drawn on the window.
void BM_AnimKeyFrame(benchmark::State& state) {
    Rig rig;
    const auto jpeg = EncodeJpegPicture(test::PhotoPicture(kStageWidth, kStageHeight), 90);
    Surface decoded;
    RunAgainstFrameCopy(state, [&] {
        DecodeJpegPicture(jpeg, decoded);
        CopyRectToWindow(rig.state, decoded, 0, 0, decoded.width(), decoded.height(), 0, 0);
        PresentWindowRect(rig.state, 0, 0, decoded.width(), decoded.height());
    });
}
BENCHMARK(BM_AnimKeyFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

// `animq`: the smoothing enlargement of a 400 x 300 frame to 800 x 600.
void BM_Enlarge2x(benchmark::State& state) {
    const Surface in = test::PhotoPicture(kStageWidth / 2, kStageHeight / 2);
    Surface out;
    RunAgainstFrameCopy(state, [&] { Enlarge2x(in, out); });
}
BENCHMARK(BM_Enlarge2x)->UseManualTime()->Unit(benchmark::kMicrosecond);

// `bg_anim`: one idle step that shows the next of three frames.
void BM_BackgroundAnimationStep(benchmark::State& state) {
    Rig rig;
    BackgroundAnimation& anim = rig.state.animation.background;
    anim.frames.resize(3);
    for (unsigned k = 0; k < 3; ++k) {
        anim.frames[k].picture = test::PhotoPicture(kStageWidth, kStageHeight, k + 1);
        anim.frames[k].shown = anim.frames[k].picture;
        anim.sequence[k] = int(k);
    }
    anim.sequenceLength = 3;
    anim.activeCount = 3;
    std::uint64_t tick = 0;
    RunAgainstFrameCopy(state, [&] { BackgroundAnimationIdleStep(rig.state, ++tick); });
}
BENCHMARK(BM_BackgroundAnimationStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

// `efxanim`: one frame: the 1600 x 600 packed sheet decoded, laid over the
// back buffer through its mask and shown.
void BM_EffectAnimationStep(benchmark::State& state) {
    Rig rig;
    Surface sheet(2 * kStageWidth, kStageHeight);
    CopyRect(test::PhotoPicture(kStageWidth, kStageHeight), 0, 0, kStageWidth, kStageHeight, sheet, 0, 0);
    CopyRect(bench::FigureMask(kStageWidth, kStageHeight, 3), 0, 0, kStageWidth, kStageHeight, sheet,
             kStageWidth, 0);
    const auto packed = EncodePackedPicture(sheet.View());
    Surfaces& s = rig.state.surfaces;
    s.BackBuffer = test::PhotoPicture(kStageWidth, kStageHeight, 9);
    RunAgainstFrameCopy(state, [&] {
        DecodePicture(packed, false, s.PreviousFrame);
        ShowEffectAnimationFrame(rig.state, s.PreviousFrame);
    });
}
BENCHMARK(BM_EffectAnimationStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vellum
