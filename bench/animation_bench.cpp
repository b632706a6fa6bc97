// Animation steps against memcpy of one 800 x 600 x 3 frame, run back to back
// in each iteration; the reported time is the step's, "vs_memcpy" the ratio.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstring>
#include <filesystem>

#include "bench_pictures.h"
#include "core/engine_state.h"
#include "engine_rig.h"
#include "graphics/background_animation.h"
#include "graphics/effect_animation.h"
#include "graphics/enlarge2x.h"
#include "graphics/jpeg_picture.h"
#include "graphics/packed_picture_encoder.h"
#include "graphics/picture_decode_ahead.h"
#include "graphics/picture_loader.h"
#include "graphics/window_picture.h"
#include "platform/posix/posix_file_system.h"
#include "resources/archive_format.h"

namespace vellum {
namespace {

using Rig = bench::EngineRig;

template <typename Work, typename Pause>
void RunAgainstFrameCopy(benchmark::State& state, Work&& work, Pause&& pause) {
    const Surface from = test::PhotoPicture(kStageWidth, kStageHeight);
    Surface to(kStageWidth, kStageHeight);
    bench::RunAgainst(
        state, "memcpy", work, [&] { std::memcpy(to.data(), from.data(), from.ByteSize()); }, pause);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(from.ByteSize()));
}

template <typename Work>
void RunAgainstFrameCopy(benchmark::State& state, Work&& work) {
    RunAgainstFrameCopy(state, work, [] {});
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

// `efxanim` frames: two 1600 x 600 packed sheets (colour left, a figure's
// mask right) in a picture archive written to a temporary folder.
struct EffectSheetRig {
    EffectSheetRig() {
        Surface sheet(2 * kStageWidth, kStageHeight);
        CopyRect(test::PhotoPicture(kStageWidth, kStageHeight), 0, 0, kStageWidth, kStageHeight, sheet, 0, 0);
        CopyRect(bench::FigureMask(kStageWidth, kStageHeight, 3), 0, 0, kStageWidth, kStageHeight, sheet,
                 kStageWidth, 0);
        const auto packed = EncodePackedPicture(sheet.View());
        const std::vector<ArchiveEntry> members{{"FX_000", packed}, {"FX_001", packed}};
        std::string error;
        const auto archive = WriteArchive(ArchiveLayout::Sized, members, 0, error);
        if (archive && files.WriteFileAtomic(path, *archive))
            rig.state.archives.gra[0] = ReadArchiveIndex(files, path, ArchiveLayout::Sized);
        rig.state.surfaces.BackBuffer = test::PhotoPicture(kStageWidth, kStageHeight, 9);
    }
    ~EffectSheetRig() {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    bool Ready() const { return rig.state.archives.gra[0].Present(); }
    static const char* Name(int k) { return k == 0 ? "FX_000" : "FX_001"; }

    Rig rig;
    PosixFileSystem files;
    const std::string path =
        (std::filesystem::temp_directory_path() / ("vellum-bench-fx-" + std::to_string(::getpid()) + ".vlm"))
            .string();
};

// `efxanim`: one frame as the engine thread spends it. The sheet decoded
// ahead is taken, the next one read from the archive and handed to the
// decoding thread, and the frame laid over the back buffer through its mask
// and shown. The decode ends while the frame waits its period, untimed.
void BM_EffectAnimationStep(benchmark::State& state) {
    EffectSheetRig fx;
    if (!fx.Ready()) return state.SkipWithError("no archive");
    Surfaces& s = fx.rig.state.surfaces;
    PictureDecodeAhead ahead;
    int k = 0;
    ahead.Start(fx.files, fx.rig.state.archives, fx.Name(k));
    RunAgainstFrameCopy(
        state,
        [&] {
            ahead.Take(fx.files, fx.rig.state.archives, fx.Name(k), s.PreviousFrame);
            k ^= 1;
            ahead.Start(fx.files, fx.rig.state.archives, fx.Name(k));
            ShowEffectAnimationFrame(fx.rig.state, s.PreviousFrame);
        },
        [&] { ahead.WaitUntilDecoded(); });
}
BENCHMARK(BM_EffectAnimationStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The whole of a frame's work on one thread: read, decode, blend and show.
void BM_EffectAnimationStepTotalWork(benchmark::State& state) {
    EffectSheetRig fx;
    if (!fx.Ready()) return state.SkipWithError("no archive");
    Surfaces& s = fx.rig.state.surfaces;
    int k = 0;
    RunAgainstFrameCopy(state, [&] {
        LoadPicture(fx.files, fx.rig.state.archives, fx.Name(k ^= 1), s.PreviousFrame);
        ShowEffectAnimationFrame(fx.rig.state, s.PreviousFrame);
    });
}
BENCHMARK(BM_EffectAnimationStepTotalWork)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vellum
