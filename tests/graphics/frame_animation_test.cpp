#include "graphics/frame_animation.h"

#include <gtest/gtest.h>

#include "graphics/animation_fixture.h"
#include "platform/headless/headless_audio_device.h"
#include "sound/sound_playback.h"
#include "sound/wady.h"

namespace vellum {
namespace {

constexpr int kX = 100, kY = 50;  // where the test animations play
constexpr int kProbeX = kX + 10, kProbeY = kY + 10;

class FrameAnimationTest : public test::AnimationFixture {
  protected:
    explicit FrameAnimationTest(const std::string& input = "") : test::AnimationFixture(input) {
        display.probeX = kProbeX;
        display.probeY = kProbeY;
    }
    // Plays NAME and returns each presentation as (ms after the start, frame).
    std::vector<std::pair<std::uint64_t, int>> Play(const std::string& name, bool skippable = false) {
        InstallAnimations();
        const std::uint64_t start = platform.clock.NowMs();
        display.reset(start, {});
        EXPECT_TRUE(PlayFrameAnimation(*state, {name, kX, kY, skippable, false}));
        return ShownFrames(start, kProbeX, kProbeY);
    }
};

using Shown = std::vector<std::pair<std::uint64_t, int>>;

TEST_F(FrameAnimationTest, EachFrameShowsAtItsTimeAndTheLastStaysInTheBackBuffer) {
    AddAnimation("WALK", GreyAnimation(100, 80, 60, {0, 0, 0, 0}));
    // The last frame is drawn once more at the end, into BackBuffer too.
    EXPECT_EQ(Play("WALK"), (Shown{{0, 0}, {100, 1}, {200, 2}, {300, 3}, {400, 3}}));
    EXPECT_EQ(test::FrameShownAt(state->surfaces.BackBuffer, kProbeX, kProbeY), 3);
    EXPECT_EQ(test::BgrAt(state->surfaces.BackBuffer, kX - 1, kY)[0], 0) << "only the frame's area";
    EXPECT_FALSE(state->run.Busy);
    EXPECT_FALSE(state->run.EffectPumping);
}

// Late frames are skipped so that the animation keeps its length; a
// catch-up frame after them redraws the skipped key frames back to the last
// partial frame, and a partial frame right after a skip is not drawn.
TEST_F(FrameAnimationTest, FallingBehindSkipsFramesAndCatchUpRedrawsKeyFrames) {
    struct Case {
        const char* what;
        std::vector<int> types;
        Shown shown;
    };
    const Case cases[] = {
        {"three periods late: frames 2, 3, 4 skipped; the catch-up frame draws key frame 4 and stops at 3",
         {0, 0, 0, 1, 0, 2, 0},
         {{0, 0}, {100, 1}, {500, 4}, {600, 6}, {700, 6}}},
        {"a partial frame after the skip is left out",
         {0, 0, 0, 0, 0, 1, 0},
         {{0, 0}, {100, 1}, {600, 6}, {700, 6}}},
        {"the walk goes back over all three skipped frames",
         {0, 0, 0, 0, 0, 2, 0},
         {{0, 0}, {100, 1}, {500, 4}, {500, 3}, {500, 2}, {600, 6}, {700, 6}}},
    };
    for (const Case& c : cases) {
        animations.clear();
        AddAnimation("LATE", GreyAnimation(100, 80, 60, c.types));
        display.slowFrame = 1;
        display.lagMs = 350;
        EXPECT_EQ(Play("LATE"), c.shown) << c.what;
    }
}

TEST_F(FrameAnimationTest, APeriodOfZeroPlaysAFramePerMillisecond) {
    AddAnimation("FAST", GreyAnimation(0, 80, 60, {0, 0, 0}));
    EXPECT_EQ(Play("FAST"), (Shown{{0, 0}, {1, 1}, {2, 2}, {3, 2}}));
}

TEST_F(FrameAnimationTest, UnknownOrDamagedAnimationsDoNothing) {
    AddAnimation("EMPTY", AnimationSource{});
    InstallAnimations();
    EXPECT_FALSE(PlayFrameAnimation(*state, {"NOSUCH", 0, 0, true, false}));
    EXPECT_FALSE(PlayFrameAnimation(*state, {"EMPTY", 0, 0, true, false}));
    EXPECT_TRUE(display.frames.empty());
    EXPECT_FALSE(state->run.Busy);
}

// A silent stereo WADY of exactly `size` bytes, as long as an animation's
// sound may be: one delta byte per sample after the header.
std::vector<std::uint8_t> LongSilence(std::size_t size) {
    WadyHeader h;
    h.channels = 2;
    h.segmentFrames = 22050;
    h.dataSize = std::uint32_t(size - kWadyHeaderSize);
    h.frameCount = h.dataSize / 2;
    h.pcmSize = h.frameCount * 4;
    h.format = WaveFormat::Pcm16(2, 22050);
    ByteWriter out;
    WriteWadyHeader(out, h);
    std::vector<std::uint8_t> file = out.Take();
    file.resize(size, 0);
    return file;
}

// A sound of four million bytes or more is streamed through the music ring a
// second at a time; a smaller one is decoded whole into the animation's slot.
TEST_F(FrameAnimationTest, ALongSoundIsStreamedAndAShorterOneLoadedWhole) {
    HeadlessAudioDevice device{platform.clock};
    ASSERT_TRUE(StartSound(state->sound, device));
    // The engine lets the device go before the device itself goes.
    struct SoundShutDown {
        SoundState& sound;
        ~SoundShutDown() { ShutDownSound(sound); }
    } shutDown{state->sound};
    struct Case {
        std::size_t soundBytes;
        bool streamed;
    } const cases[] = {{3'999'999, false}, {4'000'000, true}};
    for (const Case& c : cases) {
        AnimationSource source = GreyAnimation(100, 80, 60, {0, 0});
        source.sound = LongSilence(c.soundBytes);
        animations.clear();
        AddAnimation("TALK", source);
        bool streamedSeen = false, wholeSeen = false;
        display.onPresent = [&] {
            const SoundState& sound = state->sound;
            streamedSeen |= sound.music.decoder.has_value() && sound.music.entry.size() == c.soundBytes &&
                            sound.mixer.HasBuffer(kSlotMusic);
            wholeSeen |= sound.mixer.HasBuffer(kSlotAnimationSound);
        };
        Play("TALK");
        EXPECT_EQ(streamedSeen, c.streamed) << c.soundBytes;
        EXPECT_EQ(wholeSeen, !c.streamed) << c.soundBytes;
        EXPECT_FALSE(state->sound.music.decoder.has_value()) << "the stream ends with the animation";
        EXPECT_FALSE(state->sound.mixer.HasBuffer(kSlotAnimationSound));
    }
    display.onPresent = nullptr;
}

class ClickedFrameAnimationTest : public FrameAnimationTest {
  protected:
    ClickedFrameAnimationTest() : FrameAnimationTest("250 click 400 300\n") {}
};

// The click comes at 250 ms and is seen after frame 3 (300 ms).
TEST_F(ClickedFrameAnimationTest, AClickDoesNotEndAnAnimationThatMayNotBeSkipped) {
    AddAnimation("LONG", GreyAnimation(100, 80, 60, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Play("LONG", false).back(), (std::pair<std::uint64_t, int>{1000, 9}));
    EXPECT_EQ(state->vars.S(36), 0);
}

TEST_F(ClickedFrameAnimationTest, AClickEndsASkippableAnimationWithS036AndItsLastFrameDrawn) {
    AddAnimation("LONG", GreyAnimation(100, 80, 60, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Play("LONG", true), (Shown{{0, 0}, {100, 1}, {200, 2}, {300, 3}, {400, 9}}));
    EXPECT_EQ(state->vars.S(36), 1);
    EXPECT_EQ(test::FrameShownAt(state->surfaces.BackBuffer, kProbeX, kProbeY), 9);
    EXPECT_FALSE(state->run.Busy);
}

TEST(EnlargedFrameTimingTest, ThirtyAndFifteenFramesASecondAreExact) {
    struct Case {
        std::uint32_t period;
        std::uint64_t frame, dueMs;
    };
    const Case cases[] = {{33, 3, 99}, {33, 30, 999}, {33, 300, 9999},
                          {15, 1, 66}, {15, 15, 999}, {40, 7, 280}};
    for (const Case& c : cases) EXPECT_EQ(EnlargedFrameDueMs(c.period, c.frame), c.dueMs) << c.period;
}

TEST_F(FrameAnimationTest, TheEnlargedFormShowsFramesTwiceAsLargeOverAWhiteBackBuffer) {
    AnimationSource source = GreyAnimation(33, 40, 30, {0, 1});
    source.frames[1].dx = 20;  // the partial frame covers the right half
    source.frames[1].data = GreyJpeg(20, 30, 1);
    AddAnimation("SMALL", source);
    InstallAnimations();
    EXPECT_TRUE(PlayFrameAnimation(*state, {"SMALL", kX, kY, false, true}));
    EXPECT_EQ(state->settings.AnimQuality, 1);
    EXPECT_EQ(test::BgrAt(state->surfaces.BackBuffer, 400, 300), (std::array<int, 3>{255, 255, 255}));
    const Surface& shown = display.last;
    EXPECT_EQ(test::FrameShownAt(shown, kX + 10, kY + 10), 0) << "the left half keeps the key frame";
    EXPECT_EQ(test::FrameShownAt(shown, kX + 70, kY + 50), 1) << "the partial frame at x 20, enlarged to 40";
    EXPECT_EQ(test::FrameShownAt(shown, kX + 79, kY + 59), 1) << "80 x 60 on the window";
    EXPECT_NE(test::FrameShownAt(shown, kX + 81, kY + 10), 1);
}

// A stored size below 2 has no pair of pixels to average; one beyond the
// stage is not believed.
TEST_F(FrameAnimationTest, TheEnlargedFormTakesAnyStoredSize) {
    AnimationSource tiny = GreyAnimation(40, 1, 1, {0});
    AnimationSource huge = GreyAnimation(40, 8, 8, {0});
    huge.storedWidth = 1'000'000;
    huge.storedHeight = -3;
    AddAnimation("TINY", tiny);
    AddAnimation("HUGE", huge);
    InstallAnimations();
    ASSERT_TRUE(PlayFrameAnimation(*state, {"TINY", kX, kY, false, true}));
    for (auto [x, y] : {std::pair{kX, kY}, std::pair{kX + 1, kY + 1}})
        EXPECT_EQ(test::FrameShownAt(display.last, x, y), 0) << x << "," << y;
    EXPECT_NE(test::FrameShownAt(display.last, kX + 2, kY), 0);
    ASSERT_TRUE(PlayFrameAnimation(*state, {"HUGE", 0, 0, false, true}));
    EXPECT_EQ(test::FrameShownAt(display.last, 14, 0), 0) << "an 8 x 1 frame picture, enlarged";
}

}  // namespace
}  // namespace vellum
