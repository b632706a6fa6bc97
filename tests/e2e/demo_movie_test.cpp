// The demo's film: the shop on the click map plays it over the whole window.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/main_window.h"
#include "demo_game_support.h"
#include "graphics/movie_playback.h"
#include "support/movie_clips.h"

namespace vellum {
namespace {

// The title's second plate leads to the click map (3 s); the shop there
// (7 s) starts the film: three seconds from the title's night blue through
// violet to gold, a moon crossing it. A click after its grace ticks (9 s)
// ends it, the map comes back and the shop's line is typed.
TEST_F(DemoGame, TheShopPlaysItsFilmOverTheWholeWindowUntilAClick) {
    test::TempDir saves;
    const std::string shot = saves.File("film.png");
    test::TestPlatform platform("3000 click 400 360\n7000 click 430 140\n8500 screenshot " + shot +
                                "\n9500 click 400 300\n");
    auto state = StartDemo(platform, saves, game());
    RunMessageLoop(*state, 6900);
    const std::vector<std::uint8_t> map = Frame(platform.display.LastFrame());
    RunMessageLoop(*state, 8600);
    ASSERT_TRUE(MovieShown(state->movie));
    ASSERT_TRUE(std::filesystem::exists(shot));
    // The time in the film of the picture the window shows.
    const std::int64_t intoFilm = state->movie.lastMs;
    EXPECT_GT(intoFilm, 1000);
    EXPECT_LT(intoFilm, 2000);
    // In its second second the film blends violet (6a4a7a) into gold (f0d890);
    // the corner is clear of the moon.
    const double t = double(intoFilm) / 1000.0 - 1.0;
    const test::Rgb expected{int(0x6a + (0xf0 - 0x6a) * t), int(0x4a + (0xd8 - 0x4a) * t),
                             int(0x7a + (0x90 - 0x7a) * t)};
    const PixelView film = platform.display.LastFrame();
    EXPECT_TRUE(test::PixelNear(film, 20, 20, expected, 48)) << test::DescribePixel(film, 20, 20);
    // The moon (radius 80 of 640 x 480) crosses from off the left edge to
    // off the right one over the three seconds; the stage is 5/4 larger.
    const double moonX = (-80.0 + double(intoFilm) / 3000.0 * (640.0 + 160.0)) * 1.25;
    EXPECT_TRUE(test::PixelNear(film, int(moonX), 300, {0xff, 0xf4, 0xc0}, 48))
        << "the moon at x " << moonX << ": " << test::DescribePixel(film, int(moonX), 300);
    EXPECT_TRUE(state->run.Busy);
    EXPECT_FALSE(PageHolds(platform, *state, "店の看板に明かりがついている。")) << "the script waits";
    RunMessageLoop(*state, 11000);
    EXPECT_FALSE(MovieShown(state->movie));
    EXPECT_FALSE(state->run.Busy);
    EXPECT_TRUE(PageHolds(platform, *state, "店の看板に明かりがついている。"));
    const std::vector<std::uint8_t> after = Frame(platform.display.LastFrame());
    int same = 0;
    for (std::size_t i = 0; i < map.size(); i += 3) same += after[i] == map[i];
    EXPECT_GT(same, int(map.size() / 3 / 2)) << "the map is back under the text";
}

}  // namespace
}  // namespace vellum
