/*
 * Tests movie playback inside a running game, and how movie paths resolve inside the game folder.
 * MovieTest builds a game whose main script plays a movie and then sets V001. It copies two
 * generated clips into Movies and drives the engine clock with PlayUntil, checking the window, the
 * run flags, the mixer and whether the script went on. A test that changes a clip or the player
 * does so after Prepare, which starts the game and copies the clips, and before it runs the clock.
 */
#include "core/screen_stack.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/engine_state.h"
#include "graphics/movie_playback.h"
#include "graphics/screen_mode.h"
#include "sound/sound_state.h"
#include "support/movie_clips.h"
#include "support/played_game.h"

namespace vellum {
namespace {

namespace fs = std::filesystem;

const test::Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255};

// A game whose main script plays one movie and then sets V001, so whether
// the script went on shows in V001. The clips lie in the game folder as
// Movies/Rgb.MPG and Movies/Chime.MPG.
class MovieTest : public test::PlayedGameTest {
  protected:
    // The clips are generated once for the whole suite and held through heap pointers, which
    // TearDownTestSuite frees after the last test.
    static void SetUpTestSuite() {
        clips_ = new test::TempDir;
        rgb_ = new std::string(test::MakeMovieClip(*clips_, "RGB", test::kRgbClip));
        chime_ = new std::string(test::MakeMovieClip(*clips_, "CHIME", "colours=808080 notes=A5,E6"));
    }
    static void TearDownTestSuite() {
        delete rgb_;
        delete chime_;
        delete clips_;
    }

    // Each call starts the game afresh with the given line followed by the V001 assignment. It
    // then copies both clips in, overwriting copies left by an earlier case in the same test.
    void Prepare(const std::string& commandLine, const std::string& input = "") {
        StartGame({{"main", commandLine + "\n!V001=1\n終わり。\n\\\n"}}, input);
        fs::create_directories(game.File("Movies"));
        fs::copy_file(*rgb_, game.File("Movies/Rgb.MPG"), fs::copy_options::overwrite_existing);
        fs::copy_file(*chime_, game.File("Movies/Chime.MPG"), fs::copy_options::overwrite_existing);
    }
    // Running to 100 ms lets the script reach the movie command before a test looks at the state.
    void Play(const std::string& commandLine, const std::string& input = "") {
        Prepare(commandLine, input);
        PlayUntil(100);
    }
    bool Shown() const { return MovieShown(state->movie); }
    bool ScriptWentOn() const { return state->vars.V(1) == 1; }
    PixelView Window() const { return platform->display.LastFrame(); }
    // Samples the centre and two opposite corners of the 800 by 600 window, so a movie drawn
    // smaller than the window fails.
    void ExpectWindowColour(test::Rgb colour, std::uint64_t atMs) {
        for (auto [x, y] : {std::pair{400, 300}, {0, 0}, {799, 599}})
            EXPECT_TRUE(test::PixelNear(Window(), x, y, colour))
                << "at " << atMs << " ms into the movie, (" << x << ", " << y << ") is "
                << test::DescribePixel(Window(), x, y);
    }

