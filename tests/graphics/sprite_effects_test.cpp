// The small moving pictures: the manpu sign, effect animations and picture objects.
#include <gtest/gtest.h>

#include "graphics/animation_fixture.h"
#include "graphics/effect_animation.h"
#include "graphics/manpu_icon.h"
#include "graphics/picture_objects.h"
#include "graphics/presentation.h"

namespace vellum {
namespace {

// A sheet of two halves side by side (left colour, right mask) or stacked.
Surface Sheet(int w, int h, std::uint8_t grey, bool sideBySide) {
    // Side-by-side halves double the width and stacked halves double the height. The whole sheet
    // is first filled with the colour grey.
    Surface s(sideBySide ? 2 * w : w, sideBySide ? h : 2 * h);
    s.fill(grey, grey, grey);
    const Surface mask = test::SolidPicture(w, h, 255, 255, 255);
    // The white mask goes to the right half of each row, or into the rows below the colour half.
    for (int y = 0; y < h; ++y) std::copy_n(mask.row(y), w * 3, sideBySide ? s.row(y) + w * 3 : s.row(h + y));
    return s;
}

class SpriteEffectsTest : public test::AnimationFixture {
  protected:
    SpriteEffectsTest() {
        AddPicture("ICON", Sheet(10, 10, 250, true));
        for (int k : {3, 5})
            AddPicture("FX_00" + std::to_string(k), Sheet(800, 600, std::uint8_t(test::FrameGrey(k)), true));
        AddPicture("FX_004", Sheet(400, 600, 90, true));  // half as wide as an effect frame
        // OBJ is stacked, with colour above and mask below.
        AddPicture("OBJ", Sheet(20, 10, 240, false));
        Install();
        // Grey 40 in Stage and BackBuffer is the background the tests compare against.
        state->surfaces.Stage.fill(40, 40, 40);
        state->surfaces.BackBuffer.fill(40, 40, 40);
    }
    // Blue byte of the window's last picture at (x, y).
    int GreyOnWindow(int x, int y) const { return test::BgrAt(display.last, x, y)[0]; }
};

TEST_F(SpriteEffectsTest, ManpuBlinksFourTicksOnAndFourOffUntilTheStageIsRedrawn) {
    // Mode 2 at 100:200 stores the place in S(32) and S(33).
    CommandManpu(*state, "ICON,2,100:200");
    EXPECT_EQ(state->vars.S(32), 100);
    EXPECT_EQ(state->vars.S(33), 200);
    EXPECT_EQ(GreyOnWindow(105, 205), 249) << "the sign through its full mask";
    struct Tick {
        std::uint64_t counter;
        int grey;
    };
    // The sign shows when bit 4 of the counter is set. So 8, 9 and 16 show the background, while
    // 12, 15 and 20 show the sign.
    for (const Tick t :
         {Tick{8, 40}, Tick{9, 40}, Tick{12, 249}, Tick{15, 249}, Tick{16, 40}, Tick{20, 249}}) {
        ManpuTimerTick(*state, t.counter);
        EXPECT_EQ(GreyOnWindow(105, 205), t.grey) << t.counter;
    }
    // Redrawing the back buffer ends the sign, and later ticks leave it off.
    RebuildBackBuffer(*state);
    EXPECT_FALSE(state->animation.manpu.active);
    EXPECT_EQ(GreyOnWindow(105, 205), 40);
    ManpuTimerTick(*state, 12);
    EXPECT_EQ(GreyOnWindow(105, 205), 40) << "an inactive sign stays away";
}

TEST_F(SpriteEffectsTest, ManpuModeOneLeavesTheSignInTheBackBufferAndTakesItOffTheWindow) {
    // Mode 1 draws the sign into BackBuffer, and the first tick shows the window without it.
    CommandManpu(*state, "ICON,1,300,10");
    EXPECT_EQ(test::BgrAt(state->surfaces.BackBuffer, 305, 15)[0], 249);
    ManpuTimerTick(*state, 1);
    EXPECT_EQ(GreyOnWindow(305, 15), 40);
    CommandManpu(*state, "NOSUCH,2,0,0");
    // The failed command leaves S(32) at the earlier 300.
    EXPECT_EQ(state->vars.S(32), 300) << "a missing picture changes nothing";
}

TEST_F(SpriteEffectsTest, EfxanimShowsTheListedFramesInOrderOverTheBackBuffer) {
    const std::uint64_t start = platform.clock.NowMs();
    // No windows are given, so the display keeps every frame from the start.
    display.reset(start, {});
    // Frames 5 then 3, 40 ms each.
    CommandEfxanim(*state, "FX,40,5,3");
    const auto shown = ShownFrames(start, 400, 300);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], (std::pair<std::uint64_t, int>{0, 5}));
    EXPECT_EQ(shown[1], (std::pair<std::uint64_t, int>{40, 3}));
    EXPECT_EQ(GreyOnWindow(400, 300), 40) << "the back buffer again at the end";
    // PreviousFrame is stage wide afterwards.
    EXPECT_EQ(state->surfaces.PreviousFrame.width(), 800);
    EXPECT_FALSE(state->run.Busy);
}

