/*
 * Tests the quick buttons: hit-testing through HitQuickButton and ButtonPresent under
 * HoverConditions, drawing through RedrawQuickButtons into BackBuffer, and each button's action
 * driven through pointer events, keys and QuickButtonAction. DefineButtons lays out twelve window
 * buttons and one stage button in a GameDefinition. The fixture fills every button sheet with a
 * flat colour and an opaque mask, and fills the stage and BackBuffer with noise. It keeps a copy
 * of BackBuffer so that any change can be counted. Button looks are kept in values numbered from
 * kFirstButtonStateValue, one per button, and the tests read both those values and the drawn
 * pixels.
 */
#include "menus/quick_buttons.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "core/frame_loop.h"
#include "core/play_modes.h"
#include "core/screen_stack.h"
#include "graphics/test_pictures.h"
#include "menus/yes_no_prompt.h"
#include "platform/input_event.h"
#include "script/system_values.h"
#include "support/test_platform.h"

namespace vellum {
namespace {

// The window's x, its y at the bottom, and its y in window position 1 at the top.
constexpr int kWindowX = 8, kWindowY = 440, kWindowY2 = 8;

// Buttons 1 ... 12 in the text window's bottom row, 20 x 10 each, 30 apart;
// QB_M1 and QB_M2 share a place; button 13 on the stage's top right.
void DefineButtons(GameDefinition& d) {
    d.TXW_OFS_X = kWindowX;
    d.TXW_OFS_Y = kWindowY;
    d.TXW_OFS_Y2 = kWindowY2;
    d.TXW_SIZE_X = 784;
    d.TXW_SIZE_Y = 152;
    d.SPD_MAX = 5;
    for (int b = 1; b <= 12; ++b)
        d.QB[std::size_t(b - 1)] = {1, 20, 10, 10 + 30 * (b - 1), 100, 20 * (b - 1), 0};
    // QB_M2 copies QB_M1's entry, so both share one rectangle, and the window position decides
    // which one is present.
    d.QB[kButtonWindowDown - 1] = d.QB[kButtonWindowUp - 1];
    // Button 13 carries a leading 2 and is placed on the stage, 30 x 10 at 700, 10.
    d.QB[12] = {2, 30, 10, 700, 10, 0, 0};
}

// Where button b (1 ... 12) lies on the stage with the window at the bottom.
int ButtonX(int b) {
    // For example, button 9 lies at 8 + 10 + 240 = 258.
    return kWindowX + 10 + 30 * (b - 1);
}
constexpr int kButtonY = kWindowY + 100;

TEST(QuickButtonHitTest, RectanglesAndFilters) {
    GameDefinition d;
    DefineButtons(d);
    HoverConditions play;
    play.autoOn = true;
    HoverConditions position1 = play;
    position1.windowPosition1 = true;
    HoverConditions choice = play;
    choice.interactionOpen = true;
    HoverConditions review = play;
    review.runMode = kRunPageReview;
    HoverConditions autoOff;
    HoverConditions unread = play;
    unread.seenOnly = true;
    HoverConditions locked = play;
    locked.inputLocked = true;
    HoverConditions hidden = play;
    hidden.runMode = kRunRecollection;
    struct Case {
        const char* what;
        int x, y;
        const HoverConditions& conditions;
        int hit;
    };
    // Rectangles include their left and top edges and exclude their right and bottom edges:
    // ButtonX(1) + 20 misses, while ButtonX(2) + 19, kButtonY + 9 hits. The stage button keeps
    // 700, 10 in both window positions.
    const Case cases[] = {
        {"top-left corner is inside", ButtonX(1), kButtonY, play, 1},
        {"right edge is outside", ButtonX(1) + 20, kButtonY, play, 0},
        {"bottom edge is outside", ButtonX(1), kButtonY + 10, play, 0},
        {"last pixel is inside", ButtonX(2) + 19, kButtonY + 9, play, 2},
        {"window position 1 moves window buttons", ButtonX(2), kWindowY2 + 100, position1, 2},
        {"stage button is absolute", 700, 10, play, 13},
        {"stage button ignores the window", 729, 19, position1, 13},
        {"QB_M1 while the window is at the bottom", ButtonX(9), kButtonY, play, kButtonWindowUp},
        {"QB_M2 while it is at the top", ButtonX(9), kWindowY2 + 100, position1, kButtonWindowDown},
        {"window off during a choice", ButtonX(3), kButtonY, choice, 0},
        {"window up during a choice", ButtonX(9), kButtonY, choice, 0},
        {"backlog during a choice", ButtonX(6), kButtonY, choice, 0},
        {"skip during a choice", ButtonX(1), kButtonY, choice, 1},
        {"page review keeps skip", ButtonX(1), kButtonY, review, 1},
        {"page review keeps voice", ButtonX(7), kButtonY, review, 7},
        {"page review drops auto", ButtonX(2), kButtonY, review, 0},
        {"faster needs auto", ButtonX(11), kButtonY, autoOff, 0},
        {"slower needs auto", ButtonX(12), kButtonY, autoOff, 0},
        {"faster with auto", ButtonX(11), kButtonY, play, 11},
        {"skip over unread text", ButtonX(1), kButtonY, unread, 0},
        {"auto over unread text", ButtonX(2), kButtonY, unread, 2},
        {"input lock drops all", ButtonX(2), kButtonY, locked, 0},
        {"quick save only in play", ButtonX(4), kButtonY, hidden, 0},
        {"quick load only in play", ButtonX(5), kButtonY, hidden, 0},
        {"config outside play", ButtonX(8), kButtonY, hidden, 8},
    };
    for (const Case& c : cases) {
        // The window's y follows the case's position, so window buttons move with it.
        const int windowY = c.conditions.windowPosition1 ? kWindowY2 : kWindowY;
        EXPECT_EQ(HitQuickButton(d, c.x, c.y, kWindowX, windowY, c.conditions), c.hit) << c.what;
    }
}

TEST(QuickButtonHitTest, OnlyOneOfTheWindowButtonsIsEverPresent) {
    GameDefinition d;
    DefineButtons(d);
    for (bool position1 : {false, true}) {
        // At each position, exactly one of the two window buttons is present.
        EXPECT_NE(ButtonPresent(d, kButtonWindowUp, position1),
                  ButtonPresent(d, kButtonWindowDown, position1));
    }
    // Button 14 has no entry because QB[13] is left as it was; ids 0 and 20 are out of range.
    EXPECT_FALSE(ButtonPresent(d, 14, false));  // not defined
    EXPECT_FALSE(ButtonPresent(d, 0, false));
    EXPECT_FALSE(ButtonPresent(d, 20, false));
}

class QuickButtonsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        DefineButtons(state->definition);
        state->textWindow.shown = true;
        state->vars.S(kStoryControlsValue) = 1;
        // Every look of every sheet is a distinct flat colour with an opaque
        // mask, so a drawn button is plain to see.
        for (int placement = 0; placement < 2; ++placement)
            for (int look = 0; look < 3; ++look) {
                Surface& sheet = buttons().sheets[std::size_t(placement)][std::size_t(look)];
                sheet.resize(400, 20);
                // The red channel encodes the look: 10, 70 and 130 for looks 0, 1 and 2. Green is
                // 0 on the window sheet and 40 on the stage sheet, and blue is always 200.
                sheet.fill(std::uint8_t(10 + look * 60), std::uint8_t(40 * placement), 200);
                // Rows 10 to 19 of each sheet are set to 255, forming the opaque mask below the
                // ten-row picture.
                for (int y = 10; y < 20; ++y) std::memset(sheet.row(y), 255, std::size_t(sheet.width()) * 3);
            }
        state->textWindow.stageWithWindow = test::NoisePicture(kStageWidth, kStageHeight);
        state->surfaces.BackBuffer = test::NoisePicture(kStageWidth, kStageHeight, 9);
        // A copy kept for comparison after drawing.
        before = state->surfaces.BackBuffer;
    }
    QuickButtonState& buttons() { return state->quickButtons; }
    // The pointer is moved inside the button first so that hover state matches, then hoveredButton
    // is forced and the action runs as a click would run it.
    void Press(int button) {
        PBMouseMove(*state, ButtonX(button) + 1, kButtonY + 1);
        buttons().hoveredButton = button;
        QuickButtonAction(*state, buttons(), state->quickButtonActions);
    }
    // Bytes of BackBuffer that differ from before anywhere.
    int ChangedInside() const {
        const Surface& back = state->surfaces.BackBuffer;
        int changed = 0;
        for (int y = 0; y < kStageHeight; ++y)
            for (int i = 0; i < kStageWidth * 3; ++i) changed += back.row(y)[i] != before.row(y)[i];
        return changed;
    }
    // Pixels of BackBuffer that differ from before and lie outside every
    // present button.
    int ChangedOutsideButtons() const {
        const GameDefinition& d = state->definition;
        // Window buttons are placed by the window position value, just as the code under test
        // places them.
        const bool position1 = state->vars.S(kWindowPositionValue) != 0;
        const int windowY = position1 ? kWindowY2 : kWindowY;
        int changed = 0;
        for (int y = 0; y < kStageHeight; ++y)
            for (int x = 0; x < kStageWidth; ++x) {
                bool inside = false;
                // Ids 1 to 19 are tried in turn; ButtonPresent drops the ones that are not defined
                // or not present.
                for (int b = 1; b <= 19; ++b)
                    inside |= ButtonPresent(d, b, position1) &&
                              ButtonRectOf(d, b, kWindowX, windowY).Contains(x, y);
                if (!inside &&
                    std::memcmp(state->surfaces.BackBuffer.row(y) + x * 3, before.row(y) + x * 3, 3))
                    ++changed;
            }
        return changed;
    }
    const std::uint8_t* Pixel(int x, int y) const { return state->surfaces.BackBuffer.row(y) + x * 3; }

