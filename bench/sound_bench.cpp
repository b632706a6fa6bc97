// Sound decoding and mixing costs, each against a baseline in the same run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "sound/mixer.h"
#include "sound/wady.h"
#include "sound/wady_encoder.h"

namespace {

using namespace vellum;

constexpr int kRate = 44100;
// 441,000 frames. At two 16-bit channels each frame is 4 bytes, so 1,764,000 bytes of PCM.
constexpr std::size_t kFrames = 10 * kRate;  // ten seconds of stereo

std::vector<std::int16_t> music() {
    std::vector<std::int16_t> out;
    out.reserve(kFrames * 2);
    for (std::size_t f = 0; f < kFrames; ++f)
        for (int ch = 0; ch < 2; ++ch) {
            // Each channel gets a 220 Hz tone, offset in phase by ch radians, plus a 1375 Hz tone.
            // The peak is at most 10000, well inside the int16 range.
            const double t = double(f) / kRate;
            out.push_back(std::int16_t(std::lround(7000 * std::sin(2 * M_PI * 220 * t + ch) +
                                                   3000 * std::sin(2 * M_PI * 1375 * t))));
        }
    return out;
}

const std::vector<std::uint8_t>& DeltaFile() {
    // Encoded once, lazily, and shared by every benchmark that decodes this format.
    static const auto file = EncodeWadyDelta(music(), 2, kRate);
    return file;
}

const std::vector<std::uint8_t>& BlockFile() {
    static const auto file = EncodeWadyBlock(music(), 2, kRate);
    return file;
}

void SetPcmBytes(benchmark::State& state) {
    // Throughput counts decoded output bytes, kFrames * 4, so the decoders and the memcpy baseline
    // are comparable.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kFrames * 4));
}

// Baseline: copying as many bytes as the decoders produce.
void BM_MemcpyPcm(benchmark::State& state) {
    std::vector<std::uint8_t> from(kFrames * 4, 1), to(kFrames * 4);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    SetPcmBytes(state);
}
BENCHMARK(BM_MemcpyPcm);

void BM_DecodeDelta(benchmark::State& state) {
    const auto& file = DeltaFile();
    std::vector<std::int16_t> out(kFrames * 2);
    // The decoder is handed only what follows the fixed-size header.
    const auto data = std::span(file).subspan(kWadyHeaderSize);
    for (auto _ : state) {
        // Recreated as zeros in each iteration, so every pass decodes from the same starting
        // state.
        std::array<std::int16_t, 2> predictors{};
        benchmark::DoNotOptimize(DecodeWadyDelta(data, kFrames, 2, 1, predictors, out, false));
        benchmark::ClobberMemory();
    }
    SetPcmBytes(state);
}
BENCHMARK(BM_DecodeDelta);

void BM_DecodeDeltaStreamSegments(benchmark::State& state) {
    const auto& file = DeltaFile();
    // 2 * kRate int16 values hold one second of stereo. Ten calls per iteration, kFrames / kRate,
    // cover the same ten seconds as the whole-file decode.
    std::vector<std::int16_t> segment(2 * kRate);  // one second, as music refills it
    auto stream = *OpenWadyStream(file);
    std::int32_t playOnce = 0;
    for (auto _ : state) {
        for (std::size_t s = 0; s < kFrames / kRate; ++s) DecodeWadyStream(stream, segment, playOnce);
        benchmark::ClobberMemory();
    }
    SetPcmBytes(state);
}
BENCHMARK(BM_DecodeDeltaStreamSegments);

void BM_DecodeBlockFile(benchmark::State& state) {
    const auto& file = BlockFile();
    for (auto _ : state) benchmark::DoNotOptimize(DecodeWadyBlockFile(file));
    SetPcmBytes(state);
}
BENCHMARK(BM_DecodeBlockFile);

// The mixer producing one second of 44.1 kHz stereo with all eight slots
// playing looped buffers at other rates (resampled) and at the device rate.
void BM_MixOneSecondAllSlots(benchmark::State& state) {
    Mixer mixer;
    const int rates[kSoundSlotCount] = {22050, 44100, 22050, 44100, 48000, 11025, 32000, 44100};
    for (int slot = 0; slot < kSoundSlotCount; ++slot) {
        // Odd slots are mono and even slots stereo, so both channel counts are mixed.
        const int channels = slot % 2 ? 1 : 2;
        // One second at the slot's own rate. Slot 0 gets 22050 * 2 channels * 2 bytes = 88,200
        // bytes.
        std::vector<std::uint8_t> pcm(std::size_t(rates[slot]) * std::size_t(channels) * 2);
        // i * 7 wraps modulo 256, which gives non-silent, varying sample bytes.
        for (std::size_t i = 0; i < pcm.size(); ++i) pcm[i] = std::uint8_t(i * 7);
        mixer.Play(slot, PcmFormat{channels, rates[slot], 16}, std::move(pcm), true, -300 * slot);
    }
    std::vector<std::int16_t> out(std::size_t(kRate) * 2);
    for (auto _ : state) {
        // 100 chunks of 441 frames. Each chunk advances 882 int16 values, so together they fill
        // out's 88,200 values exactly.
        for (int chunk = 0; chunk < kRate / 441; ++chunk) mixer.Render(out.data() + chunk * 882, 441);
        benchmark::ClobberMemory();
    }
    // 44100 frames * 4 bytes, one second of 16-bit stereo.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kRate * 4);
}
BENCHMARK(BM_MixOneSecondAllSlots)->Unit(benchmark::kMicrosecond);

// Baseline for the mixer: copying one second of output.
void BM_MemcpyOneSecond(benchmark::State& state) {
    std::vector<std::int16_t> from(std::size_t(kRate) * 2, 1), to(std::size_t(kRate) * 2);
    for (auto _ : state) {
        // size() counts int16 elements, and memcpy takes bytes, hence the factor of 2.
        std::memcpy(to.data(), from.data(), from.size() * 2);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kRate * 4);
}
BENCHMARK(BM_MemcpyOneSecond)->Unit(benchmark::kMicrosecond);

}  // namespace
