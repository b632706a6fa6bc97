// The demo's recollection screen, reached from the title once the story has
// ended: two scenes read are shown, dragged into a record slot and replayed,
// and the screen comes back after the last one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/engine_state.h"
#include "core/main_window.h"
#include "core/play_modes.h"
#include "core/screen_stack.h"
#include "demo_game_support.h"
#include "platform/png_writer.h"
#include "script/load_script.h"
#include "script/system_values.h"

namespace vellum {
namespace {

class DemoRecollection : public DemoGame {
  protected:
    void Start() {
        platform = std::make_unique<test::TestPlatform>("");
        state = StartDemo(*platform, saves, game());
        state->vars.G(1) = 1;  // the story was read to its end
        // The story has loaded the first two scenes.
        for (const char* scene : {"SCENE1", "SCENE2"}) LoadScript(*state, scene, ScriptTarget::Auxiliary);
    }
    void PlayTo(std::uint64_t ms) {
        now = ms;
        RunMessageLoop(*state, ms);
    }
    void Click(int x, int y) {
        PBMouseMove(*state, x, y);
        PBMouseDown(*state, true);
        PBMouseUp(*state, true);
    }
    // Drags, then lets the double-click time run out.
    void Drag(int fromX, int fromY, int toX, int toY) {
        PBMouseMove(*state, fromX, fromY);
        PBMouseDown(*state, true);
        PBMouseMove(*state, (fromX + toX) / 2, (fromY + toY) / 2);
        PBMouseMove(*state, toX, toY);
        PBMouseUp(*state, true);
        PlayTo(now + 500);
    }
    // Kept in the system's temporary folder for a look by eye.
    void Shot(const std::string& name) {
        const auto path = std::filesystem::temp_directory_path() / ("vellum_recollection_" + name + ".png");
        EXPECT_TRUE(WritePng(path.string(), platform->display.LastFrame())) << path;
    }
    std::string Script() const { return std::string(NameView(state->script.currentName)); }

    test::TempDir saves;
    std::unique_ptr<test::TestPlatform> platform;
    std::unique_ptr<EngineState> state;
    std::uint64_t now = 0;
};

TEST_F(DemoRecollection, TheScreenReplaysASlotAndGivesTheTitleBack) {
    Start();
    PlayTo(3000);
    ASSERT_EQ(state->run.InteractionKind, kInteractionChoice);
    const ChoiceMenu& menu = state->choices.menu;
    ASSERT_GE(menu.count, 4) << "the recollection is the title's last plate";
    Click(menu.leftX + 20, menu.topY + (menu.count - 1) * state->definition.SELECT_Y_PITCH + 20);
    PlayTo(4000);
    ASSERT_EQ(state->run.RunMode, kRunRecollection);

    // A titled header row, then the two scenes read and the third locked.
    const GridPage& page = state->recollection.screen.page;
    EXPECT_EQ(page.cells[3], 2);
    EXPECT_EQ(page.cells[4], 3);
    EXPECT_EQ(page.cells[9], 0);
    PBMouseMove(*state, 30, 175);
    Shot("screen");

    Drag(30, 175, 600, 200);
    Drag(200, 175, 600, 400);
    const auto slot = SlotEntries(state->recollectionRecords, 0);
    ASSERT_EQ(slot[0], 2);
    ASSERT_EQ(slot[1], 3);
    PBMouseMove(*state, 600, 175);
    Shot("slot");

    Click(700, 560);
    EXPECT_EQ(Script(), "k_SCENE1");
    bool sawSecond = false;
    for (std::uint64_t t = now + 500; t < 60000 && !(sawSecond && state->run.RunMode == kRunRecollection);
         t += 500) {
        PlayTo(t);
        if (Script() == "k_SCENE2" && state->run.WaitKind != kWaitNone && !sawSecond) {
            sawSecond = true;
            Shot("scene");
        }
        ReadOn(*state);
    }
    ASSERT_TRUE(sawSecond);
    ASSERT_EQ(state->run.RunMode, kRunRecollection) << "the screen after the last scene";
    EXPECT_EQ(state->vars.S(kRequestedTrackValue), 11);
    EXPECT_EQ(Script(), "STITLE");
    Shot("back");

    Click(600, 560);  // leave: the title goes on after `kaisou`
    PlayTo(now + 3000);
    EXPECT_EQ(state->run.RunMode, kRunScript);
    EXPECT_EQ(state->run.InteractionKind, kInteractionChoice);
}

}  // namespace
}  // namespace vellum
