// The demo's gallery end to end: the title's plate opens it once the evening
// scene has been reached; the pictures the story showed are unlocked, a
// scene replays and the gallery comes back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/engine_state.h"
#include "core/main_window.h"
#include "core/menu_actions.h"
#include "core/play_modes.h"
#include "core/screen_stack.h"
#include "demo_game_support.h"
#include "extras/viewer.h"
#include "graphics/picture_loader.h"
#include "platform/png_writer.h"

namespace vellum {
namespace {

// Drives the demo inside this process, using absolute times in milliseconds.
class DemoGallery : public DemoGame {
  protected:
    void Start() {
        state = StartDemo(platform, saves, game());
        RunMessageLoop(*state, 1500);
    }
    // Moves the pointer first so that the press and release land on (x, y). Passing left = false
    // uses the right button.
    void Click(int x, int y, bool left = true) {
        PBMouseMove(*state, x, y);
        PBMouseDown(*state, left);
        PBMouseUp(*state, left);
    }
    void Run(std::uint64_t ms) {
        // RunMessageLoop takes an absolute time, so each call must advance now before running up
        // to it.
        now += ms;
        RunMessageLoop(*state, now);
    }
    // The window as a PNG, for a look by eye: into VELLUM_SHOT_DIR when set.
    void Shot(const std::string& name) {
        const PixelView frame = platform.display.LastFrame();
        EXPECT_TRUE(WritePng(saves.File(name), frame));
        if (const char* dir = std::getenv("VELLUM_SHOT_DIR")) WritePng(std::string(dir) + "/" + name, frame);
    }
    // Compares one pixel of the last frame with the same pixel of the named picture, 3 bytes per
    // pixel. Returns false if the picture can't be loaded.
    bool ShowsPicture(const char* name, int x, int y) {
        Surface picture;
        if (!LoadPicture(*state, name, picture)) return false;
        const PixelView frame = platform.display.LastFrame();
        const std::uint8_t* shown =
            frame.pixels + std::size_t(y) * std::size_t(frame.stride) + std::size_t(x) * 3;
        return std::equal(shown, shown + 3, picture.row(y) + x * 3);
    }

    test::TempDir saves;
    test::TestPlatform platform;
    std::unique_ptr<EngineState> state;
    // Starts at 1500 because Start has already run the loop up to 1500 ms.
    std::uint64_t now = 1500;
};

TEST_F(DemoGallery, ThePicturesAndScenesReachedComeBackInTheGallery) {
    Start();
    // As the story leaves them: the evening reached, the sky and one frame
    // of the night seen.
    state->vars.E.set(902);
    // Only bits 0 and 3 are set here. The check at 134 shows that opening the gallery adds 2, 4
    // and 6.
    state->vars.cg.set(0);
    state->vars.cg.set(3);
    Run(1500);
    ASSERT_EQ(state->run.InteractionKind, kInteractionChoice);
    const ChoiceMenu& menu = state->choices.menu;
    ASSERT_EQ(menu.count, 3) << "the gallery's plate below the other two";
    // The third plate is two plate pitches below the menu's top. The 20-pixel offset puts the
    // click inside it.
    Click(menu.leftX + 20, menu.topY + 2 * state->definition.SELECT_Y_PITCH + 20);
    Run(1000);
    ASSERT_EQ(state->run.RunMode, kRunViewer);
    const ViewerState& viewer = state->viewer;
    EXPECT_EQ(viewer.view.name, "VIEW_1");
    const auto& states = viewer.entryStates[0];
    EXPECT_EQ((std::array<int, 4>{states[1], states[2], states[3], states[4]}),
              (std::array<int, 4>{kEntryUnlocked, kEntryLocked, kEntryUnlocked, kEntryLocked}));
    EXPECT_EQ(state->vars.cg.SetBits(), (std::vector<int>{0, 2, 3, 4, 6}))
        << "one night frame unlocks all three; the title picture is on page 2";
    Shot("gallery_pictures.png");

    Click(220, 400);
    Run(200);
    // A left click on the night entry shows its picture. The right click below dismisses it,
    // leaving showing false.
    EXPECT_TRUE(ShowsPicture("ANIGHT", 400, 300)) << "the night entry's first picture";
    Shot("gallery_night.png");
    Click(220, 400, false);
    Run(200);
    EXPECT_FALSE(viewer.showing);

    Click(200, 550);
    Run(200);
    EXPECT_EQ(viewer.view.name, "VIEW_2");
    // This only moves the pointer, so the thumbnail is lit by hovering and no click is sent.
    PBMouseMove(*state, 220, 200);
    Run(100);
    EXPECT_TRUE(ShowsPicture("GAL_SCENE_LIT", 122, 200)) << "the pointed thumbnail's rim is lit";
    EXPECT_FALSE(ShowsPicture("GAL_SCENE", 122, 200));
    Shot("gallery_scenes.png");
    // The pointer is already over the thumbnail, so a press and release is enough to start the
    // replay.
    PBMouseDown(*state, true);
    PBMouseUp(*state, true);
    Run(100);
    ASSERT_EQ(state->script.ReplayContext, kReplaySceneFromViewer);
    EXPECT_EQ(std::string(NameView(state->script.currentName)), "SCENE2");
    Run(3000);
    Shot("gallery_replay.png");
    // Choosing this menu entry ends the replay, which returns to the gallery page it came from and
    // clears ReplayContext.
    ChooseMenuByCaption(*state, "回想終了");
    Run(500);
    EXPECT_EQ(state->run.RunMode, kRunViewer);
    EXPECT_EQ(state->script.ReplayContext, 0);
    EXPECT_EQ(viewer.view.name, "VIEW_2");

    // This leaves the gallery and runs the title script again, which waits at its plates.
    Click(720, 550);
    Run(3000);
    EXPECT_EQ(state->run.RunMode, kRunScript);
    EXPECT_EQ(std::string(NameView(state->script.currentName)), "STITLE");
    EXPECT_EQ(state->run.InteractionKind, kInteractionChoice) << "back at the title's plates";
}

}  // namespace
}  // namespace vellum
