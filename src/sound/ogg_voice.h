#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "sound/wady.h"

namespace vellum {

// Decodes a whole Ogg Vorbis voice (the bytes of one archive entry) into
// 16-bit PCM in the stream's own channels and rate, with trailing silence
// trimmed. Nothing when the library does not accept the entry, or when it
// is not one or two channels.
std::optional<DecodedSound> DecodeOggVoice(std::span<const std::uint8_t> entry);

// The length a decoded voice keeps: from 30,001 bytes on, trailing 4-byte
// groups of zeros are dropped while the length stays above half the original.
std::size_t TrimmedVoiceLength(std::span<const std::uint8_t> pcm);

// Encodes 16-bit interleaved PCM as Ogg Vorbis (variable bit rate at
// `quality` from -0.1 to 1.0), for the tools and the tests.
std::vector<std::uint8_t> EncodeOggVorbis(std::span<const std::int16_t> samples, int channels,
                                          int samplesPerSecond, float quality = 0.4f);

}  // namespace vellum
