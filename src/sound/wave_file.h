#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sound/mixer.h"

namespace vellum {

// Uncompressed PCM as 16-bit interleaved samples.
struct WaveData {
    int channels = 2;
    int samplesPerSecond = 44100;
    std::vector<std::int16_t> samples;
};

// Reads a RIFF WAVE file of 8- or 16-bit PCM, mono or stereo (8-bit samples
// are widened to 16 bits). Every chunk size is checked against the file;
// on failure `error` says what is wrong.
std::optional<WaveData> ReadWaveFile(std::span<const std::uint8_t> file, std::string& error);

// A RIFF WAVE file holding `pcm` (little-endian samples) in `format`.
std::vector<std::uint8_t> WriteWaveFile(const PcmFormat& format, std::span<const std::uint8_t> pcm);

}  // namespace vellum
