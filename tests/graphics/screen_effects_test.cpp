/*
 * Tests the screen effects on an EffectFixture whose watcher records each window picture with its
 * time. The effects covered are the shake command and Shake, scripted EFFECT steps, the special
 * effects and the skip rule. Each test runs a command to its end, measures frame times from the
 * start with Since, and compares pictures against NamedPixel patterns that are shifted, filled,
 * tinted or inverted. Each test also checks that no effect state is left. ExpectShake is shared by
 * the shake tests. EffectStepsTest builds an EFFECT script from each case's lines.
 */
#include "graphics/screen_effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "graphics/effect_fixture.h"
#include "graphics/stage_layers.h"
#include "graphics/window_shift.h"

namespace vellum {
namespace {

using test::NamedPixel;
using test::Shifted;
using Pixel = std::array<int, 3>;
using Offsets = std::vector<std::pair<int, int>>;

class ScreenEffectsTest : public test::EffectFixture {
  protected:
    explicit ScreenEffectsTest(const std::string& input = "") : test::EffectFixture(input) {}
    // Each frame shows BackBuffer moved by its offset, one every `period`
    // milliseconds; the last shows it in its place.
    void ExpectShake(const Offsets& offsets, int period, std::size_t waits) {
        // The watcher holds one frame per offset plus a closing frame that shows the picture back
        // in place. With no offsets, only the closing frame exists.
        ASSERT_EQ(watcher.frames.size(), offsets.size() + 1);
        for (std::size_t k = 0; k < offsets.size(); ++k) {
            const auto [dx, dy] = offsets[k];
            // Step k is due k periods after the start. For example, with "1,6,30" step 2 comes at
            // 60 ms.
            EXPECT_EQ(Since(watcher.frames[k]), std::uint64_t(period) * k) << "step " << k;
            ExpectFrame(watcher.frames[k].picture, Shifted(NamedPixel, dx, dy), "step " + std::to_string(k));
        }
        // The closing frame comes after `waits` periods. For kinds that only wait, there are no
        // offsets, yet waits can still be 3.
        EXPECT_EQ(Since(watcher.frames.back()), std::uint64_t(period) * waits);
        ExpectFrame(watcher.last, NamedPixel, "the end");
        // After the shake, the window's own picture must equal BackBuffer byte for byte.
        EXPECT_TRUE(std::equal(state->stage.windowPicture.data(),
                               state->stage.windowPicture.data() + state->stage.windowPicture.ByteSize(),
                               state->surfaces.BackBuffer.data()));
        for (bool held : watcher.held) EXPECT_TRUE(held);
        ExpectNoEffectLeft();
    }
};

struct ShakeCase {
    const char* args;
    Offsets offsets;
    int period;
    std::size_t waits;  // periods until the end
};

class ShakeTest : public ScreenEffectsTest, public ::testing::WithParamInterface<ShakeCase> {};

TEST_P(ShakeTest, SwingsWithAShrinkingOffsetAndLeavesThePictureAsItWas) {
    CommandShake(*state, GetParam().args);
    ExpectShake(GetParam().offsets, GetParam().period, GetParam().waits);
}

// For the default case the amplitude falls by 2 from 20 and the sign alternates, starting upward:
// -20, 18, -16 and so on down to 2. Kind 1 swings along x instead: 6, -4, 2 for "1,6,30".
INSTANTIATE_TEST_SUITE_P(
    Kinds, ShakeTest,
    ::testing::Values(
        // Defaults: 20 pixels, 50 ms; ten steps when every step is on time.
        ShakeCase{"0",
                  {{0, -20}, {0, 18}, {0, -16}, {0, 14}, {0, -12}, {0, 10}, {0, -8}, {0, 6}, {0, -4}, {0, 2}},
                  50,
                  10},
        ShakeCase{"1,6,30", {{6, 0}, {-4, 0}, {2, 0}}, 30, 3},
        ShakeCase{"0,7,10", {{0, 7}, {0, -5}, {0, 3}, {0, -1}}, 10, 4},
        // Other kinds only wait.
        ShakeCase{"9,6,30", {}, 30, 3}, ShakeCase{"0,0", {}, 50, 0}, ShakeCase{"0,-5", {}, 50, 0},
        // A period of 0 steps every millisecond instead of never ending.
        ShakeCase{"0,4,0", {{0, -4}, {0, 2}}, 1, 2}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(ScreenEffectsTest, RandomShakeMovesInOneOfEightDirections) {
    // A copy of the generator replays the numbers Shake will draw, without moving the state's own
    // generator.
    RandomGenerator random = state->random;
    static constexpr int kDirections[8][2] = {{0, -1}, {1, -1}, {1, 0},  {1, 1},
                                              {0, 1},  {-1, 1}, {-1, 0}, {-1, -1}};
    Offsets expected;
    // Amplitude 12 falls by 2 each step (12, 10, 8, 6, 4, 2), giving six steps. The low three bits
    // of each number pick one of the eight unit directions.
    for (int a = 12; a > 0; a -= 2) {
        const int* d = kDirections[random.next() & 7];
        expected.push_back({d[0] * a, d[1] * a});
    }
    // Kind 2 with amplitude 12 and a 40 ms period, called directly rather than through the
    // argument parser.
    Shake(*state, 2, 12, 40);
    ExpectShake(expected, 40, expected.size());
}

TEST_F(ScreenEffectsTest, AnEndlessAmplitudeIsHeldToTheStageHeight) {
    CommandShake(*state, "0,2000000000,1");
    ASSERT_EQ(watcher.frames.size(), 301u) << "600 pixels, 2 a step";
    // The amplitude is held to 600 and falls by 2 a step, giving 300 steps and a closing frame.
    // The first step moves the picture a full 600 pixels up, so the whole frame is black.
    ExpectFrame(
        watcher.frames.front().picture,
        [](int, int) {
            return Pixel{0, 0, 0};
        },
        "600 pixels up");
    // 300 steps of 1 ms put the closing frame at 300.
    EXPECT_EQ(Since(watcher.frames.back()), 300u);
    ExpectNoEffectLeft();
}

TEST_F(ScreenEffectsTest, ShiftedPicturesClipAtEveryEdge) {
    struct Case {
        int dx, dy;
    };
    // The shifts cover one inside the picture, one leaving a single column and row (-799, 599),
    // exactly the width (800), far past it, and none. The output always keeps the stage width.
    for (const Case c : {Case{37, -11}, Case{-799, 599}, Case{800, 0}, Case{-5000, 3}, Case{0, 0}}) {
        Surface out;
        ShiftPicture(state->surfaces.BackBuffer, c.dx, c.dy, out);
        ASSERT_EQ(out.width(), kStageWidth);
        ExpectFrame(out, Shifted(NamedPixel, c.dx, c.dy), std::to_string(c.dx) + "," + std::to_string(c.dy));
    }
}

class ShakeClickTest : public ScreenEffectsTest {
  protected:
    // The fixture's input brings a click at 60 ms, while the default shake is still running.
    ShakeClickTest() : ScreenEffectsTest("60 click 400 300\n") {}
};
class ShakeCloseTest : public ScreenEffectsTest {
  protected:
    ShakeCloseTest() : ScreenEffectsTest("60 close\n") {}
};

TEST_F(ShakeClickTest, AClickDoesNotCutTheShakeShort) {
    CommandShake(*state, "0");
    // All ten steps and the closing frame still appear.
    EXPECT_EQ(watcher.frames.size(), 11u);
    EXPECT_EQ(state->run.EffectInterrupt, kInterruptClick) << "the command that ran it takes the click";
}

TEST_F(ShakeCloseTest, ACloseRequestEndsTheShakeAtOnce) {
    CommandShake(*state, "0");
    // The request arrives with the pump of the step at 100 ms; the shake ends before the next.
    ASSERT_EQ(watcher.frames.size(), 4u);
    // Frames come at 0, 50 and 100 ms, then the closing frame at 150 in place of the step due
    // then, instead of ending at 500.
    EXPECT_EQ(Since(watcher.frames.back()), 150u);
    ExpectFrame(watcher.last, NamedPixel, "the end");
    EXPECT_EQ(state->run.EffectInterrupt, kInterruptClose);
    ExpectNoEffectLeft();
}

// --- effect ----------------------------------------------------------------

Pixel White(int, int) {
    return {255, 255, 255};
}
// Each channel inverted, as an N step shows it.
Pixel Negative(int x, int y) {
    const Pixel p = NamedPixel(x, y);
    return {255 - p[0], 255 - p[1], 255 - p[2]};
}
// Half-way toward white: (128 * 255 + 128 * b) / 256.
Pixel HalfWhite(int x, int y) {
    const Pixel p = NamedPixel(x, y);
    // Example: a channel of 0 gives 32640 >> 8 = 127, and 255 gives 65280 >> 8 = 255.
    return {(128 * 255 + 128 * p[0]) >> 8, (128 * 255 + 128 * p[1]) >> 8, (128 * 255 + 128 * p[2]) >> 8};
}

// When a frame should appear, the pattern it should show, and the window shift it is seen through.
struct ExpectedFrame {
    std::uint64_t ms;
    Pixel (*look)(int, int);
    int dx = 0, dy = 0;
};

struct EffectCase {
    const char* what;
    std::vector<std::string> lines;
    std::vector<ExpectedFrame> frames;  // the last one ends the effect
};

class EffectStepsTest : public ScreenEffectsTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(EffectStepsTest, ShowEachStepForItsDuration) {
    const EffectCase& c = GetParam();
    // The :OTHER section with its 500 ms fill comes first, so running PLAY must skip to the lines
    // under :Play. The label written :Play is found by the name PLAY.
    std::vector<std::string> lines = {"; test effects", ":OTHER", "FGGG,500", ":Play"};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    lines.push_back(":END");
    AddScript("EFFECT", lines);
    CommandEffect(*state, "PLAY");
    // Exactly one frame per expected step, with nothing extra after the one that ends the effect.
    ASSERT_EQ(watcher.frames.size(), c.frames.size());
    for (std::size_t k = 0; k < c.frames.size(); ++k) {
        const ExpectedFrame& e = c.frames[k];
        EXPECT_EQ(Since(watcher.frames[k]), e.ms) << "frame " << k;
        ExpectFrame(watcher.frames[k].picture, Shifted(e.look, e.dx, e.dy), "frame " + std::to_string(k));
    }
    for (bool held : watcher.held) EXPECT_TRUE(held);
    ExpectNoEffectLeft();
}

// "FGGG,30,F,20" shows a white fill for 30 ms, then the picture for 20, ending at 50. "N,30,20,10"
// alternates negative and normal at 0, 30 and 50, ending at 60. In "S,25,10,0,-10,5" the 25 ms
// period is followed by the x,y shifts (10,0) and (-10,5).
INSTANTIATE_TEST_SUITE_P(
    Lines, EffectStepsTest,
    ::testing::Values(EffectCase{"fill, then the picture",
                                 {"FGGG,30,F,20"},
                                 {{0, White}, {30, NamedPixel}, {50, NamedPixel}}},
                      EffectCase{"a tint of weight 128", {"FGGG8,40"}, {{0, HalfWhite}, {40, NamedPixel}}},
                      EffectCase{"negative and normal in turn",
                                 {"N,30,20,10"},
                                 {{0, Negative}, {30, NamedPixel}, {50, Negative}, {60, NamedPixel}}},
                      EffectCase{"window moves from where it began",
                                 {"S,25,10,0,-10,5"},
                                 {{0, NamedPixel, 10, 0}, {25, NamedPixel, -10, 5}, {50, NamedPixel}}},
                      EffectCase{"a fill while the window stands moved",
                                 {"S,10,5,5", "FGGG,10"},
                                 {{0, NamedPixel, 5, 5}, {10, White, 5, 5}, {20, NamedPixel}}},
                      EffectCase{"a tint discards the negative, which is built again",
                                 {"N,10", "FGGG8,10", "N,10"},
                                 {{0, Negative}, {10, HalfWhite}, {20, Negative}, {30, NamedPixel}}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(ScreenEffectsTest, AnUndefinedEffectDoesNothing) {
    // PLAY runs first with no EFFECT script at all, then with a script that has no PLAY label.
    // Neither run shows a frame or lets the clock move.
    CommandEffect(*state, "PLAY");
    AddScript("EFFECT", {":OTHER", "FGGG,10"});
    CommandEffect(*state, "PLAY");
    EXPECT_TRUE(watcher.frames.empty());
    EXPECT_EQ(platform.clock.NowMs(), watcher.origin);
    ExpectNoEffectLeft();
}

// --- special ---------------------------------------------------------------

TEST_F(ScreenEffectsTest, WhiteFlashBlinksSevenTimesAndGivesTheWindowBack) {
    // The window's own picture comes back, even where it differs from BackBuffer.
    state->surfaces.BackBuffer.fill(1, 2, 3);
    SpecialEffect(*state, '0');
    // Frames come every 20 ms, 15 in all. Even frames up to 12 are white, seven of them, between
    // the window's own picture. Frame 14 at 280 ms gives the window back.
    ASSERT_EQ(watcher.frames.size(), 15u);
    for (std::size_t k = 0; k < 15; ++k) {
        EXPECT_EQ(Since(watcher.frames[k]), 20 * k) << k;
        const bool white = k % 2 == 0 && k < 14;
        ExpectFrame(watcher.frames[k].picture, white ? White : NamedPixel, "frame " + std::to_string(k));
    }
    ExpectNoEffectLeft();
}

TEST_F(ScreenEffectsTest, WindowShakeJumpsTwentyPixelsTenTimes) {
    SpecialEffect(*state, '1');
    Offsets expected;
    // The amplitude n steps 20, 18 and so on down to 2, but every jump is a full 20 pixels, down
    // when bit 1 of n is set. So n = 20 gives -20, and 18 gives 20.
    for (int n = 20; n >= 2; n -= 2) expected.push_back({0, (n & 2) != 0 ? 20 : -20});
    ExpectShake(expected, 50, expected.size());
}

TEST_F(ScreenEffectsTest, SepiaFlashTurnsTheStageAndDissolvesFromTheScreen) {
    state->surfaces.Stage = test::NamedPicture(kStageWidth, kStageHeight);
    state->stage.windowPicture.fill(40, 40, 40);
    SpecialEffect(*state, '3');
    Surface sepia = test::NamedPicture(kStageWidth, kStageHeight);
    // GreyTone with true builds the expected sepia picture from the same named picture.
    GreyTone(sepia, true);
    auto sepiaAt = [&](int x, int y) { return test::BgrAt(sepia, x, y); };
    // Stage and BackBuffer are both turned to sepia, not only the window.
    for (const Surface* turned : {&state->surfaces.Stage, &state->surfaces.BackBuffer})
        EXPECT_TRUE(std::equal(sepia.data(), sepia.data() + sepia.ByteSize(), turned->data()));
    // w = 48, 56, ... 248 every 20 ms, then the sepia picture.
    ASSERT_EQ(watcher.frames.size(), 27u);
    ExpectFrame(
        watcher.frames.front().picture,
        [&](int x, int y) {
            const Pixel s = sepiaAt(x, y);
            Pixel out{};
            // Each channel mixes sepia at weight w with the old window grey 40 at weight 256 - w.
            // For w = 48 that is (48 * s + 208 * 40) >> 8.
            for (std::size_t c = 0; c < 3; ++c) out[c] = (48 * s[c] + 208 * 40) >> 8;
            return out;
        },
        "the first step");
    // Weights 48 to 248 by 8 make 26 blend frames, at 0 to 500 ms. A final frame then shows plain
    // sepia.
    EXPECT_EQ(Since(watcher.frames[25]), 500u);
    ExpectFrame(watcher.last, sepiaAt, "the end");
    ExpectNoEffectLeft();
}

TEST_F(ScreenEffectsTest, SkipWithEffectCutLeavesThemOut) {
    AddScript("EFFECT", {":PLAY", "FGGG,30"});
    // With SkipMode 1, none of the shake, EFFECT or special effects shows a frame.
    state->run.SkipMode = 1;
    CommandShake(*state, "0");
    CommandEffect(*state, "PLAY");
    for (char kind : {'0', '1', '3'}) SpecialEffect(*state, kind);
    EXPECT_TRUE(watcher.frames.empty());
    // With EFX_CUT off, skip mode runs the effects. The shake gives 11 frames, and the 30 ms fill
    // adds its fill frame and its end frame, making 13.
    state->settings.EFX_CUT = 0;
    CommandShake(*state, "0");
    EXPECT_EQ(watcher.frames.size(), 11u) << "with EFX_CUT off the shake runs during skip";
    CommandEffect(*state, "PLAY");
    EXPECT_EQ(watcher.frames.size(), 13u);
}

}  // namespace
}  // namespace vellum
