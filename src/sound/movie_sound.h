#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/audio_device.h"

namespace vellum {

struct SoundState;

// A movie's sound: a ring of its own in the movie slot, beside the music,
// that the engine feeds from the movie's decoder as the device consumes it.
// The device's cursor says how far it has played, so the sound keeps to the
// device's pace (and headless, to the virtual clock's).
struct MovieSoundStream {
    bool active = false;
    std::size_t ringFrames = 0;
    std::size_t channels = 2;
    std::uint64_t written = 0;   // frames put into the ring, silence included
    std::uint64_t played = 0;    // frames the device has consumed
    std::uint64_t soundEnd = 0;  // frames of the movie's own sound, once it is over
    std::size_t lastCursor = 0;  // the device's cursor in the ring at the last feed, in frames
    bool sourceOver = false;
    std::vector<std::int16_t> scratch;
};

// Reads up to `frames` frames of interleaved 16-bit sound; fewer at its end.
using MovieSoundSource = std::function<std::size_t(std::int16_t* out, std::size_t frames)>;

// The format the movie's sound is to be decoded in: the device's; nothing
// when sound is unavailable (the movie then plays silently).
std::optional<AudioOutputFormat> MovieSoundFormat(const SoundState& sound);
// Starts the ring in the movie slot and fills it from `source`.
bool StartMovieSound(SoundState& sound, const MovieSoundSource& source);
// Refills what the device has played since the last feed: more sound from
// `source`, then silence once it is over, so the ring never plays old sound.
void FeedMovieSound(SoundState& sound, const MovieSoundSource& source);
// Whether the device has yet to play some of the movie's own sound.
bool MovieSoundPlaying(const SoundState& sound);
void StopMovieSound(SoundState& sound);

}  // namespace vellum
