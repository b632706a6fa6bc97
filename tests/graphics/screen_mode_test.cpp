#include "graphics/screen_mode.h"

#include <gtest/gtest.h>

#include "core/main_window.h"
#include "support/test_platform.h"

namespace vellum {
namespace {

class ScreenModeTest : public ::testing::Test {
  protected:
    test::TestPlatform platform;
    std::unique_ptr<EngineState> state = platform.MakeState();
    HeadlessDisplay& display = platform.display;
    const WindowGeometry windowed{300, 200, 800, 604};

    void SetUp() override { display.windowGeometry = windowed; }
};

TEST_F(ScreenModeTest, ExclusiveModeTriesDepthsInOrder) {
    display.supportedBitsPerPixel = {16};
    state->screen.SMode = kScreenExclusive;
    EnterFullScreen(*state);
    EXPECT_EQ(display.triedBitsPerPixel, (std::vector<int>{24, 32, 16}));
    EXPECT_TRUE(state->screen.FullScreenMode);
    EXPECT_FALSE(state->screen.menuItemsVisible);
    EXPECT_EQ(display.border, WindowBorder::None);
}

TEST_F(ScreenModeTest, FailedSwitchLeavesASizeableWindowWhereItWas) {
    display.supportedBitsPerPixel = {};
    state->screen.SMode = kScreenExclusive;
    EnterFullScreen(*state);
    EXPECT_FALSE(state->screen.FullScreenMode);
    EXPECT_EQ(display.border, WindowBorder::Sizeable);
    EXPECT_EQ(display.windowGeometry, windowed);
    EXPECT_TRUE(state->screen.menuItemsVisible);
    EXPECT_EQ(state->screen.SMode, kScreenExclusive);
}

TEST_F(ScreenModeTest, BorderlessModeMovesToTheCornerWithoutChangingTheDisplay) {
    state->screen.SMode = kScreenBorderless;
    EnterFullScreen(*state);
    EXPECT_FALSE(state->screen.FullScreenMode);
    EXPECT_TRUE(display.triedBitsPerPixel.empty());
    EXPECT_EQ(display.windowGeometry.left, 0);
    EXPECT_EQ(display.windowGeometry.top, 0);
    EXPECT_EQ(display.border, WindowBorder::None);
}

TEST_F(ScreenModeTest, LeavingRestoresTheWindow) {
    state->screen.SMode = kScreenExclusive;
    EnterFullScreen(*state);
    LeaveFullScreen(*state);
    EXPECT_FALSE(state->screen.FullScreenMode);
    EXPECT_EQ(display.exclusiveBitsPerPixel, 0);
    EXPECT_EQ(display.border, WindowBorder::Single);
    EXPECT_EQ(display.windowGeometry, windowed);
}

TEST_F(ScreenModeTest, ResizeInFullScreenDropsToWindowMode) {
    state->screen.SMode = kScreenExclusive;
    EnterFullScreen(*state);
    FormResize(*state);
    EXPECT_FALSE(state->screen.FullScreenMode);
    EXPECT_EQ(state->screen.SMode, kScreenWindow);
    EXPECT_EQ(display.windowGeometry, windowed);
}

TEST_F(ScreenModeTest, WindowModeNeverEntersFullScreen) {
    EnterFullScreenIfSet(*state);
    EXPECT_EQ(display.border, WindowBorder::Single);
    EXPECT_EQ(display.windowGeometry, windowed);
}

// A mode chosen in the settings while another is in effect.
struct ModeSwitchCase {
    const char* name;
    int from, to;
    bool exclusive;       // the display mode is changed afterwards
    WindowBorder border;  // the window's border afterwards
    bool atCorner;        // the window sits at the desktop's top-left corner
};

class ModeSwitch : public ScreenModeTest, public ::testing::WithParamInterface<ModeSwitchCase> {};

TEST_P(ModeSwitch, TheDisplayFollowsTheNewMode) {
    const ModeSwitchCase& c = GetParam();
    state->screen.SMode = c.from;
    EnterFullScreenIfSet(*state);
    ApplyScreenModeSetting(*state, c.to);
    EXPECT_EQ(state->screen.FullScreenMode, c.exclusive);
    EXPECT_EQ(display.exclusiveBitsPerPixel != 0, c.exclusive);
    EXPECT_EQ(display.border, c.border);
    EXPECT_EQ(display.windowGeometry.left == 0 && display.windowGeometry.top == 0, c.atCorner);
    EXPECT_EQ(state->screen.SMode, c.to);
    EXPECT_FALSE(state->run.Busy);
}

INSTANTIATE_TEST_SUITE_P(
    ScreenMode, ModeSwitch,
    ::testing::Values(ModeSwitchCase{"WindowToExclusive", 0, 1, true, WindowBorder::None, true},
                      ModeSwitchCase{"ExclusiveToWindow", 1, 0, false, WindowBorder::Single, false},
                      ModeSwitchCase{"ExclusiveToBorderless", 1, 2, false, WindowBorder::None, true},
                      ModeSwitchCase{"BorderlessToExclusive", 2, 1, true, WindowBorder::None, true},
                      // Borderless never changed the display: the window stays until the next start.
                      ModeSwitchCase{"BorderlessToWindowWaits", 2, 0, false, WindowBorder::None, true},
                      ModeSwitchCase{"WindowToBorderless", 0, 2, false, WindowBorder::None, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vellum
