#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio_device.h"

namespace vellum {

// The largest picture a movie may have; a bigger one is refused before any
// frame is decoded, so a hostile file cannot make the decoder allocate
// without bound.
inline constexpr int kMovieMaxSourceWidth = 4096;
inline constexpr int kMovieMaxSourceHeight = 4096;

// How the engine wants a movie: its pictures scaled (stretched) to
// `width` x `height` blue-green-red rows, and its sound, when `sound` is
// set, resampled to that format as interleaved signed 16-bit samples.
struct MovieOutput {
    int width = 800;
    int height = 600;
    std::optional<AudioOutputFormat> sound;
};

enum class MovieStatus { Picture, End, Error };

// One picture of a movie: whether there was one, and when it is due, in
// milliseconds from the movie's start.
struct MoviePicture {
    MovieStatus status = MovieStatus::End;
    std::int64_t timeMs = 0;
};

// One open movie file. Everything runs on the engine's thread: the engine
// asks for the next picture when the clock reaches the current one's time
// and for sound when the mixer's ring has room, so the movie is timed by the
// engine's clock alone.
class MovieDecoder {
  public:
    virtual ~MovieDecoder() = default;
    // Decodes the next picture into `bgr` (rows of `stride` bytes, the size
    // asked for at opening). End when the video is over, Error when the file
    // is damaged; both are final.
    virtual MoviePicture NextPicture(std::uint8_t* bgr, int stride) = 0;
    // Up to `frames` frames of sound; fewer (0 at the end, or without sound).
    virtual std::size_t ReadSound(std::int16_t* out, std::size_t frames) = 0;
    virtual bool HasSound() const = 0;
};

// Opens movie files. The format is found from the file's content, never from
// its name; only local files are read.
class MoviePlayer {
  public:
    virtual ~MoviePlayer() = default;
    // Null, with the reason in `error`, when the file cannot be read, holds
    // no video the player can decode, or its picture is larger than
    // kMovieMaxSourceWidth x kMovieMaxSourceHeight.
    virtual std::unique_ptr<MovieDecoder> Open(const std::string& path, const MovieOutput& output,
                                               std::string& error) = 0;
};

// The player of a platform without movie decoding: no file can be opened.
class NullMoviePlayer final : public MoviePlayer {
  public:
    static NullMoviePlayer& Instance() {
        static NullMoviePlayer instance;
        return instance;
    }
    std::unique_ptr<MovieDecoder> Open(const std::string&, const MovieOutput&, std::string& error) override {
        error = "no movie player on this platform";
        return nullptr;
    }
};

}  // namespace vellum
