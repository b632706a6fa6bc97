#pragma once
#include <filesystem>
#include <vector>

#include "demo_asset_list.h"

// The demo's music, effects and voices, synthesised from note lists and a
// few numbers, written as wave files.
namespace vellum::tool::demo {

// Samples a second of every sound the demo has.
constexpr int kSampleRate = 22050;

// 16-bit samples at kSampleRate, from `samples` in -1 ... 1 (interleaved
// when there are two channels).
void WriteWave(const std::filesystem::path& path, int channels, const std::vector<double>& samples);

// A looping tune: melody, bass and a soft tick each beat; the loop point
// (in frames) goes to NAME.loop for build-game.
void SynthesiseTune(const AssetLine& a, const std::filesystem::path& dir);

// The mono samples of a chime: each of notes=... starts an eighth of a
// second after the one before and rings for a second.
std::vector<double> ChimeSamples(const AssetLine& a);

void SynthesiseChime(const AssetLine& a, const std::filesystem::path& dir);

// A noise burst; `low` > 0 smooths it into a duller thud.
void SynthesiseNoise(const AssetLine& a, const std::filesystem::path& dir);

// A voice-like pattern: syllables of a buzzy tone with a rising and falling
// pitch and a vowel-like colour.
void SynthesiseVoice(const AssetLine& a, const std::filesystem::path& dir);

}  // namespace vellum::tool::demo