    test::TestPlatform platform;
    std::unique_ptr<EngineState> state = platform.MakeState();
    RunState& run = state->run;
    Surface before;
};

TEST_F(QuickButtonsTest, RedrawDrawsEachButtonInItsLookAndLeavesTheRestExact) {
    state->vars.S(kFirstButtonStateValue + 4) = kLookHovered;  // quick load under the pointer
    // Worked values: (10 * 255) >> 8 = 9 for the normal look, 70 gives 69 for the hovered quick
    // load, 40 gives 39 for the stage sheet's green, and 200 gives 199 for blue.
    RedrawQuickButtons(*state, kRedrawBackBuffer);
    EXPECT_EQ(ChangedOutsideButtons(), 0);
    // An opaque mask gives the sheet's colour * 255 >> 8.
    EXPECT_EQ(Pixel(ButtonX(1), kButtonY)[0], (10 * 255) >> 8);
    EXPECT_EQ(Pixel(ButtonX(5) + 19, kButtonY + 9)[0], (70 * 255) >> 8);  // the last pixel too
    EXPECT_EQ(Pixel(700, 10)[1], (40 * 255) >> 8);                        // the stage sheet
    EXPECT_EQ(Pixel(ButtonX(1), kButtonY)[2], (200 * 255) >> 8);
}

