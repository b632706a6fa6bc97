/*
 * Tests the text window: building the tinted window picture from the frame and body mask,
 * composing it over the stage into BackBuffer, the fades on open and close, the name plate, the
 * click-wait icon and the full-screen layout. Most tests run after InstallWindowArt and then check
 * bytes of Stage, BackBuffer, the composed picture or the presented screen against values computed
 * from WindowArt with test::WindowByte. Fade length is read from the test clock and from
 * presentCount.
 */
#include "text/text_window.h"

#include <gtest/gtest.h>

#include <functional>

#include "commands/text_commands.h"
#include "core/state_dump.h"
#include "graphics/presentation.h"
#include "graphics/stage_operations.h"
#include "graphics/window_picture.h"
#include "menus/settings_dialog.h"
#include "text/name_plate.h"
#include "text/text_flow.h"
#include "text/text_window_commands.h"
#include "text/window_fixture.h"
#include "text/window_pictures.h"

namespace vellum {
namespace {

using test::pixel;
using test::SamePixels;
using test::WindowArt;

// ---- The window picture -------------------------------------------------------

TEST(WindowPicture, TintFollowsThePlayerOnlyInTheBody) {
    const Surface file = WindowArt::frame();
    const Surface mask = WindowArt::BodyMask();
    // The game's own tint. A case expects a change in the body only where the player's tint
    // differs from this one, in colour or in the fourth (alpha) component.
    const WindowTint game{30, 60, 120, 170};
    const struct {
        const char* what;
        WindowTint player;
        bool colourChanges, alphaChanges;
    } cases[] = {
        {"the game's own", game, false, false},
        {"another colour", {250, 10, 10, 170}, true, false},
        {"another opacity", {30, 60, 120, 40}, false, true},
        {"both", {0, 255, 0, 255}, true, true},
    };
    // A point inside the body and one on the rim. The frame holds colour in its top half and alpha
    // in the half below, so half + y addresses the alpha of row y.
    const int bodyX = 300, bodyY = 80, rimX = 2, rimY = 2;
    const int half = WindowArt::kHeight;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Surface out;
        BuildWindowPicture(file, mask, game, c.player, out);
        ASSERT_EQ(out.width(), file.width());
        ASSERT_EQ(out.height(), file.height());
        // The rim keeps the game's look in both halves.
        EXPECT_TRUE(std::equal(out.row(rimY), out.row(rimY) + 30, file.row(rimY)));
        EXPECT_EQ(out.row(half + rimY)[rimX * 3], file.row(half + rimY)[rimX * 3]);
        const std::uint8_t* body = out.row(bodyY) + bodyX * 3;
        const std::uint8_t* bodyAlpha = out.row(half + bodyY) + bodyX * 3;
        if (c.colourChanges) {
            // A full mask takes the player's colour (x 255/256).
            EXPECT_EQ(body[0], c.player.blue * 255 / 256);
            EXPECT_EQ(body[1], c.player.green * 255 / 256);
            EXPECT_EQ(body[2], c.player.red * 255 / 256);
        } else {
            EXPECT_TRUE(std::equal(body, body + 3, file.row(bodyY) + bodyX * 3));
        }
        // The alpha byte comes from the lower half. For example, opacity 40 gives 40 * 255 / 256 =
        // 39, while an unchanged opacity leaves kBodyAlpha from the art.
        EXPECT_EQ(bodyAlpha[1], c.alphaChanges ? c.player.alpha * 255 / 256 : WindowArt::kBodyAlpha);
    }
}

// An empty frame gives an empty result, even though out had a size before. A missing mask copies
// the frame unchanged. A tiny mask or a one-row frame keeps the frame's size instead of failing.
TEST(WindowPicture, MissingOrOddPicturesDoNotFail) {
    const WindowTint game{1, 2, 3, 4}, player{200, 100, 50, 25};
    Surface out(3, 3);
    BuildWindowPicture(Surface(), WindowArt::BodyMask(), game, player, out);
    EXPECT_TRUE(out.empty());
    const Surface file = WindowArt::frame();
    BuildWindowPicture(file, Surface(), game, player, out);
    EXPECT_TRUE(SamePixels(out, file));
    BuildWindowPicture(file, Surface(5, 1), game, player, out);  // a mask far too small
    EXPECT_EQ(out.width(), file.width());
    BuildWindowPicture(Surface(7, 1), WindowArt::BodyMask(), game, player, out);  // a one-row frame
    EXPECT_EQ(out.height(), 1);
}

// A 4 x 4 cut at (8, -2) has two rows above the source and two columns past its right edge; both
// read as black. Cut row 2, column 0 is source (8, 0), which is 9. With extreme coordinates the
// requested width 100000 is held to kStageWidth.
TEST(WindowPicture, CutAndPutClipToBothPictures) {
    Surface from(10, 10);
    from.fill(9, 9, 9);
    Surface cut;
    CutRectangle(from, 8, -2, 4, 4, cut);
    EXPECT_EQ(cut.width(), 4);
    EXPECT_EQ(cut.row(0)[0], 0);  // above the source: black
    EXPECT_EQ(cut.row(2)[0], 9);
    EXPECT_EQ(cut.row(2)[2 * 3], 0);  // right of the source
    CutRectangle(from, INT32_MIN, INT32_MAX, 100000, 3, cut);
    EXPECT_EQ(cut.width(), kStageWidth);
    Surface to(6, 6);
    // Placed at x = -7, source column 7 lands on target column 0, and row 2 above the placement
    // stays black.
    PutPicture(from, -7, 3, to);
    EXPECT_EQ(to.row(3)[0], 9);
    EXPECT_EQ(to.row(2)[0], 0);
    // Extreme placement coordinates must be clipped away without touching the target.
    PutPicture(from, INT32_MAX, INT32_MIN, to);
}

// ---- Composition, opening and closing -------------------------------------------

class TextWindowTest : public test::WindowFixture {};

// NP03 is absent, so NP04 is never loaded and two plates remain. The frame is stacked colour over
// alpha, twice kHeight tall. The icon strip holds kIconFrames squares side by side.
TEST_F(TextWindowTest, LoadingStopsThePlateListAtTheFirstGap) {
    InstallWindowArt({{"NP01", test::Encoded(Surface(4, 4))},
                      {"NP02", test::Encoded(Surface(4, 4))},
                      {"NP04", test::Encoded(Surface(4, 4))}});
    EXPECT_EQ(state->textWindow.speakerPlates.size(), 2u);
    EXPECT_EQ(state->textWindow.frame.height(), 2 * WindowArt::kHeight);
    EXPECT_EQ(state->textWindow.clickIcon.width(), WindowArt::kIconSize * WindowArt::kIconFrames);
}

TEST_F(TextWindowTest, ComposedWindowIsTheStageBlendedTowardTheFrame) {
    InstallWindowArt();
    RebuildBackBuffer(*state);
    const Surface& composed = state->textWindow.composed;
    ASSERT_EQ(composed.width(), WindowArt::kWidth);
    ASSERT_EQ(composed.height(), WindowArt::kHeight);
    const Surface frame = WindowArt::frame();
    // Corners and inner points of the window at origin (48, 424) are checked. Each composed byte
    // must equal WindowByte of the stage byte, the frame colour and the frame alpha.
    for (const auto& [x, y] : {std::pair{0, 0}, {3, 100}, {350, 80}, {703, 159}}) {
        for (int k = 0; k < 3; ++k) {
            const int stage = pixel(state->surfaces.Stage, 48 + x, 424 + y)[k];
            const int colour = pixel(frame, x, y)[k];
            const int alpha = pixel(frame, x, WindowArt::kHeight + y)[k];
            EXPECT_EQ(pixel(composed, x, y)[k], test::WindowByte(stage, colour, alpha)) << x << "," << y;
        }
    }
    // Hidden: BackBuffer stays the stage.
    EXPECT_TRUE(SamePixels(state->surfaces.BackBuffer, state->surfaces.Stage));
    EXPECT_TRUE(state->textWindow.composedValid);
}

TEST_F(TextWindowTest, OpenFadesInAndLeavesTheWindowOverTheStage) {
    InstallWindowArt();
    const auto before = platform.clock.NowMs();
    CommandWinOpen(*state, "");
    EXPECT_TRUE(TextWindowShown(*state));
    // 256 / 8 steps of 10 ms.
    EXPECT_EQ(platform.clock.NowMs() - before, 320u);
    // At least one present per fade step.
    EXPECT_GE(platform.display.presentCount, 32);
    const Surface& back = state->surfaces.BackBuffer;
    EXPECT_TRUE(SamePixels(screen(), back));
    Surface window;
    // Afterwards the composed window sits at (48, 424) in BackBuffer, and row 423 just above it is
    // still the stage.
    CutRectangle(back, 48, 424, WindowArt::kWidth, WindowArt::kHeight, window);
    EXPECT_TRUE(SamePixels(window, state->textWindow.composed));
    EXPECT_TRUE(std::equal(back.row(423), back.row(424), state->surfaces.Stage.row(423)));
    // The page is left marked for redraw, and neither Busy nor EffectPumping stays set.
    EXPECT_TRUE(state->page.dirty);
    EXPECT_FALSE(state->run.Busy);
    EXPECT_FALSE(state->run.EffectPumping);

    // Opening an open window does nothing.
    const int presents = platform.display.presentCount;
    CommandWinOpen(*state, "");
    EXPECT_EQ(platform.display.presentCount, presents);
}

TEST_F(TextWindowTest, FadeStepsBlendTheTwoPictures) {
    InstallWindowArt();
    // Record the picture shown after the first step: t = 8 at a point in the window.
    struct Recorder : HeadlessDisplay {
        std::vector<std::uint8_t> samples;
        void Present(const PixelView& frame) override {
            HeadlessDisplay::Present(frame);
            samples.push_back(frame.pixels[std::size_t(500) * std::size_t(frame.stride) + 300 * 3]);
        }
    } recorder;
    PlatformServices services = platform.Services();
    services.display = recorder;
    EngineState other(services);
    other.definition = state->definition;
    other.settings = state->settings;
    other.archives = state->archives;
    other.surfaces.Stage = state->surfaces.Stage;
    // BackBuffer starts as the bare stage, so the fade begins from the picture without the window.
    other.surfaces.BackBuffer = state->surfaces.Stage;
    LoadTextWindowPictures(other);
    OpenTextWindow(other);
    ASSERT_GE(recorder.samples.size(), 3u);
    const int without = pixel(other.surfaces.Stage, 300, 500)[0];
    const int with = pixel(other.surfaces.BackBuffer, 300, 500)[0];
    EXPECT_EQ(recorder.samples[0], without);  // t = 0
    // The first step weights the windowed picture 8/256 and the stage 248/256. For example, with =
    // 200 and without = 40 give (1600 + 9920) >> 8 = 45.
    EXPECT_EQ(recorder.samples[1], (with * 8 + without * 248) >> 8);
    EXPECT_EQ(recorder.samples.back(), with);
}

// In skip mode, opening and closing present once each and the clock does not move.
TEST_F(TextWindowTest, SkipOpensAndClosesWithoutAFade) {
    InstallWindowArt();
    state->run.SkipMode = 1;
    const auto before = platform.clock.NowMs();
    OpenTextWindow(*state);
    CloseTextWindow(*state);
    EXPECT_EQ(platform.clock.NowMs(), before);
    EXPECT_EQ(platform.display.presentCount, 2);
    EXPECT_FALSE(TextWindowShown(*state));
}

TEST(TextWindowFade, AClickEndsTheFadeWithTheFinalPicture) {
    // The scripted input holds a click. The fade stops well before its full 320 ms but still ends
    // shown with BackBuffer on screen, and the click is consumed, so EffectInterrupt is back to
    // none.
    test::TestPlatform platform("40 click 400 300\n");
    auto state = platform.MakeState();
    WindowArt::PaintStage(state->surfaces.Stage);
    state->definition.TXW_SIZE_X = 704;
    state->definition.TXW_SIZE_Y = 160;
    state->textWindow.frame = WindowArt::frame();
    state->surfaces.BackBuffer = state->surfaces.Stage;
    OpenTextWindow(*state);
    EXPECT_LT(platform.clock.NowMs(), 100u);
    EXPECT_TRUE(TextWindowShown(*state));
    EXPECT_EQ(state->run.EffectInterrupt, kInterruptNone);
    EXPECT_TRUE(SamePixels(platform.display.LastFrame(), state->surfaces.BackBuffer));
}

// Closing fades back to the stage and resets column, row, wide spacing and colour index, marking
// the page dirty. A second close presents nothing but still resets the cursor.
TEST_F(TextWindowTest, CloseFadesToTheStageAndResetsTheCursor) {
    InstallWindowArt();
    OpenTextWindow(*state);
    state->page.column = 12;
    state->page.row = 3;
    state->page.wideSpacing = true;
    state->page.colourIndex = 4;
    state->page.dirty = false;
    CommandWinClose(*state, "");
    EXPECT_FALSE(TextWindowShown(*state));
    EXPECT_TRUE(SamePixels(state->surfaces.BackBuffer, state->surfaces.Stage));
    EXPECT_TRUE(SamePixels(screen(), state->surfaces.Stage));
    EXPECT_EQ(state->page.column, 0);
    EXPECT_EQ(state->page.row, 0);
    EXPECT_FALSE(state->page.wideSpacing);
    EXPECT_EQ(state->page.colourIndex, 0);
    EXPECT_TRUE(state->page.dirty);

    // Closing a closed window only resets the cursor.
    const int presents = platform.display.presentCount;
    state->page.column = 6;
    CloseTextWindow(*state);
    EXPECT_EQ(state->page.column, 0);
    EXPECT_EQ(platform.display.presentCount, presents);
}

// Changing Stage without MarkTextWindowStale keeps the old composed picture. Once it is stale, the
// body over a black stage becomes WindowByte(0, frame colour, kBodyAlpha).
TEST_F(TextWindowTest, TheComposedPictureIsReusedUntilInvalidated) {
    InstallWindowArt();
    RebuildBackBuffer(*state);
    const Surface first = state->textWindow.composed;
    state->surfaces.Stage.fill(0, 0, 0);
    RebuildBackBuffer(*state);
    EXPECT_TRUE(SamePixels(state->textWindow.composed, first));  // stage change not announced
    MarkTextWindowStale(*state);
    RebuildBackBuffer(*state);
    EXPECT_FALSE(SamePixels(state->textWindow.composed, first));
    EXPECT_EQ(pixel(state->textWindow.composed, 300, 80)[0],
              test::WindowByte(0, pixel(WindowArt::frame(), 300, 80)[0], WindowArt::kBodyAlpha));
}

// Whatever changes the stage under a shown window, the window drawn next is
// the new stage blended with the window art, never a picture kept from before.
TEST_F(TextWindowTest, EveryStageChangeComposesTheShownWindowAgain) {
    // Builds an 800 x 600 plain grey picture and encodes it as archive data.
    const auto grey = [](std::uint8_t v) {
        Surface picture(800, 600);
        picture.fill(v, v, v);
        return test::Encoded(picture);
    };
    // Three backgrounds of different greys, so each change leaves a different stage under the
    // window.
    InstallWindowArt({{"A01", grey(10)}, {"A02", grey(200)}, {"A03", grey(90)}});
    CommandGra(*state, "A01,1");
    CommandWinOpen(*state, "");
    ASSERT_TRUE(TextWindowShown(*state));

    struct StageChange {
        const char* what;
        std::function<void()> run;
    };
    const StageChange changes[] = {
        {"gra", [&] { CommandGra(*state, "A02,1"); }},
        {"bg shown by gra",
         [&] {
             CommandBg(*state, "A03");
             CommandGra(*state, "A03");
         }},
        {"stage effect",
         [&] {
             state->vars.S(11) = 1;  // darken to 8/16
             state->vars.S(13) = 8;
             ShowStage(*state, 1);
         }},
        {"fix, then a rebuild",
         [&] {
             CommandFix(*state, "");
             RebuildBackBuffer(*state);
         }},
    };
    const Surface frame = WindowArt::frame();
    for (const StageChange& change : changes) {
        change.run();
        const Surface& back = state->surfaces.BackBuffer;
        // Three points inside the window, read from BackBuffer at window origin (48, 424) and
        // compared with the current stage blended with the frame.
        for (const auto& [x, y] : {std::pair{3, 100}, {350, 80}, {703, 159}}) {
            const int stage = pixel(state->surfaces.Stage, 48 + x, 424 + y)[0];
            const int expected =
                test::WindowByte(stage, pixel(frame, x, y)[0], pixel(frame, x, WindowArt::kHeight + y)[0]);
            EXPECT_EQ(pixel(back, 48 + x, 424 + y)[0], expected) << change.what << " at " << x << "," << y;
        }
    }
}

// The first toggle sets S(79) to 1 and moves the window to y = 16, redrawing the stage at its old
// place (row 500). The second toggle returns it to y = 424.
TEST_F(TextWindowTest, TogglingThePositionMovesTheWindow) {
    InstallWindowArt();
    OpenTextWindow(*state);
    ToggleTextWindowPosition(*state);
    EXPECT_EQ(state->vars.S(79), 1);
    EXPECT_EQ(TextWindowOrigin(*state).y, 16);
    const Surface& back = state->surfaces.BackBuffer;
    Surface window;
    CutRectangle(back, 48, 16, WindowArt::kWidth, WindowArt::kHeight, window);
    EXPECT_TRUE(SamePixels(window, state->textWindow.composed));
    EXPECT_TRUE(std::equal(back.row(500), back.row(501), state->surfaces.Stage.row(500)));  // the old place
    ToggleTextWindowPosition(*state);
    EXPECT_EQ(state->vars.S(79), 0);
    EXPECT_EQ(TextWindowOrigin(*state).y, 424);
}

TEST_F(TextWindowTest, AWindowOutsideTheStageIsClipped) {
    // Origins and sizes far outside the stage, up to INT32_MIN and INT32_MAX, go through
    // composing, the name plate, a page and the icon. The test passes if all of these run to the
    // end.
    InstallWindowArt();
    state->definition.TXW_OFS_X = -300;
    state->definition.TXW_OFS_Y = 550;
    OpenTextWindow(*state);
    EXPECT_TRUE(TextWindowShown(*state));
    state->definition.TXW_OFS_X = INT32_MAX;
    state->definition.TXW_OFS_Y = INT32_MIN;
    state->definition.NP_OFS_X = INT32_MAX;
    state->definition.TXW_SIZE_X = INT32_MAX;
    MarkTextWindowStale(*state);
    RebuildBackBuffer(*state);
    SetSpeaker(*state, "x");
    ShowPage(*state);
    state->run.WaitKind = kWaitClickNewPage;
    AnimateClickWaitIcon(*state);
}

// ---- Show page, tw_set, the first character ---------------------------------------

TEST_F(TextWindowTest, TheFirstCharacterOpensTheWindowWithoutAFade) {
    InstallWindowArt();
    const auto before = platform.clock.NowMs();
    // A leftover byte on row 2 shows that the first character on a hidden window clears the page
    // before writing. The clock does not move, so no fade ran.
    state->page.text[2][0] = 0x82;
    PutCharacter(*state, "\x82\xA0");
    EXPECT_TRUE(TextWindowShown(*state));
    EXPECT_EQ(platform.clock.NowMs(), before);
    EXPECT_EQ(state->page.text[2][0], 0);  // the page was cleared first
    EXPECT_EQ(state->page.row, 1);
    Surface window;
    CutRectangle(state->surfaces.BackBuffer, 48, 424, WindowArt::kWidth, WindowArt::kHeight, window);
    EXPECT_TRUE(SamePixels(window, state->textWindow.composed));
}

TEST_F(TextWindowTest, TwSetOnlyChangesTheFlag) {
    // tw_set 1 sets the shown flag and clears the page, with no present and no change to
    // BackBuffer. The window appears only at the next ShowPage.
    InstallWindowArt();
    const int presents = platform.display.presentCount;
    state->page.text[1][0] = 'a';
    CommandTwSet(*state, 1);
    EXPECT_TRUE(TextWindowShown(*state));
    EXPECT_EQ(state->page.text[1][0], 0);
    EXPECT_EQ(platform.display.presentCount, presents);
    EXPECT_TRUE(SamePixels(state->surfaces.BackBuffer, state->surfaces.Stage));
    // A page clear now puts the window picture in place, composing it first.
    ShowPage(*state);
    EXPECT_FALSE(SamePixels(state->surfaces.BackBuffer, state->surfaces.Stage));
    CommandTwSet(*state, 0);
    EXPECT_FALSE(TextWindowShown(*state));
    // The state dump reports the flag under "window_shown".
    EXPECT_NE(BuildStateDump(*state).find("\"window_shown\": false"), std::string::npos);
}

// ---- Full-screen layout ----------------------------------------------------------

TEST_F(TextWindowTest, FullScreenLayoutDimsTheStageAndSlidesThePageIn) {
    InstallWindowArt();
    // TXBG_A2 = 100 scales each backdrop byte by 255 - 100 = 155, so a stage byte of 200 becomes
    // 31000 >> 8 = 121. The full-screen layout leaves the composed window invalid.
    state->settings.TXBG_A2 = 100;
    state->vars.S(160) = 1;
    RebuildBackBuffer(*state);
    EXPECT_FALSE(state->textWindow.composedValid);
    const Surface& backdrop = state->surfaces.TextBackdrop;
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(pixel(backdrop, 123, 456)[k], (pixel(state->surfaces.Stage, 123, 456)[k] * 155) >> 8);
    EXPECT_TRUE(SamePixels(state->surfaces.BackBuffer, state->surfaces.Stage));  // not shown yet

    const auto before = platform.clock.NowMs();
    ShowPage(*state);
    EXPECT_TRUE(TextWindowShown(*state));
    // 256 / 24 -> 11 steps of 40 ms.
    EXPECT_EQ(platform.clock.NowMs() - before, 440u);
    EXPECT_TRUE(SamePixels(state->surfaces.BackBuffer, backdrop));
    EXPECT_TRUE(SamePixels(screen(), backdrop));

    // Shown: the next page is drawn at once.
    const auto again = platform.clock.NowMs();
    // Once the layout is shown, ShowPage draws at once, without a slide.
    ShowPage(*state);
    EXPECT_EQ(platform.clock.NowMs(), again);

    // `win_close` belongs to the normal layout: the page stays, cursor and all.
    state->page.column = 8;
    CommandWinClose(*state, "");
    EXPECT_TRUE(TextWindowShown(*state));
    EXPECT_EQ(state->page.column, 8);
    EXPECT_TRUE(SamePixels(screen(), backdrop));
}

TEST_F(TextWindowTest, ModeCommandSwitchesTheLayoutAndMarksTheWindowStale) {
    // Mode 1 sets S(160), sets S(37) to white 0xFFFFFF, and marks the composed window stale.
    InstallWindowArt();
    OpenTextWindow(*state);
    state->vars.S(37) = 0x123456;
    CommandMode(*state, 1);
    EXPECT_EQ(state->vars.S(160), 1);
    EXPECT_EQ(state->vars.S(37), 0xFFFFFF);
    EXPECT_FALSE(state->textWindow.composedValid);
    CommandMode(*state, 0);
    EXPECT_EQ(state->vars.S(160), 0);
}

TEST_F(TextWindowTest, ModeWithTheSameLayoutStillSelectsColourIndexZero) {
    // Even when the layout stays 0, mode still resets the colour index.
    InstallWindowArt();
    state->page.colourIndex = 3;
    CommandMode(*state, 0);
    EXPECT_EQ(state->vars.S(160), 0);
    EXPECT_EQ(state->page.colourIndex, 0);
}

// ---- Speaker and name plate ------------------------------------------------------

TEST(SpeakerTable, TheFirstPresentEntryWithTheExactNameGivesTheColour) {
    // Each NAME entry holds a present flag, the name bytes and a colour. A lookup needs an exact
    // byte match on a present entry, so a longer name or an empty one falls back to white
    // 0xFFFFFF.
    GameDefinition d;
    d.NAME[3] = {true, "\x89\xD4", 0x0000FF};   // red
    d.NAME[5] = {true, "\x89\xD4", 0x00FF00};   // the same name again: the lower index wins
    d.NAME[2] = {false, "\x8C\x8E", 0xFF0000};  // not present
    d.NAME[7] = {true, "\x8C\x8E", 0x123456};
    const struct {
        const char* name;
        std::uint32_t colour;
    } cases[] = {
        {"\x89\xD4", 0x0000FF},
        {"\x8C\x8E", 0x123456},
        {"\x89\xD4\x8C\x8E", 0xFFFFFF},  // not in the table
        {"", 0xFFFFFF},
    };
    for (const auto& c : cases) EXPECT_EQ(SpeakerColourOf(d, c.name), c.colour) << c.name;
}

TEST_F(TextWindowTest, SpeakerColourIsYellowDuringPageReview) {
    // Outside page review the table colour goes to S(37). In kRunPageReview it becomes 0x00FFFF
    // whatever the table says.
    InstallWindowArt();
    state->definition.NAME[1] = {true, "A", 0x0000FF};
    SetSpeaker(*state, "A");
    EXPECT_EQ(state->vars.S(37), 0x0000FF);
    state->run.RunMode = kRunPageReview;
    SetSpeaker(*state, "A");
    EXPECT_EQ(state->vars.S(37), 0x00FFFF);
}

TEST_F(TextWindowTest, PlateInsideTheWindowVanishesWithTheNextPage) {
    // With the plate inside the window, plateBackground is the composed window's area at (16, 8).
    // DrawNamePlate puts plateWork at window origin plus that offset, and the next ShowPage
    // restores the whole composed window over anything drawn there.
    InstallWindowArt();
    OpenTextWindow(*state);
    // What the glyphs would draw: mark the plate work picture as the name.
    const Surface& background = state->textWindow.plateBackground;
    ASSERT_EQ(background.width(), WindowArt::kPlateWidth);
    Surface plateArea;
    CutRectangle(state->textWindow.composed, 16, 8, WindowArt::kPlateWidth, WindowArt::kPlateHeight,
                 plateArea);
    EXPECT_TRUE(SamePixels(background, plateArea));
    DrawNamePlate(*state, "A");
    // The plate went to BackBuffer and the window at window origin + NP offset.
    Surface shown;
    CutRectangle(state->surfaces.BackBuffer, 48 + 16, 424 + 8, WindowArt::kPlateWidth,
                 WindowArt::kPlateHeight, shown);
    EXPECT_TRUE(SamePixels(shown, state->textWindow.plateWork));
    EXPECT_TRUE(SamePixels(screen(), state->surfaces.BackBuffer));
    // Scribble over the plate; the next page puts the window picture back.
    PutPicture(Surface(50, 10), 48 + 16, 424 + 8, state->surfaces.BackBuffer);
    ShowPage(*state);
    Surface window;
    CutRectangle(state->surfaces.BackBuffer, 48, 424, WindowArt::kWidth, WindowArt::kHeight, window);
    EXPECT_TRUE(SamePixels(window, state->textWindow.composed));
}

TEST_F(TextWindowTest, SeparatePlateIsBlendedOverTheStageAndErasedAtEachPage) {
    // With NP_TYPE 1 the plate sits 44 pixels above the window, over the bare stage. Its
    // background is that stage area: SetSpeaker blends the plate art onto it, and ShowPage puts
    // the stage back.
    state->definition.NP_TYPE = 1;
    state->definition.NP_OFS_Y = -44;  // above the window
    InstallWindowArt();
    OpenTextWindow(*state);
    const int px = 48 + 16, py = 424 - 44;
    Surface under;
    CutRectangle(state->surfaces.Stage, px, py, WindowArt::kPlateWidth, WindowArt::kPlateHeight, under);
    EXPECT_TRUE(SamePixels(state->textWindow.plateBackground, under));
    SetSpeaker(*state, "A");
    const Surface plate = WindowArt::Plate();
    for (const auto& [x, y] : {std::pair{1, 1}, {100, 20}}) {
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(pixel(state->surfaces.BackBuffer, px + x, py + y)[k],
                      test::WindowByte(pixel(under, x, y)[k], pixel(plate, x, y)[k],
                                       pixel(plate, x, WindowArt::kPlateHeight + y)[k]));
    }
    ShowPage(*state);
    Surface after;
    CutRectangle(state->surfaces.BackBuffer, px, py, WindowArt::kPlateWidth, WindowArt::kPlateHeight, after);
    EXPECT_TRUE(SamePixels(after, under));
}

// ---- The click-wait icon ----------------------------------------------------------

TEST_F(TextWindowTest, ClickWaitIconCyclesItsFramesOverBackBuffer) {
    InstallWindowArt();
    OpenTextWindow(*state);
    const Surface back = state->surfaces.BackBuffer;
    // A point 5 pixels inside the icon square at window offset (660, 120).
    const int ix = 48 + 660 + 5, iy = 424 + 120 + 5;
    std::vector<int> greys;
    for (int tick = 0; tick < 10; ++tick) {
        AnimateClickWaitIcon(*state);
        greys.push_back(pixel(screen(), ix, iy)[0]);
    }
    // Counter 1 ... 10, frame (c >> 1) mod 4, grey 60 * (frame + 1) x 255/256.
    const std::vector<int> expected = {59, 119, 119, 179, 179, 239, 239, 59, 59, 119};
    // For example, counter 7 gives frame 3 and grey 240 * 255 / 256 = 239, and counter 8 wraps to
    // frame 0 and 59.
    EXPECT_EQ(greys, expected);
    // The icon goes only to the screen: BackBuffer is unchanged, and EndSamePageWait restores the
    // screen from it.
    EXPECT_TRUE(SamePixels(state->surfaces.BackBuffer, back));
    EndSamePageWait(*state);
    EXPECT_TRUE(SamePixels(screen(), back));
    EXPECT_TRUE(state->textWindow.clickIconErased);

    // The icon touches only its own square of the window.
    state->stage.windowPicture.row(10)[10 * 3] = 1;  // drawn straight on the window
    // RefreshWindow shows the altered window picture. Drawing and erasing the icon must then leave
    // pixel (10, 10) alone.
    RefreshWindow(*state);
    AnimateClickWaitIcon(*state);
    EXPECT_EQ(pixel(screen(), 10, 10)[0], 1);
    EndSamePageWait(*state);
    EXPECT_EQ(pixel(screen(), 10, 10)[0], 1);
    EXPECT_EQ(pixel(screen(), ix, iy)[0], pixel(back, ix, iy)[0]);

    // A tick that would show the frame already shown presents nothing.
    AnimateClickWaitIcon(*state);  // counter 12: frame 2
    const int presents = platform.display.presentCount;
    AnimateClickWaitIcon(*state);  // counter 13: frame 2 again
    EXPECT_EQ(platform.display.presentCount, presents);
    AnimateClickWaitIcon(*state);  // counter 14: frame 3
    EXPECT_EQ(platform.display.presentCount, presents + 1);
}

TEST_F(TextWindowTest, InTheFullScreenLayoutTheIconFollowsTheCursor) {
    // In the full-screen layout the icon goes to x = column * 13 + 40 and y = row * 32 + 40, for
    // example (170, 136) for column 10, row 3. It is skipped, leaving clickIconErased set, when
    // its square would pass the screen's last row.
    InstallWindowArt();
    state->vars.S(160) = 1;
    state->run.SkipMode = 1;  // no slide-in
    ShowPage(*state);
    state->run.SkipMode = 0;
    const struct {
        int column, row;
        bool drawn;
    } cases[] = {
        {10, 3, true},
        {0, 16, true},   // 16 * 32 + 40 + 24 = 576
        {0, 17, false},  // 17 * 32 + 40 + 24 = 608 would pass row 599
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        state->page.column = c.column;
        state->page.row = c.row;
        const int before = platform.display.presentCount;
        AnimateClickWaitIcon(*state);
        const int x = c.column * 13 + 40, y = c.row * 32 + 40;
        EXPECT_EQ(state->textWindow.clickIconX, x);
        EXPECT_EQ(state->textWindow.clickIconY, y);
        EXPECT_EQ(state->textWindow.clickIconErased, !c.drawn);
        if (c.drawn) {
            EXPECT_NE(pixel(screen(), x + 3, y + 3)[0], pixel(state->surfaces.BackBuffer, x + 3, y + 3)[0]);
        }
        EXPECT_GE(platform.display.presentCount, before);
    }
}

TEST_F(TextWindowTest, NoIconWhileSkipping) {
    // In skip mode a tick neither presents nor advances clickFrameCounter.
    InstallWindowArt();
    OpenTextWindow(*state);
    state->run.SkipMode = 1;
    const int presents = platform.display.presentCount;
    AnimateClickWaitIcon(*state);
    EXPECT_EQ(platform.display.presentCount, presents);
    EXPECT_EQ(state->textWindow.clickFrameCounter, 0u);
}

// ---- Settings ------------------------------------------------------------------

TEST_F(TextWindowTest, ClosingTheSettingsAfterANewColourRecolorsTheWindowOnScreen) {
    // A new colour and opacity with textStyleChanged set make ApplySettingsAfterClose compose the
    // window again and show it. Pixel (1, 1) lies on the rim, so it keeps its old value.
    InstallWindowArt();
    // The stage is drawn again from its layers on the way: let them hold it.
    state->surfaces.BackgroundLayer = state->surfaces.Stage;
    OpenTextWindow(*state);
    const Surface before = state->textWindow.composed;
    // What the settings dialog's colour sliders leave behind.
    state->settings.TXBG_R = 200;
    state->settings.TXBG_A = 60;
    state->settings.textStyleChanged = true;
    ApplySettingsAfterClose(*state, state->settings.SMode);
    EXPECT_FALSE(SamePixels(state->textWindow.composed, before));
    EXPECT_TRUE(SamePixels(screen(), state->surfaces.BackBuffer));
    // The rim keeps the game's own look.
    EXPECT_EQ(pixel(state->textWindow.composed, 1, 1)[0], pixel(before, 1, 1)[0]);
}

// An EffectInterrupt left over from before the open is not taken as a click, so the full 320 ms
// fade still runs.
TEST_F(TextWindowTest, AClickLeftOverFromAnEarlierEffectDoesNotSkipTheFade) {
    InstallWindowArt();
    state->run.EffectInterrupt = kInterruptClick;  // the click that ended the last `spr`
    const auto before = platform.clock.NowMs();
    CommandWinOpen(*state, "");
    EXPECT_EQ(platform.clock.NowMs() - before, 320u) << "the whole fade ran";
    EXPECT_GE(platform.display.presentCount, 32);
}

}  // namespace
}  // namespace vellum
