/*
 * Tests the picture-based settings screen: first its layout helpers for hit testing, slider and
 * auto-bar positions and the slide-in frame, then a fixture that installs pictures into an engine
 * state and drives the screen with pointer events and idle passes. Clicks change engine settings
 * at once, while the settings store is written only when the screen closes. Closing restores the
 * stage picture byte for byte. Without a lit picture, or with CONFIG_MODE set, opening falls back
 * to the settings dialog.
 */
#include "menus/config_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/dialog_openers.h"
#include "core/frame_loop.h"
#include "graphics/packed_picture_encoder.h"
#include "graphics/test_pictures.h"
#include "graphics/window_picture.h"
#include "menus/dialog_slot.h"
#include "script/system_values.h"
#include "support/game_builder.h"
#include "support/test_platform.h"

namespace vellum {
namespace {

// A screen laid out in columns: two-way choices on the left, the sliders
// and the auto bar in the middle, the switch lists on the right.
void DefineScreen(GameDefinition& d) {
    d.CFG_GRA = {"CFG_BASE", "CFG_LIT"};
    // Areas are {left, top, right, bottom}, with one area per choice of each two-way setting.
    d.CFG_WM_WIN = {20, 20, 100, 50};
    d.CFG_WM_FULL = {100, 20, 180, 50};
    d.CFG_GM_NORMAL = {20, 60, 100, 90};
    d.CFG_GM_FAST = {100, 60, 180, 90};
    d.CFG_TM_NORMAL = {20, 100, 100, 130};
    d.CFG_TM_FAST = {100, 100, 180, 130};
    d.CFG_MS_STOP = {20, 140, 100, 170};
    d.CFG_MS_NONE = {100, 140, 180, 170};
    d.CFG_MW_SCENE = {20, 180, 100, 210};
    d.CFG_MW_LOG = {100, 180, 180, 210};
    d.CFG_DETAIL = {600, 540, 680, 580};
    d.CFG_CLOSE = {700, 540, 780, 580};
    d.CFG_DEFAULT = {500, 540, 580, 580};
    d.CFG_VOL_DEFAULT = {400, 540, 480, 580};
    d.CFG_VOL_CVTEST = {300, 540, 380, 580};
    // Each slider's track is 220 x 20 from the origin given below it, so the master slider covers
    // x 250..469 at y 20..39.
    d.CFG_VOL_BAR = {220, 20};
    d.CFG_VOL_KNOB = "CFG_KNOB";
    d.CFG_VOL1 = {250, 20};
    d.CFG_VOL2 = {250, 60};
    d.CFG_VOL3 = {250, 100};
    d.CFG_VOL4 = {250, 140};
    d.CFG_AUTO = {250, 200, 450, 220};
    d.CFG_AUTO_KNOB = "CFG_KNOB";
    d.SPD_MAX = 5;
    // Each switch list starts with the size of one switch, 40 x 20, then holds the origin of each
    // switch in order.
    d.CFG_RIGHT_CLICK = {40, 20, 520, 20, 520, 50, 520, 80, 520, 110, 520, 140};
    d.CFG_HSE = {40, 20, 580, 20, 580, 50, 580, 80, 580, 110, 580, 140};
    d.CFG_SOUND = {40, 20, 640, 20, 640, 50, 640, 80, 0, 0};  // the fourth switch is left out
    // Scene options are 30 x 20 each, three to a group, numbered on across groups, so the second
    // group's third option is index 5.
    d.CFG_SHASEL_SIZE = {30, 20};
    d.CFG_SHASEL1 = {20, 300, 60, 300, 100, 300};
    d.CFG_SHASEL2 = {20, 330, 60, 330, 100, 330};
    d.CFG_SHASEL3 = {20, 360, 60, 360, 100, 360};
    // Default volumes that the all-defaults button restores; the tests compare them after
    // EngineVolume.
    d.VOLUME1 = -400;
    d.VOLUME2 = -800;
    d.VOLUME3 = -1200;
}

TEST(ConfigScreenLayout, HitTestTakesTheFirstItemInItsOrderWithExclusiveEdges) {
    GameDefinition d;
    DefineScreen(d);
    // The close button laid over the music slider's track wins: it comes first.
    d.CFG_CLOSE = {440, 140, 470, 160};
    struct Case {
        const char* what;
        int x, y, item;
    };
    // The music slider is the fourth, at y 140..159, so (439, 150) hits it just left of the close
    // button's 440. A switch origin at (0, 0) counts as no switch, and (95, 305) falls between
    // options at 60..89 and 100..129.
    const Case cases[] = {
        {"top-left corner is inside", 20, 20, kConfigWindowMode},
        {"right edge belongs to the next area", 100, 20, kConfigFullScreen},
        {"bottom edge is outside", 20, 50, kConfigNoItem},
        {"text fast", 179, 129, kConfigTextFast},
        {"wheel opens the backlog", 150, 190, kConfigWheelBacklog},
        {"detail", 600, 540, kConfigDetail},
        {"all defaults", 579, 579, kConfigAllDefaults},
        {"voice test", 300, 560, kConfigVoiceTest},
        {"master slider", 250, 20, kConfigFirstSlider},
        {"music slider's far end", 469, 159, kConfigClose},
        {"music slider before the button", 439, 150, kConfigFirstSlider + 3},
        {"auto bar", 300, 210, kConfigAutoBar},
        {"right button's third action", 530, 85, kConfigFirstRightClick + 2},
        {"fifth effect category", 600, 159, kConfigFirstCategory + 4},
        {"voices switch", 650, 55, kConfigVoiceSwitch},
        {"a switch at point zero is unreachable", 0, 0, kConfigNoItem},
        {"second group's third scene option", 100, 330, kConfigFirstSceneOption + 5},
        {"between scene options", 95, 305, kConfigNoItem},
    };
    for (const Case& c : cases) EXPECT_EQ(ConfigItemAt(d, c.x, c.y), c.item) << c.what;
}

TEST(ConfigScreenLayout, SliderValueFollowsThePointerBetweenTheKnobHalves) {
    struct Case {
        const char* what;
        int relativeX, length, knobWidth, value;
    };
    // Values run from -3000 to 0 over the track less half a knob at each end. With 220 and a 20
    // knob that is 10..210, so 11 gives -3000 + 3000 * 1 / 200 = -2985 and 110 gives -1500. When
    // the knob fills the track, 15 lands past its end at 0, while 12 with a 30-wide knob gives
    // -3000.
    const Case cases[] = {
        {"very left end", 0, 220, 20, -3000},
        {"on the left half knob", 10, 220, 20, -3000},
        {"just past it", 11, 220, 20, -2985},
        {"middle", 110, 220, 20, -1500},
        {"right end", 210, 220, 20, 0},
        {"beyond the track", 400, 220, 20, 0},
        {"knob as wide as the track", 15, 20, 20, 0},
        {"knob wider than the track", 12, 20, 30, -3000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SliderValueAt(c.relativeX, c.length, c.knobWidth), c.value) << c.what;
}

TEST(ConfigScreenLayout, AutoKnobRunsFromTheSlowestLevelOnTheLeftToTheFastest) {
    GameDefinition d;
    d.CFG_AUTO = {250, 200, 450, 220};
    struct Case {
        const char* what;
        int spdMax, barWidth, speed, offset, speedAtOffset;
    };
    // Five levels on a 200-wide bar are 50 apart, so level 3 sits at (5 - 3) * 50 = 100 and reads
    // back as 3. A 3-pixel bar puts level 2 at offset 0, which reads back as the slowest level 5.
    // With one or no level, speed 1 sits at 0.
    const Case cases[] = {
        {"slowest at the left end", 5, 200, 5, 0, 5}, {"fastest at the right end", 5, 200, 1, 200, 1},
        {"a middle level", 5, 200, 3, 100, 3},        {"one level only", 1, 200, 1, 0, 1},
        {"no levels defined", 0, 200, 1, 0, 1},       {"a bar narrower than its levels", 5, 3, 2, 0, 5},
    };
    for (const Case& c : cases) {
        d.SPD_MAX = c.spdMax;
        // The bar keeps its left edge at 250 and only its right edge follows each case's width.
        d.CFG_AUTO[2] = d.CFG_AUTO[0] + c.barWidth;
        EXPECT_EQ(AutoKnobOffset(d, c.speed), c.offset) << c.what;
        EXPECT_EQ(AutoSpeedAtOffset(d, c.offset), c.speedAtOffset) << c.what;
    }
}

// A picture whose row r holds r in its first two bytes, so a frame row
// tells which source row it came from.
Surface RowNumbered(std::uint8_t tag) {
    Surface s(kStageWidth, kStageHeight);
    for (int y = 0; y < kStageHeight; ++y) {
        // The slide cases reach row 599, so the row number needs two bytes; the third byte tells
        // the two pictures apart.
        s.row(y)[0] = std::uint8_t(y & 0xFF);
        s.row(y)[1] = std::uint8_t(y >> 8);
        s.row(y)[2] = tag;
    }
    return s;
}

TEST(ConfigScreenSlide, SqueezesTheNewScreenIntoTheTopRowsAndTheOldIntoTheRest) {
    const Surface top = RowNumbered(1), bottom = RowNumbered(2);
    Surface frame;
    struct Case {
        int topRows;
        int frameRow;
        int tag, sourceRow;
    };
    // 153600 is 600 rows times 256, so steps are in 1/256 of a row. Frame row 1 with 32 rows reads
    // (1 * 4800) >> 8 = 18. With 250 rows, 250 * 614 = 153500 is still under 153600, so frame row
    // 250 reads new row 599 and the old screen starts one row later.
    const Case cases[] = {
        // 153600 / 32 = 4800: source row (k * 4800) >> 8 for 32 rows.
        {32, 0, 1, 0},
        {32, 1, 1, 18},
        {32, 31, 1, 581},
        // Then 153600 / 568 = 270 for the old screen.
        {32, 32, 2, 0},
        {32, 33, 2, 1},
        {32, 599, 2, (567 * 270) >> 8},
        // 153600 / 250 = 614 is not exact: a row more of the new screen.
        {250, 250, 1, (250 * 614) >> 8},
        {250, 251, 2, 0},
        {600, 599, 1, 599},
    };
    for (const Case& c : cases) {
        BuildSlideFrame(top, bottom, c.topRows, frame);
        const std::uint8_t* p = frame.row(c.frameRow);
        EXPECT_EQ(p[2], c.tag) << c.topRows << " rows, frame row " << c.frameRow;
        EXPECT_EQ(p[0] | p[1] << 8, c.sourceRow) << c.topRows << " rows, frame row " << c.frameRow;
    }
}

// The base and lit pictures differ only in the first byte of each pixel, which BlueAt reads, so
// that byte tells which picture a point shows.
constexpr std::uint8_t kBaseBlue = 40, kLitBlue = 220;

class ConfigScreenTest : public ::testing::Test {
  protected:
    // Shows a noise picture on the window and keeps a copy, so a test can check that closing the
    // screen restores the stage exactly.
    ConfigScreenTest() {
        DefineScreen(state->definition);
        state->surfaces.BackBuffer = test::NoisePicture(kStageWidth, kStageHeight, 5);
        ShowOnWindow(*state, state->surfaces.BackBuffer);
        before = state->surfaces.BackBuffer;
    }
    // Packs a base, a knob and optionally a lit picture into an archive under the names
    // DefineScreen uses. Without the lit picture, OpenSettings opens the dialog instead.
    void Install(bool withLit = true) {
        Surface base(kStageWidth, kStageHeight), lit(kStageWidth, kStageHeight), knob(20, 10);
        base.fill(kBaseBlue, 0, 0);
        lit.fill(kLitBlue, 0, 0);
        knob.fill(255, 255, 255);
        std::vector<ArchiveEntry> members = {{"CFG_BASE", EncodePackedPicture(base.View())},
                                             {"CFG_KNOB", EncodePackedPicture(knob.View())}};
        if (withLit) members.push_back({"CFG_LIT", EncodePackedPicture(lit.View())});
        test::InstallPictureArchive(*state, platform.files, dir.path(), members);
    }
    // ASSERT_TRUE in a helper only returns from the helper on failure, so the calling test keeps
    // running.
    void Open() {
        Install();
        OpenSettings(*state);
        ASSERT_TRUE(state->run.ConfigOpen);
    }
    // A full click at one point: move, press and release.
    void Click(int x, int y) {
        PBMouseMove(*state, x, y);
        PBMouseDown(*state, true);
        PBMouseUp(*state, true);
    }
    // A few idle passes: the screen closes at the first one after the click.
    void Idle() {
        for (int i = 0; i < 3; ++i) AppIdle(*state);
    }
    void CloseDialog() {
        DialogAction close;
        close.kind = DialogAction::Kind::Close;
        QueueDialogAction(state->dialogs, close);
        RunDialogActions(*state);
    }
    // Reads the first byte of pixel (x, y) in the back buffer, three bytes per pixel.
    std::uint8_t BlueAt(int x, int y) const { return state->surfaces.BackBuffer.row(y)[x * 3]; }
    // Reads one named value back from the platform's settings into a fresh store with the same key
    // path and section, so it shows what was written, not the engine's copy. Any unlisted name
    // returns Vol1.
    int StoredValue(const std::string& name) {
        SettingsStore read;
        read.keyPath = state->settings.keyPath;
        read.section = state->settings.section;
        RereadSettings(read, platform.settings, {name});
        const SettingsStore& r = read;
        if (name == "SMode") return r.SMode;
        if (name == "Delay") return r.Delay;
        if (name == "RC_MODE") return r.RC_MODE;
        if (name == "SE2") return r.SE[2];
        return r.Vol1;
    }

    test::TestPlatform platform;
    std::unique_ptr<EngineState> state = platform.MakeState();
    test::TempDir dir;
    Surface before;
};

TEST_F(ConfigScreenTest, WithOnlyOnePictureTheSettingsDialogOpensAndNothingStaysLocked) {
    Install(false);
    OpenSettings(*state);
    EXPECT_FALSE(state->run.ConfigOpen);
    EXPECT_TRUE(DialogOpen(state->dialogs));
    EXPECT_EQ(OpenDialogCaption(state->dialogs), "設定");
    // After the dialog closes, neither the busy flag nor the menu lock may stay set.
    CloseDialog();
    EXPECT_FALSE(state->run.Busy);
    EXPECT_FALSE(state->run.MenuLock);
}

TEST_F(ConfigScreenTest, ConfigModeAsksForTheDialogEvenWithAScreen) {
    Install();
    // CONFIG_MODE 1 sends OpenSettings to the dialog even though all three pictures are installed.
    state->settings.CONFIG_MODE = 1;
    OpenSettings(*state);
    EXPECT_FALSE(state->run.ConfigOpen);
    EXPECT_TRUE(DialogOpen(state->dialogs));
}

TEST_F(ConfigScreenTest, OpensOverTheStageAndClosingPutsItBackExactly) {
    const std::uint64_t start = platform.clock.NowMs();
    Open();
    EXPECT_TRUE(state->run.MenuLock);
    EXPECT_FALSE(state->run.Busy) << "the screen takes clicks once it has slid in";
    // 32 rows more for each 10 ms tick until all 600 rows show.
    EXPECT_EQ(platform.clock.NowMs() - start, 180u);
    EXPECT_EQ(BlueAt(400, 300), kBaseBlue);
    EXPECT_EQ(BlueAt(30, 30), kLitBlue) << "window mode is the mode in effect";
    // (710, 550) is inside the close button at 700..779 x 540..579.
    Click(710, 550);
    EXPECT_TRUE(state->run.ConfigOpen) << "it slides out at the next idle pass";
    Idle();
    EXPECT_FALSE(state->run.ConfigOpen);
    EXPECT_FALSE(state->run.MenuLock);
    EXPECT_FALSE(state->run.Busy);
    const Surface& shown = CurrentWindowPicture(*state);
    // Compares every byte of the copy taken before opening with the picture now on the window.
    EXPECT_TRUE(std::equal(before.data(), before.data() + before.ByteSize(), shown.data()));
}

TEST_F(ConfigScreenTest, ClicksChangeTheEngineAtOnceAndTheStoreOnlyAtClosing) {
    Open();
    // Counts store writes so far, so the test can show that clicks write nothing and closing
    // writes once.
    const int batches = platform.settings.writeBatches;
    Click(150, 110);  // text fast
    Click(530, 110);  // right button: fourth action
    Click(590, 80);   // third effect category off
    Click(60, 330);   // second scene group: second button
    Click(250, 60);   // voice slider's left end
    EXPECT_EQ(state->settings.Delay, 1);
    EXPECT_EQ(state->input.Delay, 1);
    EXPECT_EQ(state->input.RC_MODE, 3);
    EXPECT_EQ(state->settings.SE[2], 0);
    // The second scene group's choice lands in variable 201 as option index 1.
    EXPECT_EQ(state->vars.V(201), 1);
    EXPECT_EQ(state->settings.Vol1, -7500);
    // (110, 110) is in the text-fast area and (30, 110) in text-normal, so only the new choice is
    // lit.
    EXPECT_EQ(BlueAt(110, 110), kLitBlue);
    EXPECT_EQ(BlueAt(30, 110), kBaseBlue);
    EXPECT_EQ(platform.settings.writeBatches, batches);
    Click(710, 550);
    Idle();
    EXPECT_EQ(platform.settings.writeBatches, batches + 1) << "one batch; the screen mode did not change";
    // No screen-mode change was attempted, since full screen was never chosen.
    EXPECT_TRUE(platform.display.triedBitsPerPixel.empty());
    EXPECT_EQ(StoredValue("Delay"), 1);
    EXPECT_EQ(StoredValue("RC_MODE"), 3);
    EXPECT_EQ(StoredValue("SE2"), 0);
    EXPECT_EQ(StoredValue("Vol1"), -7500) << "stored as -3000, read back in the engine's unit";
}

TEST_F(ConfigScreenTest, DraggingAVolumeSliderFollowsThePointerUntilReleased) {
    Open();
    // (250, 100) is the left end of the third slider's track; the press starts a drag.
    PBMouseMove(*state, 250, 100);
    PBMouseDown(*state, true);
    PBMouseMove(*state, 470, 300);  // far off the track, still dragging
    // x 470 is 220 along the track, beyond its far end at 210, so the value clamps to 0.
    EXPECT_EQ(state->settings.Vol2, 0);
    PBMouseMove(*state, 360, 300);
    // x 360 is 110 along the track, its middle, giving -1500 before conversion.
    EXPECT_EQ(state->settings.Vol2, EngineVolume(-1500));
    PBMouseUp(*state, true);
    // After release, moving back to the left end changes nothing.
    PBMouseMove(*state, 250, 100);
    EXPECT_EQ(state->settings.Vol2, EngineVolume(-1500));
}

TEST_F(ConfigScreenTest, TheAutoBarSetsTheSpeedAutoModeResumesWith) {
    state->vars.S(kPreferredAutoSpeedValue) = 5;
    Open();
    // x 449 is 199 into the 200-wide auto bar, at its right end, which gives the fastest level 1;
    // dragging to x 250 gives the slowest level 5.
    PBMouseMove(*state, 449, 210);
    PBMouseDown(*state, true);
    EXPECT_EQ(state->vars.S(kPreferredAutoSpeedValue), 1);
    PBMouseMove(*state, 250, 210);
    EXPECT_EQ(state->vars.S(kPreferredAutoSpeedValue), 5);
    PBMouseUp(*state, true);
}

TEST_F(ConfigScreenTest, AllDefaultsRestoresTheGamesValues) {
    state->settings.Delay = 1;
    state->settings.RC_MODE = 2;
    state->settings.SE.fill(0);
    state->settings.EFX_CUT = 0;
    state->vars.V(200) = 2;
    state->vars.S(kPreferredAutoSpeedValue) = 2;
    Open();
    // (510, 550) is inside the all-defaults button at 500..579.
    Click(510, 550);
    EXPECT_EQ(state->settings.Delay, 0);
    EXPECT_EQ(state->settings.RC_MODE, 0);
    EXPECT_EQ(state->settings.SE[4], 1);
    EXPECT_EQ(state->settings.EFX_CUT, 1);
    // Volumes come back from VOLUME1 and VOLUME3 in DefineScreen, passed through EngineVolume.
    EXPECT_EQ(state->settings.Vol1, EngineVolume(-400));
    EXPECT_EQ(state->settings.Vol3, EngineVolume(-1200));
    EXPECT_EQ(state->vars.V(200), 0);
    // The preferred auto speed returns to SPD_MAX, which is 5.
    EXPECT_EQ(state->vars.S(kPreferredAutoSpeedValue), 5);
    EXPECT_EQ(BlueAt(510, 550), kBaseBlue) << "the button loses its lit look until the pointer comes back";
}

TEST_F(ConfigScreenTest, HoverLightsOnlyTheButtonsThatLightUp) {
    Open();
    // (610, 550) is on the detail button, which lights on hover.
    PBMouseMove(*state, 610, 550);
    EXPECT_EQ(BlueAt(610, 550), kLitBlue);
    PBMouseMove(*state, 160, 70);  // graphics fast: a choice, not a button
    // Leaving the button unlights it, and the choice now under the pointer does not light on
    // hover.
    EXPECT_EQ(BlueAt(610, 550), kBaseBlue);
    EXPECT_EQ(BlueAt(160, 70), kBaseBlue);
}

TEST_F(ConfigScreenTest, ChoosingFullScreenSwitchesTheModeWhenTheScreenCloses) {
    Open();
    // (120, 30) is in the full-screen choice at 100..179 x 20..49.
    Click(120, 30);
    EXPECT_EQ(state->screen.SMode, kScreenWindow) << "not before closing";
    Click(710, 550);
    Idle();
    EXPECT_EQ(state->screen.SMode, 1);
    EXPECT_EQ(StoredValue("SMode"), 1);
}

TEST_F(ConfigScreenTest, TheDetailButtonStoresTheSettingsBeforeTheDialogShowsThem) {
    Open();
    Click(150, 110);  // text fast
    // The detail button closes the screen at the next idle pass and opens the dialog.
    Click(610, 550);
    Idle();
    EXPECT_FALSE(state->run.ConfigOpen);
    ASSERT_TRUE(DialogOpen(state->dialogs));
    // The text-fast choice is already in the store when the dialog opens.
    EXPECT_EQ(StoredValue("Delay"), 1);
    EXPECT_TRUE(state->run.MenuLock) << "the dialog holds the lock now";
    CloseDialog();
    EXPECT_FALSE(state->run.MenuLock);
}

}  // namespace
}  // namespace vellum