TEST_F(QuickButtonsTest, SkipAndAutoShowTheirOnLook) {
    run.SkipMode = 1;
    run.AutoSpeed = 3;
    RedrawQuickButtons(*state, kRedrawBackBuffer);
    // Skip on and a non-zero auto level set both buttons to the on look, and the skip button draws
    // 130, giving 129.
    EXPECT_EQ(state->vars.S(kFirstButtonStateValue), kLookOn);
    EXPECT_EQ(state->vars.S(kFirstButtonStateValue + 1), kLookOn);
    EXPECT_EQ(Pixel(ButtonX(1), kButtonY)[0], (130 * 255) >> 8);
    run.AutoSpeed = 0;
    RedrawQuickButtons(*state, kRedrawBackBuffer);
    EXPECT_EQ(state->vars.S(kFirstButtonStateValue + 1), kLookNormal);
}

TEST_F(QuickButtonsTest, NothingIsDrawnWhileTheWindowIsHiddenOrAnEffectRuns) {
    state->textWindow.shown = false;
    RedrawQuickButtons(*state, kRedrawWindow);
    // The whole buffer is compared byte for byte.
    EXPECT_EQ(0, std::memcmp(before.data(), state->surfaces.BackBuffer.data(), before.ByteSize()));
    state->textWindow.shown = true;
    run.EffectPumping = true;
    RedrawQuickButtons(*state, kRedrawWindow);
    EXPECT_EQ(0, std::memcmp(before.data(), state->surfaces.BackBuffer.data(), before.ByteSize()));
}

