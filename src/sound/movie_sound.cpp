/*
 * Feeds a movie's decoded 16-bit sound through a one-second looping ring in the movie slot. The
 * ring is filled whole at the start and then topped up behind the device's play cursor. The frame
 * counters in MovieSoundStream (written, played and soundEnd) are absolute and never wrap; a ring
 * position is a counter modulo ringFrames. StartMovieSound must come before FeedMovieSound, and
 * StopMovieSound resets every counter.
 */
#include "sound/movie_sound.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "sound/sound_playback.h"
#include "sound/sound_state.h"

namespace vellum {
namespace {

// A second of sound ahead of the device: the idle passes that feed the ring
// come every 20 ms or so, and a long one must not starve it.
constexpr std::size_t kRingMilliseconds = 1000;

// The ring takes the device's own channels and rate, always at 16 bits.
PcmFormat RingFormat(const SoundState& sound) {
    const AudioOutputFormat output = sound.mixer.OutputFormat();
    return PcmFormat{output.channels, output.samplesPerSecond, 16};
}

// Writes `frames` frames at the ring's write position: the source's sound
// first, silence for what it lacks.
void WriteFrames(SoundState& sound, const MovieSoundSource& source, std::size_t frames) {
    MovieSoundStream& movie = sound.movie;
    // Zero-filling first is what turns any shortfall from the source into silence.
    movie.scratch.assign(frames * movie.channels, 0);
    std::size_t got = 0;
    if (!movie.sourceOver) {
        while (got < frames) {
            const std::size_t more = source(movie.scratch.data() + got * movie.channels, frames - got);
            if (more == 0) break;
            got += more;
        }
        if (got < frames) {
            movie.sourceOver = true;
            // soundEnd is the absolute frame where the movie's own sound stops. From here on the
            // source is never asked again, and every later write is silence.
            movie.soundEnd = movie.written + got;
        }
    }
    const std::size_t frameBytes = movie.channels * sizeof(std::int16_t);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(movie.scratch.data());
    std::size_t done = 0;
    while (done < frames) {
        // A write can straddle the ring's end: with 44100 ring frames, written at 44000 and 300
        // frames to write, 100 frames go at the end and 200 at the start.
        const std::size_t at = std::size_t(movie.written % movie.ringFrames);
        const std::size_t piece = std::min(frames - done, movie.ringFrames - at);
        sound.mixer.write(kSlotMovie, at * frameBytes,
                          std::span<const std::uint8_t>(bytes + done * frameBytes, piece * frameBytes));
        done += piece;
        movie.written += piece;
    }
}

}  // namespace

std::optional<AudioOutputFormat> MovieSoundFormat(const SoundState& sound) {
    if (!sound.available) return std::nullopt;
    return sound.mixer.OutputFormat();
}

bool StartMovieSound(SoundState& sound, const MovieSoundSource& source) {
    StopMovieSound(sound);
    if (!sound.available) return false;
    const PcmFormat format = RingFormat(sound);
    MovieSoundStream& movie = sound.movie;
    movie.channels = std::size_t(format.channels);
    // At 44.1 kHz this gives 44100 frames, one second.
    movie.ringFrames = std::size_t(format.samplesPerSecond) * kRingMilliseconds / 1000;
    if (!sound.mixer.PlayStream(kSlotMovie, format, movie.ringFrames * std::size_t(format.BlockAlign()),
                                SlotVolume(sound, kSlotMovie)))
        return false;
    movie.active = true;
    // The first fill covers the whole ring, so written starts one ring ahead of played.
    WriteFrames(sound, source, movie.ringFrames);
    return true;
}

void FeedMovieSound(SoundState& sound, const MovieSoundSource& source) {
    MovieSoundStream& movie = sound.movie;
    if (!movie.active) return;
    UpdateSound(sound);
    const std::size_t frameBytes = movie.channels * sizeof(std::int16_t);
    const std::size_t cursor = sound.mixer.PlayCursor(kSlotMovie) / frameBytes % movie.ringFrames;
    // Counts the cursor's advance since the last feed, modulo the ring: moving from 44000 to 100
    // in a 44100-frame ring counts 200 frames.
    movie.played += (cursor + movie.ringFrames - movie.lastCursor) % movie.ringFrames;
    movie.lastCursor = cursor;
    // The device outran the feed (a long pause): carry on from where it is.
    if (movie.played > movie.written) movie.written = movie.played;
    // After the step above, written is never behind played and leads it by at most a ring, so room
    // lies between 0 and ringFrames.
    const std::size_t room = movie.ringFrames - std::size_t(movie.written - movie.played);
    if (room > 0) WriteFrames(sound, source, room);
}

bool MovieSoundPlaying(const SoundState& sound) {
    const MovieSoundStream& movie = sound.movie;
    // The stream counts as playing until the device passes soundEnd; the silence written after
    // that does not count.
    return movie.active && (!movie.sourceOver || movie.played < movie.soundEnd);
}

void StopMovieSound(SoundState& sound) {
    // The slot is stopped only while the stream is active; the reset that follows also clears the
    // scratch buffer.
    if (sound.movie.active) StopSlot(sound, kSlotMovie);
    sound.movie = MovieSoundStream{};
}

}  // namespace vellum
