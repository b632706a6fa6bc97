// The demo's staff roll after the ending: credit blocks faded in and out
// over the night and the morning sky, then a page of thanks that a click ends.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/main_window.h"
#include "e2e/demo_game_support.h"
#include "extras/roll_player.h"
#include "extras/sroll_player.h"
#include "graphics/blend.h"
#include "graphics/picture_loader.h"
#include "graphics/recording_display.h"

namespace vellum {
namespace {

// Pixels of `frame` inside the rectangle that are white text.
int WhitePixels(const Surface& frame, int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const std::uint8_t* p = frame.row(y) + x * 3;
            count += p[0] > 240 && p[1] > 240 && p[2] > 240;
        }
    return count;
}

bool SameRow(const Surface& a, const Surface& b, int y) {
    return std::equal(a.row(y), a.row(y) + kStageWidth * 3, b.row(y));
}

class DemoStaffRoll : public DemoGame {
  protected:
    // Starts the demo with `input`, recording what the window shows; the
    // roll is played straight after start-up, at about 0 ms.
    void Start(const std::string& input) {
        platform = std::make_unique<test::TestPlatform>(input);
        recorder = std::make_unique<test::RecordingDisplay>(platform->clock);
        state = platform->MakeState();
        state->platform.display = *recorder;
        state->launch.gameDirectory = game();
        state->launch.saveDirectory = saves.path();
        FormCreate(*state);
    }

    test::TempDir saves;
    std::unique_ptr<test::TestPlatform> platform;
    std::unique_ptr<test::RecordingDisplay> recorder;
    std::unique_ptr<EngineState> state;
};

TEST_F(DemoStaffRoll, CreditBlocksFadeOverThePicturesAndThePageOfThanksEndsOnAClick) {
    const std::string night = saves.File("roll_night.png"), sky = saves.File("roll_sky.png");
    const std::string thanks = saves.File("roll_thanks.png");
    Start("8000 screenshot " + night + "\n12000 screenshot " + sky + "\n20000 screenshot " + thanks +
          "\n21000 click 400 300\n");
    recorder->reset(0, {{6000, 8000}, {10500, 12000}, {17500, 20000}});
    ASSERT_TRUE(RollPlay(state->staffRollContext, "STAFFROLL"));
    const std::uint64_t rollEnd = platform->clock.NowMs();
    EXPECT_EQ(state->run.RunMode, kRunScript);
    Surface nightPicture, skyPicture;
    ASSERT_TRUE(LoadPicture(*state, "ANIGHT", nightPicture));
    ASSERT_TRUE(LoadPicture(*state, "ASKY", skyPicture));

    // The second block stands over the night sky inside the centre rectangle.
    const Surface* atNight = recorder->at(8000);
    ASSERT_NE(atNight, nullptr);
    EXPECT_GT(WhitePixels(*atNight, 200, 200, 600, 600), 200);
    EXPECT_TRUE(SameRow(*atNight, nightPicture, 100));
    // The third over the morning sky in the lower rectangle.
    const Surface* atSky = recorder->at(12000);
    ASSERT_NE(atSky, nullptr);
    EXPECT_GT(WhitePixels(*atSky, 100, 380, 700, 580), 200);
    EXPECT_TRUE(SameRow(*atSky, skyPicture, 300));
    // Every block faded out again: the sky alone.
    for (int y = 0; y < kStageHeight; y += 50)
        EXPECT_TRUE(SameRow(state->surfaces.BackBuffer, skyPicture, y)) << y;
    EXPECT_GT(rollEnd, 17000u);
    EXPECT_LT(rollEnd, 19000u);

    ASSERT_TRUE(SrollPlay(state->staffRollContext, "CREDITS"));
    EXPECT_GE(platform->clock.NowMs(), 21000u);
    EXPECT_LT(platform->clock.NowMs(), 21100u) << "the click ends the page of thanks";
    const Surface* atThanks = recorder->at(20000);
    ASSERT_NE(atThanks, nullptr);
    // The thanks in large glyphs over the night sky darkened by DARK 150.
    Surface dimmed;
    DimSurface(nightPicture, 150, dimmed);
    int inked = 0;
    for (int y = 100; y < 200; ++y)
        for (int x = 0; x < kStageWidth; ++x)
            inked += !std::equal(dimmed.row(y) + x * 3, dimmed.row(y) + x * 3 + 3, atThanks->row(y) + x * 3);
    EXPECT_GT(inked, 300);
    EXPECT_TRUE(SameRow(*atThanks, dimmed, 400));
    EXPECT_EQ(state->run.RunMode, kRunScript);
    EXPECT_FALSE(state->run.MenuLock);
    for (const std::string& shot : {night, sky, thanks}) EXPECT_TRUE(std::filesystem::exists(shot)) << shot;
}

}  // namespace
}  // namespace vellum