TEST_F(QuickButtonsTest, GameDataOutsideTheStageOrTheSheetIsClipped) {
    // A stage button hanging over the bottom-right corner, its picture
    // lying past the sheet's end, and a window button larger than its sheet.
    state->definition.QB[12] = {2, 60, 30, 780, 590, 390, 5};
    state->definition.QB[0] = {1, 900, 900, -50, 100, 0, 0};
    RedrawQuickButtons(*state, kRedrawWindow);
    EXPECT_EQ(ChangedOutsideButtons(), 0);
}

TEST_F(QuickButtonsTest, HoverLightsTheButtonUnderThePointerOnly) {
    // Button 4 is quick save, and its look is stored at offset 3.
    QuickButtonHover(*state, buttons(), ButtonX(4) + 5, kButtonY + 5);
    EXPECT_EQ(buttons().hoveredButton, kButtonQuickSave);
    EXPECT_EQ(state->vars.S(kFirstButtonStateValue + 3), kLookHovered);
    QuickButtonHover(*state, buttons(), 0, 0);
    EXPECT_EQ(buttons().hoveredButton, kButtonNone);
    EXPECT_EQ(state->vars.S(kFirstButtonStateValue + 3), kLookNormal);
}

TEST_F(QuickButtonsTest, SkipButtonTogglesSkip) {
    Press(kButtonSkip);
    EXPECT_EQ(run.SkipMode, 1);
    EXPECT_EQ(state->vars.S(kSkipSourceValue), kLookOn);
    // The press clears the hovered button.
    EXPECT_EQ(buttons().hoveredButton, kButtonNone);
    Press(kButtonSkip);
    EXPECT_EQ(run.SkipMode, 0);
}

TEST_F(QuickButtonsTest, AutoButtonResumesTheRememberedLevelOrFour) {
    struct Case {
        int remembered, level;
    };
    // A remembered level from 1 to 5 is resumed; 0, 6 and -1 fall back to 4.
    for (const Case c : {Case{0, 4}, Case{2, 2}, Case{5, 5}, Case{6, 4}, Case{-1, 4}}) {
        run.AutoSpeed = 0;
        state->vars.S(kPreferredAutoSpeedValue) = c.remembered;
        Press(kButtonAuto);
        EXPECT_EQ(run.AutoSpeed, c.level) << "remembered " << c.remembered;
    }
    run.AutoSpeed = 3;
    // Turning auto off remembers the level it was at.
    Press(kButtonAuto);
    EXPECT_EQ(run.AutoSpeed, 0);
    EXPECT_EQ(state->vars.S(kPreferredAutoSpeedValue), 3);
}

TEST_F(QuickButtonsTest, WindowOffStopsAutoAndHidesTheWindow) {
    run.AutoSpeed = 2;
    Press(kButtonWindowOff);
    EXPECT_EQ(run.AutoSpeed, 0);
    EXPECT_EQ(run.RunMode, kRunWindowHidden);
    // The button's look returns to normal once the action has run.
    EXPECT_EQ(state->vars.S(kFirstButtonStateValue + 2), kLookNormal);  // the flash ended
}

