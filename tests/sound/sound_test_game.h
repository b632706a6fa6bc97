#pragma once
// Sound archives written to a temporary game folder, and sounds whose output
// a test can recognise.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "core/engine_state.h"
#include "resources/archive_format.h"
#include "resources/archive_set.h"
#include "sound/ogg_voice.h"
#include "sound/wady.h"
#include "sound/wady_encoder.h"
#include "support/test_platform.h"

namespace vellum::test {

inline std::vector<std::int16_t> SineWave(std::size_t frames, int channels, int rate, int amplitude = 8000) {
    std::vector<std::int16_t> out;
    for (std::size_t f = 0; f < frames; ++f)
        for (int ch = 0; ch < channels; ++ch)
            out.push_back(std::int16_t(std::lround(amplitude * std::sin(2 * M_PI * 440 * double(f) / rate))));
    return out;
}

// A block-coded effect holding one level throughout.
inline std::vector<std::uint8_t> LevelEffect(std::int16_t level, std::size_t frames, int rate) {
    return EncodeWadyBlock(std::vector<std::int16_t>(frames, level), 1, rate);
}

// Delta codes that set the predictor to a multiple of 512 (0 ... 32256).
inline std::uint8_t AbsoluteCode(int level) {
    return std::uint8_t(128 + level / 512);
}
constexpr std::uint8_t kKeepCode = 0x40;  // adds T[64] = 0

// A mono delta-coded stream built code by code, so every sample it yields is
// known exactly. One streaming segment is one second of `rate` frames.
inline std::vector<std::uint8_t> DeltaStream(const std::vector<std::uint8_t>& codes, std::uint32_t loopStart,
                                             std::int16_t loopPredictor, int rate = 1000, int channels = 1) {
    WadyHeader h;
    h.scale = 1;
    h.channels = std::uint16_t(channels);
    h.segmentFrames = std::uint32_t(rate);
    h.dataSize = std::uint32_t(codes.size());
    h.frameCount = std::uint32_t(codes.size() / std::size_t(channels));
    h.pcmSize = std::uint32_t(2 * codes.size());
    h.loopStart = loopStart;
    h.loopPredictors = {loopPredictor, loopPredictor};
    h.format = WaveFormat::Pcm16(channels, rate);
    ByteWriter out;
    WriteWadyHeader(out, h);
    out.bytes(codes);
    return out.Take();
}

// `seconds` one-second segments of 1000 frames, each given by one code.
inline std::vector<std::uint8_t> SegmentCodes(const std::vector<std::uint8_t>& perSecond) {
    std::vector<std::uint8_t> codes;
    for (std::uint8_t c : perSecond) codes.insert(codes.end(), 1000, c);
    return codes;
}

// A game folder with sound archives and an engine whose sound output runs
// on the headless device and the virtual clock.
class SoundGame {
  public:
    void add(const std::string& archive, const std::string& member, std::vector<std::uint8_t> data) {
        archives_[archive].push_back(ArchiveEntry{member, std::move(data)});
    }
    // Writes the archives and opens them as the engine does at start-up.
    void open(EngineState& state, FileSystem& files) {
        for (const auto& [file, entries] : archives_) {
            std::string error;
            const auto bytes = WriteArchive(ArchiveLayout::Sized, entries, 0, error);
            ASSERT_TRUE(bytes) << error;
            ASSERT_TRUE(files.WriteFileAtomic(dir.File(file), *bytes));
        }
        ArchiveCounts counts;
        counts.gra = 1;
        counts.wav = 5;
        counts.se = 3;
        counts.ogg = 3;
        OpenMediaArchives(state.archives, files, dir.path(), counts, "NULL");
    }

    TempDir dir;

  private:
    std::map<std::string, std::vector<ArchiveEntry>> archives_;
};

// The left channel of the captured output at `seconds` into the capture.
inline std::int16_t CapturedAt(const std::vector<std::int16_t>& captured, double seconds) {
    const std::size_t frame = std::size_t(seconds * 44100);
    return 2 * frame < captured.size() ? captured[2 * frame] : std::int16_t(-32768);
}

struct Level {
    double mean = 0;
    double rms = 0;  // around the mean
};
// The left channel's mean and spread between two times of the capture.
inline Level CapturedLevel(const std::vector<std::int16_t>& captured, double from, double to) {
    const std::size_t a = std::size_t(from * 44100),
                      b = std::min(std::size_t(to * 44100), captured.size() / 2);
    Level level;
    if (b <= a) return level;
    for (std::size_t f = a; f < b; ++f) level.mean += captured[2 * f];
    level.mean /= double(b - a);
    for (std::size_t f = a; f < b; ++f) level.rms += std::pow(captured[2 * f] - level.mean, 2);
    level.rms = std::sqrt(level.rms / double(b - a));
    return level;
}

}  // namespace vellum::test
