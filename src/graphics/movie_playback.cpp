/*
 * Plays a movie file from the game folder over the stage. ResolveMoviePath maps the script's path
 * to a file inside that folder, matching each part in any letter case. PlayMovie opens a decoder,
 * starts its sound and shows the first picture on a stage-sized panel, with the next picture
 * decoded ahead into `pending`. While the movie is shown, each idle pass feeds the sound and swaps
 * in pictures as the clock reaches them. Each timer tick counts the grace tag down, then ends the
 * movie once it stops playing, and after the grace a left click ends it too. EndMovie resets the
 * whole MovieState.
 */
#include "graphics/movie_playback.h"

#include <vector>

#include "base/game_text.h"
#include "base/log.h"
#include "base/shift_jis.h"
#include "graphics/screen_mode.h"
#include "graphics/surfaces.h"
#include "graphics/window_picture.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/file_system.h"
#include "resources/game_files.h"
#include "sound/movie_sound.h"
#include "sound/sound_context.h"

namespace vellum {
namespace {

// A short pause between taking the panel down and stopping the player: the
// stage shows again before the movie's sound stops.
constexpr std::uint64_t kEndPauseMs = 50;

// "movies\op.mpg" gives movies and op.mpg. Doubled or trailing separators give empty parts, which
// ResolveMoviePath skips.
std::vector<std::string> SplitPath(std::string_view path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '/' || c == '\\') {
            parts.push_back(std::move(part));
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(std::move(part));
    return parts;
}

bool IsAbsolute(std::string_view path) {
    // `| 0x20` folds an ASCII capital to lower case, so "C:" and "c:" both count as drives.
    if (!path.empty() && (path[0] == '/' || path[0] == '\\')) return true;
    // A drive letter: "C:movie.mpg" or "C:\movie.mpg".
    return path.size() >= 2 && path[1] == ':' && ((path[0] | 0x20) >= 'a' && (path[0] | 0x20) <= 'z');
}

// The entry of `folder` named `name`: itself when it is there, else the first
// that differs only in ASCII letter case.
// The entry of the folder answering to `name` in any letter case; "" when
// none does or two do (logged).
std::string FindEntry(FileSystem& files, const std::string& folder, const std::string& name) {
    const FolderEntry entry = FindFolderEntry(files, folder, name);
    if (!entry.error.empty()) {
        LogInfo("movie: " + entry.error);
        return {};
    }
    return entry.name;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

void Present(MovieContext& context) {
    context.graphics.platform.display->Present(context.movie.panel.View());
}

MovieSoundSource SoundSource(MovieState& movie) {
    // The source looks at movie.decoder on each call, so it yields no frames once the decoder is
    // gone.
    return [&movie](std::int16_t* out, std::size_t frames) {
        return movie.decoder ? movie.decoder->ReadSound(out, frames) : std::size_t(0);
    };
}

// Decodes the picture after the one on the panel into `pending`.
void DecodeAhead(MovieState& movie) {
    // pendingReady is cleared first, so an end or an error leaves no pending picture. Any status
    // other than a picture ends the video, and an error also sets failed, which makes MoviePlaying
    // false.
    movie.pendingReady = false;
    if (!movie.decoder || movie.videoOver) return;
    const MoviePicture next = movie.decoder->NextPicture(movie.pending.data(), movie.pending.Stride());
    if (next.status == MovieStatus::Picture) {
        movie.pendingReady = true;
        movie.pendingMs = next.timeMs;
        return;
    }
    movie.videoOver = true;
    if (next.status == MovieStatus::Error) {
        movie.failed = true;
        LogDebug("movie: the file is damaged; the player stops");
    }
}

// Moves the pictures whose time has come onto the panel; true when one did.
// Pictures whose time passed while the engine was busy are skipped, so the
// movie keeps to the clock.
bool ShowDuePictures(MovieState& movie, std::int64_t elapsedMs) {
    bool changed = false;
    while (movie.pendingReady && movie.pendingMs <= elapsedMs) {
        // The swap makes the old panel the buffer for the next decode, with no copy. For example,
        // with pictures every 40 ms, the panel at 0 and 130 ms elapsed, pictures 40, 80 and 120
        // are swapped in but only 120 is presented; frameMs becomes 40 and lastMs 120.
        std::swap(movie.panel, movie.pending);
        if (movie.pendingMs > movie.lastMs) movie.frameMs = movie.pendingMs - movie.lastMs;
        movie.lastMs = movie.pendingMs;
        changed = true;
        DecodeAhead(movie);
    }
    return changed;
}

std::int64_t ElapsedMs(MovieContext& context) {
    return std::int64_t(context.graphics.platform.clock->NowMs() - context.movie.startMs);
}

void OpenDecoder(MovieContext& context, const std::string& path) {
    MovieState& movie = context.movie;
    MovieOutput output;
    output.width = kStageWidth;
    output.height = kStageHeight;
    output.sound = MovieSoundFormat(context.graphics.soundContext.sound);
    std::string error;
    movie.decoder = context.graphics.platform.movies->Open(path, output, error);
    // PlayMovie goes on without a decoder. MoviePlaying is then false, so the first timer tick
    // after the grace ends the movie.
    if (!movie.decoder) LogDebug("movie: " + path + ": " + error);
}

}  // namespace

std::string ResolveMoviePath(FileSystem& files, const std::string& gameFolder, std::string_view utf8Path) {
    const std::string shown(utf8Path);
    // Without a game folder the path would start at the file system's root.
    if (gameFolder.empty()) return {};
    if (IsAbsolute(utf8Path)) {
        LogInfo("movie: an absolute path is refused: " + shown);
        return {};
    }
    std::string path = gameFolder;
    const std::vector<std::string> parts = SplitPath(utf8Path);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            LogInfo("movie: a path that leaves the game folder is refused: " + shown);
            return {};
        }
        // Each part is matched in the folder reached so far, and the stored spelling is appended,
        // so later lookups and the result use the name as it is on disk.
        const std::string entry = FindEntry(files, path, part);
        if (entry.empty()) {
            LogDebug("movie: no file " + shown);
            return {};
        }
        path += "/" + entry;
    }
    // Also refused are a path made only of empty and "." parts, a folder, and an entry whose
    // FileSize result tests false.
    if (path == gameFolder || files.IsDirectory(path) || !files.FileSize(path)) {
        LogDebug("movie: no file " + shown);
        return {};
    }
    return path;
}