TEST_F(QuickButtonsTest, QuickSaveFollowsTheSavingRule) {
    test::TempDir saves;
    state->launch.saveDirectory = saves.path();
    state->vars.S(kStoryControlsValue) = 0;  // the script forbids hiding and saving
    Press(kButtonQuickSave);
    // A quick save writes save99.dat under the save directory only when story controls allow
    // saving.
    EXPECT_FALSE(std::filesystem::exists(saves.File("save/save99.dat")));
    state->vars.S(kStoryControlsValue) = 1;
    Press(kButtonQuickSave);
    EXPECT_TRUE(std::filesystem::exists(saves.File("save/save99.dat")));
}

TEST_F(QuickButtonsTest, QuickLoadAsksFirst) {
    Press(kButtonQuickLoad);
    EXPECT_EQ(run.DialogState, 1);
    // The prompt text is compared as raw code-page bytes.
    EXPECT_EQ(state->prompt.message,
              "\x83\x8D\x81\x5B\x83\x68\x82\xB5\x82\xC4\x82\xE6\x82\xEB\x82\xB5\x82\xA2\x82\xC5\x82\xB7\x82"
              "\xA9\x81\x48");
}

TEST_F(QuickButtonsTest, BacklogButtonStopsAutoStaysOnUntilReleasedAndAsksForTheBacklog) {
    run.AutoSpeed = 2;
    Press(kButtonBacklog);
    EXPECT_EQ(run.AutoSpeed, 0);
    EXPECT_EQ(state->vars.S(kFirstButtonStateValue + 5), kLookOn);
    ASSERT_TRUE(state->input.chosenMenuItem.has_value());
    // The backlog is requested by setting the chosen menu item to N4.
    EXPECT_EQ(*state->input.chosenMenuItem, MenuItemId::N4);
    // Releasing the mouse button drops the on look.
    PBMouseUp(*state, true);
    EXPECT_EQ(state->vars.S(kFirstButtonStateValue + 5), kLookNormal);
}

TEST_F(QuickButtonsTest, WindowButtonsMoveTheWindowBetweenItsTwoHeights) {
    Press(kButtonWindowDown);  // absent at the bottom: nothing
    EXPECT_EQ(state->vars.S(kWindowPositionValue), 0);
    Press(kButtonWindowUp);
    EXPECT_EQ(state->vars.S(kWindowPositionValue), 1);
    Press(kButtonWindowUp);  // already up
    EXPECT_EQ(state->vars.S(kWindowPositionValue), 1);
    Press(kButtonWindowDown);
    EXPECT_EQ(state->vars.S(kWindowPositionValue), 0);
}

TEST_F(QuickButtonsTest, UpAndDownKeysActAsTheWindowButtons) {
    FormKeyDown(*state, kKeyUp);
    EXPECT_EQ(state->vars.S(kWindowPositionValue), 1);
    FormKeyDown(*state, kKeyDown);
    EXPECT_EQ(state->vars.S(kWindowPositionValue), 0);
}

// Faster lowers the level by 1 with a floor of 1; slower raises it with a ceiling of 5, the
// SPD_MAX that DefineButtons sets.
TEST_F(QuickButtonsTest, FasterAndSlowerStayWithinTheGauge) {
    struct Case {
        int button, from, to;
    };
    for (const Case c : {Case{kButtonFaster, 3, 2}, Case{kButtonFaster, 1, 1}, Case{kButtonSlower, 4, 5},
                         Case{kButtonSlower, 5, 5}}) {
        run.AutoSpeed = c.from;
        Press(c.button);
        EXPECT_EQ(run.AutoSpeed, c.to) << c.button << " from " << c.from;
    }
}

