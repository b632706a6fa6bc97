/*
 * Tests screen modes on a headless display that records the depths tried, whether exclusive or
 * desktop-sized full screen took effect, the border and the window geometry. FullScreenAttempts
 * orders the offered depths 24, 32, 16 and ends with the desktop-sized screen. EnterFullScreen
 * walks that list and falls back to a sizeable window where the window was. Borderless mode only
 * moves the window to the corner and drops its border. Leaving, a resize and a settings change
 * either restore the window or follow the newly chosen mode.
 */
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
    // The window's place before any change, at left 300 and top 200. Several tests expect this
    // geometry back.
    const WindowGeometry windowed{300, 200, 800, 604};

    // Set before each test, so a restored geometry can be told apart from the display's default.
    void SetUp() override { display.windowGeometry = windowed; }
};

TEST(FullScreenOrder, ExclusiveModesByDepthThenTheDesktopSizedScreen) {
    using enum FullScreenKind;
    struct Case {
        std::vector<int> offered;
        std::vector<FullScreenAttempt> attempts;
    } const cases[] = {
        {{16, 32, 24}, {{Exclusive, 24}, {Exclusive, 32}, {Exclusive, 16}, {Desktop, 0}}},
        {{32}, {{Exclusive, 32}, {Desktop, 0}}},
        {{16, 8, 30}, {{Exclusive, 16}, {Desktop, 0}}},  // only the three depths the game knows
        {{}, {{Desktop, 0}}},                            // a compositor that offers no mode
    };
    // The offered count is printed to tell the failing case apart.
    for (const Case& c : cases) EXPECT_EQ(FullScreenAttempts(c.offered), c.attempts) << c.offered.size();
}

// What the display offers and allows, and where entering the exclusive mode
// ends: the first mode that works, else the desktop-sized full screen, else
// a sizeable window where the window was.
struct EnterCase {
    const char* name;
    // offered lists the depths the display reports. supported lists those whose switch actually
    // succeeds.
    std::vector<int> offered, supported;
    bool desktopWorks;
    // The depths EnterFullScreen is expected to try, in order.
    std::vector<int> tried;
    // The depth held in exclusive mode, or 0 when none took.
    int exclusiveBits;
    bool desktop;
};

class EnterExclusive : public ScreenModeTest, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(EnterExclusive, TakesTheFirstWayThatWorks) {
    const EnterCase& c = GetParam();
    display.offeredBitsPerPixel = c.offered;
    display.supportedBitsPerPixel = c.supported;
    display.desktopFullScreenWorks = c.desktopWorks;
    state->screen.SMode = kScreenExclusive;
    EnterFullScreen(*state);
    EXPECT_EQ(display.triedBitsPerPixel, c.tried);
    EXPECT_EQ(display.exclusiveBitsPerPixel, c.exclusiveBits);
    EXPECT_EQ(display.desktopFullScreen, c.desktop);
    // Full screen means either an exclusive depth held or the desktop-sized screen. In that case
    // the menu items hide and the border goes.
    const bool full = c.exclusiveBits != 0 || c.desktop;
    EXPECT_EQ(state->screen.FullScreenMode, full);
    EXPECT_EQ(state->screen.menuItemsVisible, !full);
    EXPECT_EQ(display.border, full ? WindowBorder::None : WindowBorder::Sizeable);
    // Only the fallback to a window promises the original geometry.
    if (!full) {
        EXPECT_EQ(display.windowGeometry, windowed);
    }
    // A failed attempt does not change the chosen mode.
    EXPECT_EQ(state->screen.SMode, kScreenExclusive);
}

// In AnOfferedModeThatFailsIsPassed, 24 is offered but fails, so 16 is tried next and held. In
// NothingWorksLeavesASizeableWindow, even the desktop screen fails.
INSTANTIATE_TEST_SUITE_P(
    ScreenMode, EnterExclusive,
    ::testing::Values(EnterCase{"TwentyFourBitsFirst", {16, 32, 24}, {16, 32, 24}, true, {24}, 24, false},
                      EnterCase{"ThirtyTwoWithoutTwentyFour", {32, 16}, {32, 16}, true, {32}, 32, false},
                      EnterCase{"SixteenLast", {16}, {16}, true, {16}, 16, false},
                      EnterCase{"AnOfferedModeThatFailsIsPassed", {24, 16}, {16}, true, {24, 16}, 16, false},
                      EnterCase{"NoModeTakesTheDesktopSizedScreen", {}, {}, true, {}, 0, true},
                      EnterCase{"NoModesFailingTakeTheDesktop", {24, 32}, {}, true, {24, 32}, 0, true},
                      EnterCase{"NothingWorksLeavesASizeableWindow", {24}, {}, false, {24}, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenModeTest, BorderlessModeMovesToTheCornerWithoutChangingTheDisplay) {
    state->screen.SMode = kScreenBorderless;
    EnterFullScreen(*state);
    // Borderless is not counted as full screen and tries no depth at all.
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
    EXPECT_FALSE(display.desktopFullScreen);
    // Leaving gives back the Single border, not the Sizeable one used after a failed entry.
    EXPECT_EQ(display.border, WindowBorder::Single);
    EXPECT_EQ(display.windowGeometry, windowed);
}

TEST_F(ScreenModeTest, ResizeInFullScreenDropsToWindowMode) {
    state->screen.SMode = kScreenExclusive;
    EnterFullScreen(*state);
    // A resize in full screen leaves it and writes kScreenWindow into SMode.
    FormResize(*state);
    EXPECT_FALSE(state->screen.FullScreenMode);
    EXPECT_EQ(state->screen.SMode, kScreenWindow);
    EXPECT_EQ(display.windowGeometry, windowed);
}

TEST_F(ScreenModeTest, WindowModeNeverEntersFullScreen) {
    // The fixture sets no mode here, so nothing may change the border or place.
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
    // The starting mode is entered first, so the switch begins from a real display state.
    EnterFullScreenIfSet(*state);
    ApplyScreenModeSetting(*state, c.to);
    EXPECT_EQ(state->screen.FullScreenMode, c.exclusive);
    EXPECT_EQ(display.exclusiveBitsPerPixel != 0, c.exclusive);
    EXPECT_EQ(display.border, c.border);
    // Both left and top must be 0. The fixture's window starts at 300, 200.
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