TEST_F(SpriteEffectsTest, EfxanimShowsTheFrameThatIsDueWhenALateStepSkipsTheOneDecodedAhead) {
    const std::uint64_t start = platform.clock.NowMs();
    display.reset(start, {});
    display.probeX = 400;
    display.probeY = 300;
    display.slowFrame = 5;
    display.lagMs = 50;  // the first frame's step takes longer than its period
    // Frames 5, 3, 5, 3 at 40 ms each. The display lags 50 ms on frame 5, so the late step shows
    // the frame due then: the third one, 5, at 80 ms, then 3 at 120.
    CommandEfxanim(*state, "FX,40,5,3,5,3");
    const auto shown = ShownFrames(start, 400, 300);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0], (std::pair<std::uint64_t, int>{0, 5}));
    EXPECT_EQ(shown[1], (std::pair<std::uint64_t, int>{80, 5})) << "the third frame: the second was skipped";
    EXPECT_EQ(shown[2], (std::pair<std::uint64_t, int>{120, 3}));
}

TEST_F(SpriteEffectsTest, EfxanimStopsAtAMissingOrMisshapenFrame) {
    // Frame 4 is half the stage width and FX_007 was never added. Either one ends the run after
    // frame 5.
    for (const char* args : {"FX,40,5,4,3", "FX,40,5,7,3"}) {
        const std::uint64_t start = platform.clock.NowMs();
        display.reset(start, {});
        CommandEfxanim(*state, args);
        EXPECT_EQ(display.frames.size(), 2u) << args << ": frame 5, then the back buffer";
    }
}

TEST_F(SpriteEffectsTest, ObjectsAreSetErasedAndFixedAtPlacesGivenAsExpressions) {
    CommandObj(*state, "load 2,OBJ");
    ASSERT_TRUE(state->animation.objects[2].used);
    // The work picture is 10 high, one stacked half of the sheet.
    EXPECT_EQ(state->animation.objects[2].work.height(), 10);
    // Arguments are expressions: 1+1 picks slot 2 and 50*2 gives x 100.
    CommandObj(*state, "set 1+1,50*2,100");
    EXPECT_EQ(GreyOnWindow(105, 105), 239);
    // set shows the object on the window only, and BackBuffer keeps 40.
    EXPECT_EQ(test::BgrAt(state->surfaces.BackBuffer, 105, 105)[0], 40);
    CommandObj(*state, "era 2,100,100");
    EXPECT_EQ(GreyOnWindow(105, 105), 40);
    // The uppercase FIX is accepted and draws the object into BackBuffer.
    CommandObj(*state, "FIX 2,300,300");
    EXPECT_EQ(test::BgrAt(state->surfaces.BackBuffer, 305, 305)[0], 239);
    CommandObj(*state, "del 2");
    EXPECT_FALSE(state->animation.objects[2].used);
}

TEST_F(SpriteEffectsTest, SlotsOutsideTheThirtyTwoAreIgnored) {
    // Slots 32, -1, 99, 40 and 77 all lie outside 0 to 31.
    for (const char* args : {"load 32,OBJ", "load -1,OBJ", "set 99,0,0", "del 40", "b_set 77,0,0"})
        CommandObj(*state, args);
    for (const ObjectSlot& slot : state->animation.objects) EXPECT_FALSE(slot.used);
}

TEST_F(SpriteEffectsTest, TheObjectBackBufferGathersObjectsBeforeTheyAreShown) {
    CommandObj(*state, "load 0,OBJ");
    CommandObj(*state, "b_make");
    CommandObj(*state, "b_reset");
    CommandObj(*state, "b_set 0,10,10");
    // b_set gathers into the object back buffer without presenting anything.
    EXPECT_TRUE(display.frames.empty()) << "nothing on the window yet";
    CommandObj(*state, "b_show");
    EXPECT_EQ(GreyOnWindow(15, 15), 239);
    CommandObj(*state, "b_end");
    // b_end turns the object back buffer off and leaves the object drawn in BackBuffer.
    EXPECT_FALSE(state->animation.objectBackBufferActive);
    EXPECT_EQ(test::BgrAt(state->surfaces.BackBuffer, 15, 15)[0], 239);
}

}  // namespace
}  // namespace vellum
