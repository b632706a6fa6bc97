// Decoding an 800 x 600 packed picture (made by our encoder) against zlib's
// inflate producing the same bytes, run back to back in each iteration; the
// reported time is the decoder's, "vs_inflate" the ratio.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <vector>

#include "bench_pictures.h"
#include "graphics/area_resample.h"
#include "graphics/packed_picture.h"
#include "graphics/packed_picture_encoder.h"

namespace vellum {
namespace {

// One picture in two encodings: the engine's packed member and a zlib deflate of its raw RGB rows.
// The raw length is what the inflate baseline must reproduce.
struct Sample {
    std::vector<std::uint8_t> member;
    std::vector<std::uint8_t> deflated;
    std::size_t rawSize = 0;
};

// Built once per benchmark, outside any timing, so only decoding is measured.
Sample MakeSample(const Surface& picture) {
    Sample s;
    s.member = EncodePackedPicture(picture.View());
    std::vector<std::uint8_t> raw;
    // Rows are gathered at width * 3 bytes each, leaving out any stride padding. An 800 x 600
    // picture gives 1,440,000 raw bytes.
    for (int y = 0; y < picture.height(); ++y)
        raw.insert(raw.end(), picture.row(y), picture.row(y) + picture.width() * 3);
    s.rawSize = raw.size();
    // compressBound gives the largest output deflate can need. compress2 then replaces size with
    // the length it wrote, and the second resize trims to that.
    uLongf size = compressBound(uLong(raw.size()));
    s.deflated.resize(size);
    compress2(s.deflated.data(), &size, raw.data(), uLong(raw.size()), Z_DEFAULT_COMPRESSION);
    s.deflated.resize(size);
    return s;
}

void RunAgainstInflate(benchmark::State& state, const Sample& sample) {
    Surface target(kStageWidth, kStageHeight);
    // Sized to the raw length, so the baseline writes exactly as many bytes as the decoder fills.
    std::vector<std::uint8_t> inflated(sample.rawSize);
    bench::RunAgainst(
        state, "inflate",
        [&] {
            // Keeping the result visible stops the decode call from being optimised away.
            bool ok = DecodePackedPicture(sample.member, target);
            benchmark::DoNotOptimize(ok);
        },
        [&] {
            // Reset on every iteration, because uncompress overwrites size with the length it
            // produced.
            uLongf size = uLongf(inflated.size());
            uncompress(inflated.data(), &size, sample.deflated.data(), uLong(sample.deflated.size()));
        });
    // Both encoded sizes are reported in KiB, so compression can be compared beside speed.
    state.counters["packed_kB"] = double(sample.member.size()) / 1024.0;
    state.counters["deflated_kB"] = double(sample.deflated.size()) / 1024.0;
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(sample.rawSize));
}

void BM_DecodePackedPicture_Photo(benchmark::State& state) {
    // A function-local static encodes the sample on the first call only, so repeated runs reuse
    // it.
    static const Sample sample = MakeSample(test::PhotoPicture(kStageWidth, kStageHeight));
    RunAgainstInflate(state, sample);
}
BENCHMARK(BM_DecodePackedPicture_Photo)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_DecodePackedPicture_Flat(benchmark::State& state) {
    static const Sample sample = MakeSample(test::FlatPicture(kStageWidth, kStageHeight));
    RunAgainstInflate(state, sample);
}
BENCHMARK(BM_DecodePackedPicture_Flat)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vellum

namespace vellum {
namespace {

// The thumbnail a save keeps: the whole stage shrunk to 160 x 120.
void BM_SaveThumbnail(benchmark::State& state) {
    const Surface stage = test::PhotoPicture(kStageWidth, kStageHeight);
    // Automatic timing with no baseline, unlike the manual-time benchmarks above.
    for (auto _ : state) benchmark::DoNotOptimize(MakeThumbnail(stage.View()));
}
BENCHMARK(BM_SaveThumbnail)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vellum
