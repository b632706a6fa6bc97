// Movie playback against memcpy of one 800 x 600 x 3 frame: decoding one
// 640 x 480 MPEG-1 picture and scaling it to the stage, as each picture of a
// movie costs the idle pass that shows it.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "bench_pictures.h"
#include "platform/ffmpeg/ffmpeg_movie_player.h"
#include "platform/ffmpeg/ffmpeg_movie_writer.h"

namespace vellum {
namespace {

// Two seconds of a photo-like picture panning sideways: key pictures and
// predicted ones in the mix a real movie has.
std::string WriteBenchMovie(const std::string& path) {
    MovieWriterOptions options;
    options.width = 640;
    options.height = 480;
    std::string error;
    auto writer = FfmpegMovieWriter::Create(path, options, error);
    if (!writer) return {};
    const Surface photo = test::PhotoPicture(800, 480);
    Surface frame(640, 480);
    for (int f = 0; f < 50; ++f) {
        for (int y = 0; y < 480; ++y) std::memcpy(frame.row(y), photo.row(y) + f * 3 * 3, 640 * 3);
        if (!writer->AddPicture(frame.View())) return {};
    }
    return writer->Finish(error) ? path : std::string();
}

void BM_MovieDecodeAndScale(benchmark::State& state) {
    const std::string path = WriteBenchMovie(
        (std::filesystem::temp_directory_path() / ("vellum-bench-" + std::to_string(::getpid()) + ".mpg"))
            .string());
    if (path.empty()) return state.SkipWithError("the bench movie cannot be written");
    struct Remover {
        std::string path;
        ~Remover() { std::filesystem::remove(path); }
    } remover{path};
    FfmpegMoviePlayer player;
    std::string error;
    std::unique_ptr<MovieDecoder> decoder = player.Open(path, MovieOutput{}, error);
    if (!decoder) return state.SkipWithError(error.c_str());
    Surface picture(kStageWidth, kStageHeight);
    const Surface from = test::PhotoPicture(kStageWidth, kStageHeight);
    Surface to(kStageWidth, kStageHeight);
    bench::RunAgainst(
        state, "memcpy",
        [&] {
            // At the movie's end it starts again; the reopening is rare
            // beside the 50 pictures between.
            if (decoder->NextPicture(picture.data(), picture.Stride()).status != MovieStatus::Picture) {
                decoder = player.Open(path, MovieOutput{}, error);
                decoder->NextPicture(picture.data(), picture.Stride());
            }
        },
        [&] { std::memcpy(to.data(), from.data(), from.ByteSize()); });
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(picture.ByteSize()));
}
BENCHMARK(BM_MovieDecodeAndScale)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vellum