TEST_F(QuickButtonsTest, SpareButtonsTakeTheClickAndDoNothing) {
    // Button 14 is added as a stage button, 30 x 20 at 600, 10, so 610, 15 lies inside it.
    state->definition.QB[13] = {2, 30, 20, 600, 10, 0, 0};
    PBMouseMove(*state, 610, 15);
    run.WaitKind = kWaitClickNewPage;
    PBMouseDown(*state, true);
    // The spare button swallows the click; a click at 300, 300 reaches the wait and ends it.
    EXPECT_EQ(run.WaitKind, kWaitClickNewPage);  // the click did not end the wait
    PBMouseMove(*state, 300, 300);
    PBMouseDown(*state, true);
    EXPECT_EQ(run.WaitKind, kWaitNone);
}

TEST_F(QuickButtonsTest, NoActionDuringAClickMapOrMapControl) {
    run.InteractionKind = kInteractionClickMap;
    buttons().hoveredButton = kButtonSkip;
    // During a click map, QuickButtonAction returns false and skip stays off.
    EXPECT_FALSE(QuickButtonAction(*state, buttons(), state->quickButtonActions));
    EXPECT_EQ(run.SkipMode, 0);
}

// Over an open element the window stays where it is: moving it would wipe
// the tree's lit layer or a full-screen menu's plates.
TEST_F(QuickButtonsTest, UpAndDownLeaveTheWindowAloneUnderAnOpenElement) {
    for (int kind : {kInteractionChoiceFullText, kInteractionClickMap, kInteractionSelectionTree}) {
        run.InteractionKind = kind;
        FormKeyDown(*state, kKeyUp);
        EXPECT_EQ(state->vars.S(kWindowPositionValue), 0) << "interaction kind " << kind;
    }
}

TEST_F(QuickButtonsTest, TheLitButtonGoesOutWhenThePointerLeavesTheStage) {
    PBMouseMove(*state, ButtonX(kButtonQuickSave) + 1, kButtonY + 1);
    ASSERT_EQ(buttons().hoveredButton, kButtonQuickSave);
    // Leaving the stage does not clear the hover by itself; the next timer tick does.
    PBMouseLeave(*state);
    Timer1Timer(*state);
    EXPECT_EQ(buttons().hoveredButton, kButtonNone);
    EXPECT_EQ(state->vars.S(kFirstButtonStateValue + kButtonQuickSave - 1), kLookNormal);
    PBMouseMove(*state, ButtonX(kButtonQuickSave) + 1, kButtonY + 1);
    EXPECT_EQ(buttons().hoveredButton, kButtonQuickSave) << "and lights again when it comes back";
}

TEST_F(QuickButtonsTest, NothingIsDrawnWhileABackgroundAnimationRuns) {
    // A non-zero activeCount holds back drawing; at zero, the same redraw changes the buffer.
    state->animation.background.activeCount = 2;
    RedrawQuickButtons(*state, kRedrawWindow);
    EXPECT_EQ(ChangedInside(), 0);
    state->animation.background.activeCount = 0;
    RedrawQuickButtons(*state, kRedrawWindow);
    EXPECT_GT(ChangedInside(), 0);
}

// The prompt covered the buttons' state: when it closes they are drawn as
// they are now.
TEST_F(QuickButtonsTest, TheButtonsAreDrawnAgainWhenAPromptCloses) {
    OpenYesNoPrompt(*state, kQuickLoadQuestion, kPromptQuickLoad);
    run.SkipMode = 1;  // the skip button turned on while the prompt was up
    // Closing the prompt redraws the buttons, so the skip button shows its on look, 10 + 2 * 60 =
    // 130 in red.
    ClosePrompt(*state);
    const std::uint8_t* pixel =
        state->surfaces.BackBuffer.row(kButtonY + 2) + std::size_t(ButtonX(kButtonSkip) + 2) * 3;
    // The button's opaque mask blends at 255/256.
    EXPECT_NEAR(pixel[0], 10 + kLookOn * 60, 1) << "the skip button's lit look";
    EXPECT_NEAR(pixel[2], 200, 1);
}

}  // namespace
}  // namespace vellum