bool PlayMovie(MovieContext& context, const std::string& gameFolder, std::string_view cp932Path) {
    GraphicsContext& graphics = context.graphics;
    // Only one movie plays at a time; a call while one is shown returns false.
    if (MovieShown(context.movie)) return false;
    const std::string path = ResolveMoviePath(*graphics.platform.files, gameFolder,
                                              GameTextToUtf8(graphics.platform, Trimmed(cp932Path)));
    if (path.empty()) return false;
    MovieState& movie = context.movie;
    movie = MovieState();
    movie.panel.resize(kStageWidth, kStageHeight);
    movie.pending.resize(kStageWidth, kStageHeight);
    OpenDecoder(context, path);
    movie.tag = kMovieGraceTicks;
    // The clock starts after the decoder has opened, so opening takes no time from the first
    // pictures. A picture stamped 0 goes onto the panel at once.
    movie.startMs = graphics.platform.clock->NowMs();
    DecodeAhead(movie);
    if (movie.decoder && movie.decoder->HasSound())
        StartMovieSound(graphics.soundContext.sound, SoundSource(movie));
    ShowDuePictures(movie, 0);
    Present(context);  // the panel covers the stage
    graphics.run.Busy = true;
    return true;
}

bool MovieShown(const MovieState& movie) {
    return movie.tag != 0;
}

bool MoviePlaying(MovieContext& context) {
    const MovieState& movie = context.movie;
    if (!movie.decoder || movie.failed) return false;
    // After the last picture, playing lasts one frame length more; for example, lastMs 4960 and
    // frameMs 40 keep it until 5000 ms. After that, it lasts only as long as the movie sound
    // plays.
    if (!movie.videoOver || ElapsedMs(context) < movie.lastMs + movie.frameMs) return true;
    return MovieSoundPlaying(context.graphics.soundContext.sound);
}

void MovieIdleStep(MovieContext& context) {
    MovieState& movie = context.movie;
    if (!MovieShown(movie)) return;
    FeedMovieSound(context.graphics.soundContext.sound, SoundSource(movie));
    if (ShowDuePictures(movie, ElapsedMs(context))) Present(context);
}

bool MovieTick(MovieContext& context) {
    MovieState& movie = context.movie;
    // The tag counts the grace down from kMovieGraceTicks by one per tick. Only at 1 can a tick or
    // a click end the movie.
    if (movie.tag > 1) {
        --movie.tag;
        return false;
    }
    if (movie.tag == 1 && !MoviePlaying(context)) {
        EndMovie(context);
        return true;
    }
    return false;
}

bool MovieClick(MovieContext& context) {
    if (context.movie.tag != 1) return false;
    EndMovie(context);
    return true;
}

void EndMovie(MovieContext& context) {
    GraphicsContext& graphics = context.graphics;
    // The window is refreshed in its current mode. Full screen is left for the pause and the stop,
    // and entered again once the state is reset.
    RefreshWindow(graphics);  // the stage comes back
    const bool wasFullScreen = IsFullScreen(graphics);
    if (wasFullScreen) LeaveFullScreen(graphics);
    graphics.platform.clock->SleepMs(kEndPauseMs);
    // The player stops and closes here and now: nothing is left to wait for.
    StopMovieSound(graphics.soundContext.sound);
    context.movie = MovieState();
    graphics.run.Busy = false;
    if (wasFullScreen) EnterFullScreen(graphics);
}

void RepaintMovie(MovieContext& context) {
    if (MovieShown(context.movie)) Present(context);
}

IdleOutcome MovieScreen::IdlePass(std::uint64_t) {
    MovieIdleStep(context_);
    return IdleOutcome::PassOn;
}

bool MovieScreen::TimerTick() {
    GraphicsContext& graphics = context_.graphics;
    // MovieTick returns true only when it ended the movie, and only then are the menus told.
    if (MovieTick(context_)) graphics.host.MenusChanged();
    return true;
}

bool MovieScreen::ButtonUp(bool leftButton) {
    GraphicsContext& graphics = context_.graphics;
    // Only a left button release can end the movie.
    if (leftButton && MovieClick(context_)) graphics.host.MenusChanged();
    return true;
}

bool MovieScreen::Paint() {
    RepaintMovie(context_);
    return true;
}

}  // namespace vellum
