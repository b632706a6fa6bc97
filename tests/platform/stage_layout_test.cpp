/*
 * Tests StageRect, which places the 800x600 stage inside a window below a menu bar of the given
 * height, scaled with its aspect ratio kept and centred in the space left over. It also maps
 * positions between window and stage coordinates, holding stage positions inside the stage.
 */
#include "platform/sdl/stage_layout.h"

#include <gtest/gtest.h>

namespace vellum {
namespace {

struct FitCase {
    const char* name;
    int windowWidth, windowHeight;
    float barHeight;
    StageRect expected;
};

TEST(StageLayoutTest, FitsBelowTheBarWithTheAspectRatioKept) {
    // Worked case "bar shrinks the stage": 320 - 20 leaves 800x300 under the bar. The scale is
    // min(800/800, 300/600) = 0.5, giving 400x300. That is centred at x = (800 - 400) / 2 = 200
    // and starts at y = 20.
    const FitCase cases[] = {
        {"exact, no bar", 800, 600, 0, {0, 0, 800, 600}},
        {"wide window: bars left and right", 1600, 600, 0, {400, 0, 800, 600}},
        {"tall window: bars above and below", 800, 1000, 0, {0, 200, 800, 600}},
        {"menu bar takes its height first", 800, 620, 20, {0, 20, 800, 600}},
        {"bar shrinks the stage: pillars at the sides", 800, 320, 20, {200, 20, 400, 300}},
        {"double size below a bar", 1600, 1224, 24, {0, 24, 1600, 1200}},
    };
    for (const FitCase& c : cases) {
        const StageRect r = StageRect::Fit(c.windowWidth, c.windowHeight, c.barHeight);
        EXPECT_NEAR(r.x, c.expected.x, 0.01) << c.name;
        EXPECT_NEAR(r.y, c.expected.y, 0.01) << c.name;
        EXPECT_NEAR(r.width, c.expected.width, 0.01) << c.name;
        EXPECT_NEAR(r.height, c.expected.height, 0.01) << c.name;
    }
}

TEST(StageLayoutTest, MapsWindowPositionsToTheStageAndBack) {
    const StageRect r = StageRect::Fit(1600, 1224, 24);  // stage at (0,24), scale 2
    int x = -1, y = -1;
    // (800 - 0) / 2 = 400 and (624 - 24) / 2 = 300.
    r.ToStage(800, 624, x, y);
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 300);
    // The bar and the letterbox lie outside the stage: held at its edges.
    r.ToStage(-5, 0, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    r.ToStage(5000, 5000, x, y);
    // The largest stage position is one less than the stage's size.
    EXPECT_EQ(x, 799);
    EXPECT_EQ(y, 599);
    float wx = 0, wy = 0;
    r.ToWindow(400, 300, wx, wy);
    EXPECT_FLOAT_EQ(wx, 800);
    EXPECT_FLOAT_EQ(wy, 624);
}

TEST(StageLayoutTest, DegenerateWindowsStayFinite) {
    // With no width at all, the rectangle still comes out with a positive size, so mapping a point
    // cannot divide by zero.
    const StageRect r = StageRect::Fit(0, 10, 20);
    EXPECT_GT(r.width, 0);
    EXPECT_GT(r.height, 0);
    int x = -1, y = -1;
    r.ToStage(0, 0, x, y);
    EXPECT_GE(x, 0);
    EXPECT_GE(y, 0);
}

}  // namespace
}  // namespace vellum
