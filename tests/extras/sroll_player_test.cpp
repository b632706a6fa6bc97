#include "extras/sroll_player.h"

#include <gtest/gtest.h>

#include "extras/staff_roll_fixture.h"
#include "script/system_values.h"

namespace vellum {
namespace {

using test::BgrAt;
using test::kPictureOne;
using test::kPictureTwo;
using test::Pixel;

constexpr Pixel kBlack{0, 0, 0};

class SrollPlayerTest : public test::StaffRollFixture {
  protected:
    explicit SrollPlayerTest(const std::string& input = "") : test::StaffRollFixture(input) {}
};

struct DarkCase {
    std::vector<std::string> lines;
    Pixel shown;
};

class SrollDarkness : public SrollPlayerTest, public ::testing::WithParamInterface<DarkCase> {};

TEST_P(SrollDarkness, DimsEveryPicture) {
    PlaySroll(GetParam().lines);
    EXPECT_EQ(BgrAt(watcher.last, 5, 5), GetParam().shown);
    EXPECT_EQ(BgrAt(state->surfaces.BackBuffer, 795, 595), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Levels, SrollDarkness,
                         ::testing::Values(DarkCase{{"@GRA P1,0"}, kBlack},  // DARK starts at 0
                                           DarkCase{{"@DARK 255", "@GRA P1,0"}, kPictureOne},
                                           DarkCase{{"@DARK 128", "@GRA P1,0"}, {100, 50, 25}},
                                           DarkCase{{"@DARK 1000", "@GRA P1,0"}, kPictureOne},
                                           DarkCase{{"@DARK 255", "@DARK -40", "@GRA P1,0"}, kBlack}));

TEST_F(SrollPlayerTest, DarknessLastsFromOneRollToTheNext) {
    PlaySroll({"@DARK 255"});
    PlaySroll({"@GRA P2,0"});
    EXPECT_EQ(BgrAt(watcher.last, 5, 5), kPictureTwo);
}

// Speed 1: one opacity step per millisecond, drawn at the frame loop's and
// the timer's turns; the roll goes on when the page is whole.
TEST_F(SrollPlayerTest, PicturesCrossFadeAndS000FadesToBlack) {
    const std::uint64_t took = PlaySroll({"@DARK 255", "@GRA P1,0", "@GRA S000"});
    EXPECT_GE(took, 256u);
    EXPECT_LT(took, 300u);
    ASSERT_GE(watcher.frames.size(), 10u);
    EXPECT_EQ(BgrAt(watcher.frames[0].picture, 5, 5), kPictureOne);
    int previous = 256;
    for (std::size_t k = 1; k < watcher.frames.size(); ++k) {
        const int blue = BgrAt(watcher.frames[k].picture, 5, 5)[0];
        EXPECT_LE(blue, previous) << "frame " << k << " at " << Since(watcher.frames[k]);
        previous = blue;
    }
    EXPECT_LT(previous, 200);
    EXPECT_EQ(BgrAt(watcher.last, 5, 5), kBlack);
}

TEST_F(SrollPlayerTest, WaitsAddUpFromTheStartOfTheCommand) {
    const std::uint64_t took =
        PlaySroll({"@WAIT 10", "@DARK 255", "@GRA P1,0", "@WAIT 10", "@GRA P2,0", "@GRA P1,2", "@WAIT 10"});
    ASSERT_GE(watcher.frames.size(), 3u);
    EXPECT_EQ(Since(watcher.frames[0]), 1000u);
    EXPECT_EQ(BgrAt(watcher.frames[0].picture, 5, 5), kPictureOne);
    EXPECT_EQ(Since(watcher.frames[1]), 2000u);
    EXPECT_EQ(BgrAt(watcher.frames[1].picture, 5, 5), kPictureTwo);
    // The fade of 512 ms lies inside the third second.
    EXPECT_EQ(took, 3000u);
}

TEST_F(SrollPlayerTest, PresentsNothingWhileNothingChanges) {
    PlaySroll({"@DARK 255", "@GRA P1,0", "@WAIT 20"});
    EXPECT_EQ(watcher.frames.size(), 1u);
    EXPECT_GT(state->run.TimerTicks, 30u);  // the timer turned the renderer all along
}

struct TextPlace {
    const char* line;
    int firstX;  // where the first character's cell starts
};

class SrollTextPlaces : public SrollPlayerTest, public ::testing::WithParamInterface<TextPlace> {};

// Width 400 from x0 200, pitch 16: the character at byte k sits at
// k * 16 + 200 + the line's offset.
TEST_P(SrollTextPlaces, AlignsEachLineByItsMark) {
    state->vars.S(kSpeakerColourValue) = 0xFFFFFF;
    PlaySroll({"{", GetParam().line, "@MOJ 0"});
    const auto box = InkBox(watcher.last, kBlack, 0, 100, kStageWidth, 100 + 64);
    EXPECT_GE(box[2], GetParam().firstX);
    EXPECT_LT(box[2], GetParam().firstX + 16);
    EXPECT_EQ(InkBox(watcher.last, kBlack, 0, 0, kStageWidth, 100)[0], 1 << 20);
}

INSTANTIATE_TEST_SUITE_P(Lines, SrollTextPlaces,
                         ::testing::Values(TextPlace{"<AB", 216},  // offset 0
                                           TextPlace{"AB", 400},   // (400 - 2 * 16) / 2 = 184
                                           TextPlace{">AB", 584}   // 400 - (3 - 1) * 16 = 368
                                           ));

TEST_F(SrollPlayerTest, TheTextListIsUsedOnceAndTheLayoutCanMove) {
    state->vars.S(kSpeakerColourValue) = 0xFFFFFF;
    PlaySroll({"<A", "@WIN 0,300,400,0", "@SIZE 30,16,40", "@MOJ 0", "@MOJ 0"});
    EXPECT_EQ(InkBox(watcher.last, kBlack, 0, 0, kStageWidth, kStageHeight)[1], -1);
    ASSERT_GE(watcher.frames.size(), 2u);
    const auto box = InkBox(watcher.frames[0].picture, kBlack, 0, 0, kStageWidth, kStageHeight);
    EXPECT_GE(box[0], 300);
    EXPECT_GE(box[2], 16);
    EXPECT_LT(box[2], 32);
}

class SrollClickTest : public SrollPlayerTest {
  protected:
    SrollClickTest() : SrollPlayerTest("300 click 10 10\n") {}
};

TEST_F(SrollClickTest, AClickStopsIt) {
    const std::uint64_t took = PlaySroll({"@WAIT 50", "@DARK 255", "@GRA P1,0"});
    EXPECT_GE(took, 300u);
    EXPECT_LT(took, 310u);
    EXPECT_TRUE(watcher.frames.empty());
    EXPECT_FALSE(state->staffRoll.sroll.playing);
}

class SrollClickMidFadeTest : public SrollPlayerTest {
  protected:
    SrollClickMidFadeTest() : SrollPlayerTest("100 click 10 10\n") {}
};

// The fade's mixes go straight to the window: a stop halfway leaves the last
// mix shown on the window, in the window picture and in BackBuffer alike.
TEST_F(SrollClickMidFadeTest, AStopHalfwayKeepsTheLastMixEverywhere) {
    PlaySroll({"@DARK 255", "@GRA P1,0", "@GRA P2,2"});
    const Pixel shown = BgrAt(watcher.last, 5, 5);
    EXPECT_NE(shown, kPictureOne);
    EXPECT_NE(shown, kPictureTwo);
    EXPECT_EQ(BgrAt(state->stage.windowPicture, 5, 5), shown);
    EXPECT_EQ(BgrAt(state->surfaces.BackBuffer, 795, 595), shown);
}

// Whatever steps the renderer's turns land on, the fade's last mix ends up
// shown, in the window picture and in BackBuffer alike.
class SrollFadeEnd : public SrollPlayerTest, public ::testing::WithParamInterface<int> {};

TEST_P(SrollFadeEnd, LeavesTheLastMixShownInTheWindowPictureAndInBackBuffer) {
    PlaySroll({"@DARK 255", "@GRA P1,0", "@GRA P2," + std::to_string(GetParam())});
    const Pixel shown = BgrAt(watcher.last, 5, 5);
    EXPECT_EQ(shown, kPictureTwo);  // the new page on page 0: its last mix gives page 1 no weight
    EXPECT_EQ(BgrAt(state->stage.windowPicture, 400, 300), shown);
    EXPECT_EQ(BgrAt(state->surfaces.BackBuffer, 795, 595), shown);
}

INSTANTIATE_TEST_SUITE_P(Speeds, SrollFadeEnd, ::testing::Values(1, 2, 20));

TEST_F(SrollPlayerTest, EndStopsIt) {
    PlaySroll({"@DARK 255", "@END", "@GRA P1,0"});
    EXPECT_TRUE(watcher.frames.empty());
}

}  // namespace
}  // namespace vellum
