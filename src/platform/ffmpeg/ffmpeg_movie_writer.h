#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/pixel_view.h"

namespace vellum {

struct MovieWriterOptions {
    int width = 320;
    int height = 240;
    int framesPerSecond = 25;  // MPEG-1 knows 24, 25, 30, 50 and 60
    int soundRate = 0;         // 0: no sound; else stereo MP2 at this rate
};

// Writes an MPEG-1 movie (MPEG program stream, MP2 sound) with FFmpeg's own
// encoders: how our tools make the demo's movies and the tests' clips.
class FfmpegMovieWriter {
  public:
    ~FfmpegMovieWriter();
    // Null, with the reason in `error`, when the file cannot be created or
    // the encoders refuse the options.
    static std::unique_ptr<FfmpegMovieWriter> Create(const std::string& path,
                                                     const MovieWriterOptions& options, std::string& error);
    // The next picture, of the size given at creation.
    bool AddPicture(const PixelView& picture);
    // Interleaved stereo 16-bit samples that follow the sound so far; give
    // them alongside the pictures they go with.
    bool AddSound(std::span<const std::int16_t> samples);
    // Flushes the encoders and closes the file.
    bool Finish(std::string& error);

    struct Parts;

  private:
    explicit FfmpegMovieWriter(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
};

}  // namespace vellum