    static inline test::TempDir* clips_ = nullptr;
    static inline std::string* rgb_ = nullptr;
    static inline std::string* chime_ = nullptr;
};

TEST_F(MovieTest, ShowsEachSecondOverTheWholeWindowByTheEngineClockWhileTheScriptWaits) {
    Play("@movie movies\\rgb.mpg");
    ASSERT_TRUE(Shown());
    // The times below are offsets from the movie's own start on the engine clock, not from the
    // start of the game.
    const std::uint64_t start = state->movie.startMs;
    for (auto [ms, colour] : {std::pair{500, kRed}, {1500, kGreen}, {2500, kBlue}}) {
        PlayUntil(start + ms);
        ExpectWindowColour(colour, ms);
        EXPECT_TRUE(state->run.Busy);
        EXPECT_FALSE(ScriptWentOn()) << "the line after the movie waits at " << ms << " ms";
    }
    // 2990 ms is still inside the third second. By 3100 ms the movie has ended and the line after
    // it has run.
    PlayUntil(start + 2990);
    EXPECT_TRUE(Shown()) << "the last picture still shows";
    PlayUntil(start + 3100);
    EXPECT_FALSE(Shown()) << "the movie ends with its last picture";
    EXPECT_TRUE(ScriptWentOn());
    EXPECT_FALSE(state->run.Busy);
    EXPECT_FALSE(test::PixelNear(Window(), 0, 0, kBlue)) << "the stage is back";
}

TEST_F(MovieTest, AClickDuringTheGraceTicksDoesNothingAndOneAfterThemEndsTheMovie) {
    // Click times in the input are absolute on the engine clock. The click at 600 ms falls within
    // the grace ticks and is ignored; the one at 1500 ms ends the movie.
    Play("@movie movies\\rgb.mpg", "600 click 400 300\n1500 click 400 300\n");
    PlayUntil(1400);
    EXPECT_TRUE(Shown()) << "the click at 600 ms came within the grace ticks";
    EXPECT_FALSE(ScriptWentOn());
    PlayUntil(1600);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(ScriptWentOn());
    EXPECT_FALSE(state->run.Busy);
    EXPECT_FALSE(state->run.MenuLock);
}

TEST_F(MovieTest, AMissingFileOrARefusedPathLetsTheScriptGoOnAtOnce) {
    // Every path here must be refused or not found. That includes the ones that name the real clip
    // through an absolute path, a drive, or a climb out of the game folder and back in.
    const std::string cases[] = {
        "@movie movies\\none.mpg",
        "@movie movies",                          // a folder
        "@movie " + game.File("Movies/Rgb.MPG"),  // absolute, though it is there
        "@movie C:\\movies\\rgb.mpg",             // a drive
        "@movie ..\\" + fs::path(game.path()).filename().string() + "\\movies\\rgb.mpg",
    };
    // Play starts the game again for each case, so one case's state does not carry into the next.
    for (const std::string& line : cases) {
        Play(line);
        EXPECT_FALSE(Shown()) << line;
        EXPECT_TRUE(ScriptWentOn()) << line;
        EXPECT_FALSE(state->run.Busy) << line;
    }
}

// A file the player cannot decode, or a platform without a movie player.
TEST_F(MovieTest, AMovieThatCannotBePlayedEndsAfterTheGraceTicks) {
    struct Case {
        std::string name;
        std::string bytes;  // written as its file; empty: one of the clips
        bool withPlayer;
    };
    const Case cases[] = {
        {"nonsense", "no movie here, only words\n", true},
        {"huge", "P5\n4097 8\n255\n" + std::string(4097 * 8, char(9)), true},
        {"rgb", "", false},
    };
    for (const Case& c : cases) {
        Prepare("@movie movies\\" + c.name + ".mpg");
        if (!c.bytes.empty()) test::WriteText(game.File("Movies/" + c.name + ".mpg"), c.bytes);
        // The null player is swapped in after Prepare, so the clip is on disk and only the missing
        // player can stop playback.
        if (!c.withPlayer) state->platform.movies = NullMoviePlayer::Instance();
        PlayUntil(100);
        ASSERT_TRUE(Shown()) << c.name << ": the panel shows while the player tries";
        const std::uint64_t start = state->movie.startMs;
        PlayUntil(start + 1000);
        EXPECT_TRUE(Shown()) << c.name;
        EXPECT_FALSE(ScriptWentOn()) << c.name;
        // Grace ticks are counted at 55 ms each. Two ticks past the grace period, the movie must
        // be gone and the script must have moved on.
        PlayUntil(start + (kMovieGraceTicks + 2) * 55);
        EXPECT_FALSE(Shown()) << c.name;
        EXPECT_TRUE(ScriptWentOn()) << c.name;
        EXPECT_FALSE(state->run.Busy) << c.name;
    }
}

TEST_F(MovieTest, TheSoundPlaysInItsOwnSlotBesideTheMusicUntilTheEnd) {
    Play("@movie movies\\chime.mpg");
    ASSERT_TRUE(Shown());
    const std::uint64_t start = state->movie.startMs;
    PlayUntil(start + 300);
    // The movie's sound plays in kSlotMovie while the music slot stays empty, so a movie does not
    // take over the music slot.
    EXPECT_TRUE(state->sound.mixer.IsPlaying(kSlotMovie));
    EXPECT_FALSE(state->sound.mixer.HasBuffer(kSlotMusic));
    PlayUntil(start + 1600);
    EXPECT_FALSE(Shown());
    // By 1600 ms the chime clip has ended, and its slot must already hold no buffer.
    EXPECT_FALSE(state->sound.mixer.HasBuffer(kSlotMovie)) << "the player stopped at once";
}

TEST_F(MovieTest, AMovieStartedInFullScreenReturnsToFullScreen) {
    // Unlike Prepare, this writes the clip under a lower-case folder and name, and a click at 1500
    // ms ends the movie early.
    StartGame({{"main", "@movie movies\\rgb.mpg\n!V001=1\n終わり。\n\\\n"}}, "1500 click 400 300\n");
    fs::create_directories(game.File("movies"));
    fs::copy_file(*rgb_, game.File("movies/rgb.mpg"));
    // Exclusive mode is set before entering full screen, so the check after the movie shows that
    // full screen came back once it ended.
    state->screen.SMode = kScreenExclusive;
    EnterFullScreen(*state);
    ASSERT_TRUE(IsFullScreen(*state));
    PlayUntil(1600);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(IsFullScreen(*state));
}

TEST(MoviePath, EachPartMatchesWhatIsOnDiskWithoutRegardToCase) {
    test::TempDir dir;
    fs::create_directories(dir.File("Movies/Sub"));
    test::WriteText(dir.File("Movies/Sub/Clip.MPG"), "x");
    PosixFileSystem files;
    struct Case {
        const char* path;
        std::string expected;
    } const cases[] = {
        {"movies\\sub\\clip.mpg", dir.File("Movies/Sub/Clip.MPG")},
        {"MOVIES/SUB/CLIP.MPG", dir.File("Movies/Sub/Clip.MPG")},
        {"./Movies//Sub/Clip.MPG", dir.File("Movies/Sub/Clip.MPG")},
        {"movies/sub", ""},
        {"movies/sub/clip.mpg/more", ""},
        {"movies/sub/../sub/clip.mpg", ""},
        {"/movies/sub/clip.mpg", ""},
        {"", ""},
    };
    // Each part of the path is matched against the disk without regard to case, and "." and empty
    // parts are skipped. A folder, a path through a file, "..", a leading slash and an empty path
    // all give "".
    for (const Case& c : cases) EXPECT_EQ(ResolveMoviePath(files, dir.path(), c.path), c.expected) << c.path;
    // The temp path without its leading slash, given with no game folder, must not resolve against
    // the root.
    EXPECT_EQ(ResolveMoviePath(files, "", dir.path().substr(1) + "/Movies/Sub/Clip.MPG"), "")
        << "without a game folder nothing is found from the root";
}

}  // namespace
}  // namespace vellum
