#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace vellum {

// Encoders of the two WADY codings, for the content tools and the tests.
// `samples` are interleaved 16-bit samples of 1 or 2 channels.

// Delta coding: picks the scale that follows the wave best, then per sample
// the nearer of the best table step and the nearest absolute value. The
// stream loops to its start; one streaming segment is one second.
std::vector<std::uint8_t> EncodeWadyDelta(std::span<const std::int16_t> samples, int channels,
                                          int samplesPerSecond);

// Block coding: per channel a block of straight runs where a run follows the
// wave within a small error, one-byte codes elsewhere. The last 300 codes of
// a long block are one-byte codes, since the decoder restarts from 0 there.
std::vector<std::uint8_t> EncodeWadyBlock(std::span<const std::int16_t> samples, int channels,
                                          int samplesPerSecond);

}  // namespace vellum
