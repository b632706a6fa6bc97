/*
 * Tests the scroll effect. ParseScrollArguments reads name, direction, period and kind. PathOf
 * gives the start, step and distance for a picture size. ScrollTest::Scroll loads the named
 * picture and runs it on the fixture, whose watcher records window frames and run modes. The tests
 * compare each view against ViewOf, which reads NamedPixel from an offset. They also check the end
 * state of the window and BackBuffer, a click ending the pan, pictures no larger than the stage,
 * and refused requests.
 */
#include "graphics/scroll_effect.h"

#include <gtest/gtest.h>

#include <tuple>

#include "graphics/effect_fixture.h"

namespace vellum {
namespace {

using test::NamedPixel;
using Pixel = std::array<int, 3>;

// The view of a named picture whose top-left is (vx, vy), black beyond a
// picture of `w` x `h`.
auto ViewOf(int vx, int vy, int w = 1 << 20, int h = 1 << 20) {
    return [=](int x, int y) -> Pixel {
        // Past the picture's right or bottom edge the view is black. The default size of 1 << 20
        // leaves no such edge in practice.
        if (vx + x >= w || vy + y >= h) return {0, 0, 0};
        return NamedPixel(vx + x, vy + y);
    };
}

class ScrollTest : public test::EffectFixture {
  protected:
    explicit ScrollTest(const std::string& input = "") : test::EffectFixture(input) {}
    void AddNamed(const std::string& name, int w, int h) { AddPicture(name, test::NamedPicture(w, h)); }
    // Loads and runs the request; false when it was refused.
    bool Scroll(const std::string& args) {
        // Install runs after the test has added its pictures and before the picture is loaded.
        Install();
        const ScrollRequest request = ParseScrollArguments(args);
        Surface picture;
        // A refused request returns before RunScroll, so nothing is shown.
        if (!LoadScrollPicture(*state, request, picture)) return false;
        RunScroll(*state, request, picture);
        return true;
    }
    template <typename View>
    void ExpectEnd(View view) {
        ExpectFrame(watcher.last, view, "the window at the end");
        ExpectFrame(state->surfaces.BackBuffer, view, "BackBuffer at the end");
        // After the scroll the run mode is back to kRunScript.
        EXPECT_EQ(state->run.RunMode, kRunScript);
        ExpectNoEffectLeft();
    }
};

TEST(ScrollArgumentsTest, FieldsSeparatedByCommasOrBlanks) {
    // Commas, blanks and a mix of both all separate the fields.
    for (const char* args : {"TALL,2,15,3", "TALL 2 15 3", "TALL, 2,  15 ,3"}) {
        const ScrollRequest r = ParseScrollArguments(args);
        EXPECT_EQ(r.name, "TALL") << args;
        EXPECT_EQ(r.direction, 2) << args;
        EXPECT_EQ(r.period, 15) << args;
        EXPECT_EQ(r.kind, 3) << args;
    }
    // Numbers that are left out read as 0.
    const ScrollRequest bare = ParseScrollArguments("TALL");
    EXPECT_EQ(bare.direction, 0);
    EXPECT_EQ(bare.period, 0);
}

TEST(ScrollPathTest, StartsAndMovesByDirection) {
    struct Case {
        int direction;
        ScrollPath path;
    };
    // A 1000 x 900 picture on the 800 x 600 stage leaves 200 across and 300 down. Direction 0
    // starts at y 300 and moves up, 1 moves right from 0, 2 moves down from 0, and 3 moves left
    // from x 200.
    for (const Case& c : {Case{0, {0, 300, 0, -1, 300}}, Case{1, {0, 0, 1, 0, 200}},
                          Case{2, {0, 0, 0, 1, 300}}, Case{3, {200, 0, -1, 0, 200}}}) {
        const ScrollPath p = PathOf(c.direction, 1000, 900);
        EXPECT_EQ(std::tie(p.x, p.y, p.dx, p.dy, p.distance),
                  std::tie(c.path.x, c.path.y, c.path.dx, c.path.dy, c.path.distance))
            << c.direction;
    }
    // A side shorter than the stage's does not move.
    const ScrollPath small = PathOf(0, 400, 300);
    EXPECT_EQ(small.y, 0);
    EXPECT_EQ(small.distance, 0);
}

TEST_F(ScrollTest, PansUpFromTheBottomOnePixelAPeriod) {
    AddNamed("TALL", 800, 1200);
    // A copy of Stage, used to show the scroll leaves it unchanged.
    const Surface stage = state->surfaces.Stage;
    ASSERT_TRUE(Scroll("TALL,0,10,4"));
    // The cut of kind 4 shows the bottom view, then 600 steps of 10 ms, then the top view.
    ASSERT_EQ(watcher.frames.size(), 602u);
    ExpectFrame(watcher.frames[0].picture, ViewOf(0, 600), "the starting view");
    for (int i : {0, 1, 299, 599}) {
        // Frame 0 is the starting view. Step i is frame 1 + i at 10 * i ms, showing the rows from
        // 600 - i.
        const auto& frame = watcher.frames[std::size_t(1 + i)];
        EXPECT_EQ(Since(frame), std::uint64_t(10 * i)) << i;
        ExpectFrame(frame.picture, ViewOf(0, 600 - i), "step " + std::to_string(i));
    }
    for (int mode : watcher.modes) EXPECT_EQ(mode, kRunScrollEffect);
    for (bool held : watcher.held) EXPECT_TRUE(held);
    // The top view comes after 600 periods of 10 ms, at 6000.
    EXPECT_EQ(Since(watcher.frames.back()), 6000u);
    ExpectEnd(ViewOf(0, 0));
    EXPECT_TRUE(std::equal(stage.data(), stage.data() + stage.ByteSize(), state->surfaces.Stage.data()))
        << "the stage layers stay as they were";
}

struct DirectionCase {
    int direction;
    int startX, startY, endX, endY;
};

class ScrollDirectionTest : public ScrollTest, public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(ScrollDirectionTest, EndsOnTheLastView) {
    const DirectionCase& c = GetParam();
    AddNamed("WIDE", 900, 700);
    ASSERT_TRUE(Scroll("WIDE," + std::to_string(c.direction) + ",1,4"));
    // 900 x 700 leaves 100 pixels each way. 100 steps, plus the starting view and the end view,
    // make 102 frames.
    ASSERT_EQ(watcher.frames.size(), 102u);
    ExpectFrame(watcher.frames[1].picture, ViewOf(c.startX, c.startY), "the first step");
    ExpectEnd(ViewOf(c.endX, c.endY));
}

// Direction 0 starts 100 down and direction 3 starts 100 right. Each ends at the opposite edge.
INSTANTIATE_TEST_SUITE_P(Directions, ScrollDirectionTest,
                         ::testing::Values(DirectionCase{0, 0, 100, 0, 0}, DirectionCase{1, 0, 0, 100, 0},
                                           DirectionCase{2, 0, 0, 0, 100}, DirectionCase{3, 100, 0, 0, 0}));

class ScrollClickTest : public ScrollTest {
  protected:
    ScrollClickTest() : ScrollTest("1005 click 400 300\n") {}
};

TEST_F(ScrollClickTest, AClickEndsThePanningAndShowsTheEndView) {
    AddNamed("TALL", 800, 1200);
    // Direction 2 pans down from the top, so the view at 1010 ms is 101 rows down.
    ASSERT_TRUE(Scroll("TALL,2,10,4"));
    // The click arrives with the pump after the view at 1010 ms; the end view follows at once.
    const auto& lastStep = watcher.frames[watcher.frames.size() - 2];
    EXPECT_EQ(Since(lastStep), 1010u);
    ExpectFrame(lastStep.picture, ViewOf(0, 101), "the view the click found");
    // The end view, 600 rows down, comes one period later, at 1020.
    EXPECT_EQ(Since(watcher.frames.back()), 1020u);
    ExpectEnd(ViewOf(0, 600));
}

TEST_F(ScrollTest, APictureOfTheStageSizeOnlyComesIn) {
    AddNamed("FLAT", 800, 600);
    // 800 x 600 leaves no distance to pan, so both frames come at time 0.
    ASSERT_TRUE(Scroll("FLAT,1,10,4"));
    ASSERT_EQ(watcher.frames.size(), 2u) << "the transition and the end view";
    EXPECT_EQ(Since(watcher.frames.back()), 0u);
    ExpectEnd(ViewOf(0, 0));
}

TEST_F(ScrollTest, APictureSmallerThanTheStageShowsWithBlackBeyondIt) {
    AddNamed("SMALL", 400, 300);
    ASSERT_TRUE(Scroll("SMALL,0,10,4"));
    EXPECT_EQ(watcher.frames.size(), 2u);
    // 400 x 300 shows at the top-left, with black beyond it.
    ExpectEnd(ViewOf(0, 0, 400, 300));
}

TEST_F(ScrollTest, APeriodOfZeroStepsEveryMillisecond) {
    // 650 rows leave 50 to pan. A period of 0 runs at 1 ms, so there are 50 steps ending at 50 ms,
    // plus the first and last views.
    AddNamed("TALL", 800, 650);
    ASSERT_TRUE(Scroll("TALL,2,0,4"));
    EXPECT_EQ(watcher.frames.size(), 52u);
    EXPECT_EQ(Since(watcher.frames.back()), 50u);
    ExpectEnd(ViewOf(0, 50));
}

TEST_F(ScrollTest, RefusalsLeaveEverythingAsItWas) {
    AddNamed("TALL", 800, 1200);
    // Directions 4 and -1 lie outside 0 to 3, and MISSING names no added picture.
    for (const char* args : {"TALL,4,10,4", "TALL,-1,10,4", "MISSING,0,10,4"}) {
        EXPECT_FALSE(Scroll(args)) << args;
        EXPECT_TRUE(watcher.frames.empty()) << args;
        EXPECT_EQ(state->run.RunMode, kRunScript);
        ExpectFrame(state->surfaces.BackBuffer, NamedPixel, args);
    }
}

}  // namespace
}  // namespace vellum
