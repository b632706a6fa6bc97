#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include "base/screen.h"

#include "graphics/graphics_context.h"
#include "graphics/surface.h"
#include "platform/movie_player.h"

namespace vellum {

class FileSystem;

// The timer ticks after a movie starts during which a click does nothing and
// its end is not checked.
inline constexpr int kMovieGraceTicks = 20;

// The movie player and the panel it plays on, over the stage.
struct MovieState {
    // 0 no movie; kMovieGraceTicks ... 2 a movie just started; 1 a movie playing.
    int tag = 0;
    std::unique_ptr<MovieDecoder> decoder;  // null when the file could not be played
    Surface panel;                          // what the window shows while the movie plays
    Surface pending;                        // the next picture, decoded ahead of its time
    bool pendingReady = false;
    std::int64_t pendingMs = 0;
    std::int64_t lastMs = 0;  // the time of the picture on the panel
    std::int64_t frameMs = 40;
    bool videoOver = false;
    bool failed = false;  // the decoder gave up: the player no longer plays
    std::uint64_t startMs = 0;
};

// What movie playback works on: the graphics layer (its sound through the
// sound layer below) and the player's own state.
struct MovieContext {
    GraphicsContext& graphics;
    MovieState& movie;

    operator GraphicsContext&() const { return graphics; }
    operator SoundContext&() const { return graphics; }
};

// The file a script's movie path names under `gameFolder`, or "" (logged)
// when there is none or the path is refused. The path is relative to the game
// folder: '\' separates as '/' does, each part matches what is on disk
// without regard to ASCII letter case, and absolute paths and ".." are refused,
// so a script never reaches outside the game folder.
std::string ResolveMoviePath(FileSystem& files, const std::string& gameFolder, std::string_view utf8Path);

// The `movie` command: plays the file at `cp932Path` (relative to the game
// folder) full-window over the stage and holds the script (Busy) until it
// ends. False, and nothing changes, when there is no such file. A file that
// cannot be played still shows the empty panel until the grace ticks are
// over, as a player that fails to start does.
bool PlayMovie(MovieContext& context, const std::string& gameFolder, std::string_view cp932Path);
bool MovieShown(const MovieState& movie);
// Whether the player still plays: pictures or sound to come.
bool MoviePlaying(MovieContext& context);
// One idle pass: shows the pictures that are due by the engine's clock and
// feeds the sound.
void MovieIdleStep(MovieContext& context);
// One timer tick: counts the grace ticks down, then ends the movie when the
// player has stopped. True when the movie ended.
bool MovieTick(MovieContext& context);
// A click on the panel: ends the movie once the grace ticks are over. True
// when the movie ended.
bool MovieClick(MovieContext& context);
// Takes the panel down, stops and closes the player at once and gives the
// script back; full screen is left and entered again around it.
void EndMovie(MovieContext& context);
// Shows the panel again (the window was uncovered).
void RepaintMovie(MovieContext& context);

// The movie panel on the screen stack: it covers the stage and takes every
// mouse event (a left click ends the movie after its grace ticks), and the
// timer is the movie's alone while it shows.
class MovieScreen final : public Screen {
  public:
    explicit MovieScreen(MovieContext& context) : context_(context) {}
    const char* Name() const override { return "movie"; }
    bool IsOpen() const override { return MovieShown(context_.movie); }
    bool HoldsTimer() const override { return true; }
    IdleOutcome IdlePass(std::uint64_t passStartMs) override;
    bool TimerTick() override;
    bool ButtonDown(bool) override { return true; }
    // The panel's click is the left button's release over it.
    bool ButtonUp(bool leftButton) override;
    bool PointerMoved(int, int) override { return true; }
    bool Wheel(int) override { return true; }
    bool Paint() override;

  private:
    MovieContext& context_;
};

}  // namespace vellum
