#pragma once
#include <memory>
#include <string>

#include "platform/movie_player.h"

namespace vellum {

// Movies through FFmpeg's libraries: any container and codec they know,
// found from the file's content; read only from local files (the `file`
// protocol alone is allowed, so a movie can never reach the network); one
// decoding thread, so a run is the same every time.
class FfmpegMoviePlayer final : public MoviePlayer {
  public:
    std::unique_ptr<MovieDecoder> Open(const std::string& path, const MovieOutput& output,
                                       std::string& error) override;
};

}  // namespace vellum
