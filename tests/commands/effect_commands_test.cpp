// The screen-effect commands as scripts give them: their arguments, the
// skip rule of EFX_CUT, the end of the step, a close request during them and
// the locked menus of a scroll.
#include <gtest/gtest.h>

#include "menus/menu_items.h"
#include "platform/menu_host.h"

#include "graphics/effect_fixture.h"

namespace vellum {
namespace {

// Every test's engine holds the EFFECT data script with its FLASH entry, and the TALL picture, 700
// high, for @scroll to pan.
class EffectCommandsTest : public test::EffectFixture {
  protected:
    // input goes to the EffectFixture; EffectCloseTest passes a close and an answer through it.
    explicit EffectCommandsTest(const std::string& input = "") : test::EffectFixture(input) {
        AddScript("EFFECT", {":FLASH", "FGGG,30,F,20"});
        AddPicture("TALL", test::NamedPicture(800, 700));
        Install();
    }
    // Dispatches one script line as a command and returns how it ended the step.
    CommandResult Run(const std::string& line) { return state->commands.Dispatch(line); }
};

struct CutCase {
    const char* line;
    bool cutBySkip;  // EFX_CUT leaves it out during skip
};

class EffectCutTest : public EffectCommandsTest, public ::testing::WithParamInterface<CutCase> {};

TEST_P(EffectCutTest, SkipLeavesItOutOnlyWithEffectCutOn) {
    const CutCase& c = GetParam();
    // All four pairs of skip and EFX_CUT are tried. Frames go missing only when both are on and
    // the case is one that skip may cut, while @scroll always presents.
    for (const int skip : {0, 1})
        for (const int cut : {0, 1}) {
            watcher.frames.clear();
            state->run.SkipMode = skip;
            state->settings.EFX_CUT = cut;
            EXPECT_EQ(Run(c.line), CommandResult::EndStep);
            const bool left = skip != 0 && cut != 0 && c.cutBySkip;
            EXPECT_EQ(watcher.frames.empty(), left) << c.line << " skip " << skip << " EFX_CUT " << cut;
            EXPECT_FALSE(state->run.Busy);
        }
}

INSTANTIATE_TEST_SUITE_P(Commands, EffectCutTest,
                         ::testing::Values(CutCase{"@shake 0", true}, CutCase{"@effect FLASH", true},
                                           CutCase{"@special 0", true}, CutCase{"@special 1", true},
                                           CutCase{"@special 3", true}, CutCase{"@scroll TALL,0,1,4", false}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(EffectCommandsTest, ArgumentsReachTheEffects) {
    Run("@shake 1,6,30");
    // '@shake 1,6,30' gives four frames, the last one 90 ms after the watcher's start.
    EXPECT_EQ(watcher.frames.size(), 4u);
    EXPECT_EQ(Since(watcher.frames.back()), 90u);
    watcher.reset(platform.clock.NowMs(), {});
    // Lower-case 'flash' still finds the ':FLASH' entry of EFFECT, which gives 3 frames.
    Run("@effect flash");
    EXPECT_EQ(watcher.frames.size(), 3u);
    watcher.reset(platform.clock.NowMs(), {});
    Run("@special 2");
    // '@special 2' presents no frame at all.
    EXPECT_TRUE(watcher.frames.empty());
}

TEST_F(EffectCommandsTest, ScrollLocksTheMenusWhileItPans) {
    // For every presented frame, this records the MenuLock flag and whether the published menus
    // show item N26 disabled.
    struct LockWatch : test::WatchingDisplay {
        using test::WatchingDisplay::WatchingDisplay;
        void Present(const PixelView& view) override {
            test::WatchingDisplay::Present(view);
            locked.push_back(state->run.MenuLock);
            // What the window shows of the menus, not only the flag.
            const auto& shown = state->menus.published;
            shownLocked.push_back(shown && !shown->entries[std::size_t(MenuItemId::N26)].enabled);
        }
        EngineState* state = nullptr;
        std::vector<bool> locked, shownLocked;
    } lockWatch(platform.clock, state->run);
    // Set after construction, because Present reads the engine state through it.
    lockWatch.state = state.get();
    state->platform.display = lockWatch;
    struct NoMenus : MenuHost {
        void ShowMenus(const MenuView&) override {}
    } windowMenus;
    state->platform.menus = windowMenus;
    Run("@scroll TALL,0,1,4");
    // The scroll of TALL presents 102 frames, each with the menus locked.
    ASSERT_EQ(lockWatch.locked.size(), 102u);
    for (bool locked : lockWatch.locked) EXPECT_TRUE(locked);
    for (bool shown : lockWatch.shownLocked) EXPECT_TRUE(shown) << "the window shows the menus disabled";
    EXPECT_FALSE(state->run.MenuLock);
    ASSERT_TRUE(state->menus.published);
    EXPECT_TRUE(state->menus.published->entries[std::size_t(MenuItemId::N26)].enabled)
        << "and enabled again at once when the scroll ends";
    EXPECT_EQ(state->run.RunMode, kRunScript);
    // The display and menu host point at objects local to this test, so both go back to the
    // fixture's before it returns.
    state->platform.display = watcher;
    state->platform.menus = NullMenuHost::Instance();
}

class EffectCloseTest : public EffectCommandsTest {
  protected:
    // The scripted input closes the window during the effect and answers the quit question with
    // ok.
    EffectCloseTest() : EffectCommandsTest("60 close\n70 answer ok\n") {}
};

TEST_F(EffectCloseTest, AClosingWindowEndsTheEffectAndAsksToQuit) {
    Run("@shake 0");
    // The last frame comes within 500 ms, so the close cut the shake short, and no interrupt is
    // left pending.
    EXPECT_LT(Since(watcher.frames.back()), 500u);
    EXPECT_TRUE(state->run.QuitRequested);
    EXPECT_EQ(state->run.EffectInterrupt, kInterruptNone);
}

}  // namespace
}  // namespace vellum
