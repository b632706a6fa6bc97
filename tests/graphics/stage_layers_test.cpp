/*
 * Tests how stage commands build backgrounds, characters, overlays, parts and colours, and how the
 * stage is composed, given effects, restored and shown. The fixture below registers every picture
 * and each test calls Install before its first command, so the archive exists when a command loads
 * a name. Results are read back as grey levels, either from engine surfaces or from the last frame
 * handed to the test display. Presentation counts tell whether a command showed anything at all.
 */
#include "graphics/stage_layers.h"

#include <gtest/gtest.h>

#include <climits>

#include "core/main_window.h"
#include "graphics/presentation.h"
#include "graphics/recording_display.h"
#include "graphics/stage_fixture.h"
#include "graphics/stage_operations.h"
#include "graphics/window_picture.h"
#include "script/interpreter.h"

namespace vellum {
namespace {

using test::BgrAt;
using test::SolidPicture;

// Backgrounds A01 ... A04 of grey 10, 20, 30, 40; characters B1 ... B6 of
// grey 101 ... 106, 100 pixels wide, with full masks (drawn one level darker).
class StageLayersTest : public test::StageFixture {
  protected:
    // Backgrounds get grey 10 × i, so A03 reads 30. Characters with full masks are expected one
    // level darker on the stage: B1 is stored as 101 and read back as 100.
    StageLayersTest() {
        for (int i = 1; i <= 4; ++i) {
            const auto v = std::uint8_t(10 * i);
            AddPicture("A0" + std::to_string(i), SolidPicture(800, 600, v, v, v));
        }
        for (int i = 1; i <= 6; ++i) AddCharacter("B" + std::to_string(i), 100, 600, std::uint8_t(100 + i));
        // Left half colour 250, right half a full mask.
        Surface overlay = SolidPicture(200, 100, 250, 250, 250);
        // Byte 300 of a row is pixel 100, and 300 bytes cover pixels 100 to 199. Overlay pixel 20
        // placed at x 300 therefore lands on stage x 320 and is colour 250, read back as 249.
        for (int y = 0; y < 100; ++y) std::fill_n(overlay.row(y) + 300, 300, std::uint8_t(255));
        AddPicture("O1", overlay);
    }
    // Every test picture here is grey, so the blue byte alone stands for the pixel.
    int grey(const Surface& s, int x, int y) { return BgrAt(s, x, y)[0]; }
    int WindowGrey(int x, int y) {
        // Reads the blue byte at y × stride + x × 3 of the frame the display last received, so it
        // shows what the window holds rather than any engine surface.
        const PixelView v = platform.display.LastFrame();
        return v.pixels[std::size_t(y) * std::size_t(v.stride) + std::size_t(x) * 3];
    }
    const CharacterLayout& Layout() { return state->stage.layout; }
};

TEST_F(StageLayersTest, GraShowsGrbAndBgHoldUntilTheNextGra) {
    Install();
    CommandSpr(*state, "B1");
    EXPECT_EQ(Layout().count, 1);
    CommandGra(*state, "A01,3");
    EXPECT_EQ(WindowGrey(400, 300), 10) << "background shown, character removed";
    EXPECT_EQ(Layout().count, 0);
    EXPECT_EQ(Layout().characterString, "");
    EXPECT_EQ(state->stage.backgroundName, "A01");

    // The present count is taken before the held commands, so any presentation by grb or bg would
    // change it.
    const int shown = platform.display.presentCount;
    CommandGrb(*state, "A02");
    CommandBg(*state, "A03");
    EXPECT_EQ(platform.display.presentCount, shown) << "held: nothing is presented";
    EXPECT_EQ(grey(state->surfaces.BackgroundLayer, 0, 0), 30);
    // The back buffer still holds A01 because the held bg changed only the background layer.
    EXPECT_EQ(grey(state->surfaces.BackBuffer, 0, 0), 10);
    EXPECT_TRUE(state->stage.hold);

    CommandGrb(*state, "A02,4");
    EXPECT_EQ(WindowGrey(0, 0), 20) << "a background with a positive kind is shown even when held";

    CommandGra(*state, "A04");
    EXPECT_FALSE(state->stage.hold);
    EXPECT_EQ(WindowGrey(0, 0), 40);
}

TEST_F(StageLayersTest, AGraTagInsideATextLineChangesTheStageThere) {
    Install();
    CommandGra(*state, "A01,4");
    // With no delay per character, one interpreter step is expected to type the whole line and run
    // the tag inside it.
    state->run.CharDelay = 0;
    StartScript({"a[gra A02,4]b"});
    RunInterpreterStep(*state);
    EXPECT_EQ(state->stage.backgroundName, "A02");
    EXPECT_EQ(WindowGrey(0, 0), 20);
    std::string typed;
    // Collects every non-zero byte of the page's rows, so the typed text reads as one string
    // whatever its layout.
    for (const auto& row : state->page.text)
        for (std::uint8_t b : row)
            if (b != 0) typed.push_back(char(b));
    EXPECT_EQ(typed, "ab") << "the text goes on after the tag";
}

// A size far below zero ends the rectangle before the window starts: nothing
// is shown (the end once wrapped round to far below the window).
TEST_F(StageLayersTest, ARectangleOfFarNegativeSizeShowsNothing) {
    Install();
    CommandGra(*state, "A01,4");
    const int shown = platform.display.presentCount;
    for (int size : {INT_MIN, INT_MIN + 1, -1000000}) {
        // x 771 + width 29 ends exactly on the right edge 800, so only the far negative height
        // decides whether anything is shown.
        PresentWindowRect(*state, 771, -41, 29, size);
        PresentWindowRect(*state, -41, 30, size, 29);
        ShowRectOnWindow(*state, state->surfaces.BackBuffer, 771, -41, 29, size);
    }
    EXPECT_EQ(platform.display.presentCount, shown);
}

TEST_F(StageLayersTest, GraCharacterSidesAndColours) {
    Install();
    CommandGra(*state, "A01,4");
    // "L" puts B1 on the left of a two-position layout, which leaves an empty right position and a
    // trailing comma in the string.
    CommandGra(*state, "B1 L4");
    EXPECT_EQ(Layout().characterString, "B1,");
    EXPECT_EQ(Layout().count, 2);
    CommandGra(*state, "B2 R,4");
    EXPECT_EQ(Layout().characterString, "B1,B2");
    CommandGra(*state, "B3,4");
    EXPECT_EQ(Layout().characterString, "B3");
    EXPECT_EQ(Layout().count, 1);
    // By the colour rules tested below, "Sf00" gives red 240 with green and blue 0, and it clears
    // every character.
    CommandGra(*state, "Sf00,4");
    EXPECT_EQ(BgrAt(state->surfaces.BackBuffer, 5, 5), (std::array<int, 3>{0, 0, 240}));
    EXPECT_EQ(Layout().count, 0);
}

TEST_F(StageLayersTest, CharacterArgumentForms) {
    Install();
    const struct {
        const char* argument;
        int count;
        const char* characters;
        int kind;
    } steps[] = {
        {"b1,b2", 2, "B1,B2", 1},   // upper-cased
        {"-,B3,5", 2, "B1,B3", 5},  // "-" keeps a name; a leading digit is the kind
        {"B1,", 2, "B1,", 1},       // a trailing comma adds an empty position
        {",5", 0, "", 5},           // only an empty first position: no characters
        {"B4,B5,B6,B1", 4, "B4,B5,B6,B1", 1},
        {"", 0, "", 0},
    };
    // The steps run in order on one state, so "-" in the second step keeps B1 from the first.
    for (const auto& s : steps) {
        EXPECT_EQ(SetCharacters(*state, s.argument), s.kind) << s.argument;
        EXPECT_EQ(Layout().count, s.count) << s.argument;
        EXPECT_EQ(Layout().characterString, s.characters) << s.argument;
    }
}

TEST_F(StageLayersTest, SixthCharacterReplacesTheOldestCacheEntry) {
    Install();
    // Six distinct names pass through the cache. B6 lands in slot 0, which shows that the slots
    // are reused from the oldest one.
    for (int i = 1; i <= 6; ++i) SetCharacters(*state, "B" + std::to_string(i));
    const auto& entries = state->stage.cache.entries;
    EXPECT_EQ(entries[0].name, "B6");
    EXPECT_EQ(entries[1].name, "B2");
    // The cache keeps the picture as stored, grey 106, not the darker drawn value.
    EXPECT_EQ(entries[0].colour.width(), 100);
    EXPECT_EQ(grey(entries[0].colour, 0, 0), 106);
    SetCharacters(*state, "B1");
    EXPECT_EQ(entries[1].name, "B1") << "B2 was now the oldest";
    SetCharacters(*state, "B6");
    EXPECT_EQ(state->stage.cache.next, 2) << "a cached name loads nothing";
}

TEST_F(StageLayersTest, ClrbLeftInOneCharacterLayoutStillDrawsPositionOne) {
    Install();
    CommandGra(*state, "A01,4");
    CommandSpr(*state, "B1");
    // B1 is 100 wide and centred on the window, so x 400 lies inside it.
    EXPECT_EQ(WindowGrey(400, 300), 100);
    const int shown = platform.display.presentCount;
    CommandClrb(*state, "L");
    EXPECT_EQ(platform.display.presentCount, shown) << "no digits: nothing shown";
    EXPECT_EQ(Layout().count, 1);
    // Clearing the left position of a one-character layout keeps the count at 1 with an empty
    // name, and a kind 4 show still draws position one.
    EXPECT_EQ(Layout().characterString, ",");
    ShowStage(*state, 4);
    EXPECT_EQ(WindowGrey(400, 300), 100);
    CommandClrb(*state, "4");
    EXPECT_EQ(WindowGrey(400, 300), 10);
}

TEST_F(StageLayersTest, OverlayOrderAndTheStartUpValueThatHidesIt) {
    Install();
    CommandGra(*state, "A01,4");
    CommandSpr(*state, "B1,4");  // columns 350 ... 449
    // The arguments are the overlay name, the kind, then x 300 and y 100, which matches the 320 →
    // overlay pixel 20 trace above.
    CommandOvr(*state, "O1,4,300,100");
    EXPECT_EQ(state->vars.S(35), 1);
    EXPECT_EQ(grey(state->surfaces.Stage, 320, 150), 10) << "S020 = 250: loaded but not drawn";
    state->vars.S(20) = 0;
    ComposeStage(*state);
    EXPECT_EQ(grey(state->surfaces.Stage, 320, 150), 249);
    // x 375 is overlay pixel 75, from its colour half, but it also lies inside B1's columns, so
    // the layer order decides the pixel.
    EXPECT_EQ(grey(state->surfaces.Stage, 375, 150), 100) << "character over the overlay";
    state->vars.S(20) = 1;
    ComposeStage(*state);
    EXPECT_EQ(grey(state->surfaces.Stage, 375, 150), 249) << "overlay over the character";
    state->vars.S(23) = 128;  // half the overlay, the whole picture
    ComposeStage(*state);
    // This works out to (32000 + 1280) >> 8 = 130. The stored 250 is used here, not the drawn 249.
    EXPECT_EQ(grey(state->surfaces.Stage, 320, 150), (128 * 250 + 128 * 10) >> 8);
    CommandOvr(*state, "off,4");
    EXPECT_EQ(state->vars.S(35), 0);
    EXPECT_EQ(grey(state->surfaces.Stage, 320, 150), 10);
}

// Overlay and character places are system values a script may set to any
// int: far places draw nothing and overflow nothing.
TEST_F(StageLayersTest, FarPlacesFromScriptsDrawNothing) {
    Install();
    CommandGra(*state, "A01,4");
    CommandSpr(*state, "B1,4");
    CommandOvr(*state, "O1,4,300,100");
    state->vars.S(20) = 1;
    for (const int far : {INT_MIN, INT_MAX, INT_MIN + 7, INT_MAX - 7}) {
        for (const int level : {0, 128}) {
            // Every value this test treats as a place, S021, S022 and S080 to S099, gets the far
            // value, with the overlay level both off and half.
            state->vars.S(21) = far;
            state->vars.S(22) = far;
            state->vars.S(23) = level;
            for (int i = 80; i < 100; ++i) state->vars.S(i) = far;
            ComposeStage(*state);
            // Only the background grey 10 may remain, both inside the overlay's usual area and at
            // the character's centre.
            EXPECT_EQ(grey(state->surfaces.Stage, 320, 150), 10) << far;
            EXPECT_EQ(grey(state->surfaces.Stage, 400, 300), 10) << far;
        }
    }
}

TEST_F(StageLayersTest, DrawingOrderOfEachLayout) {
    Install();
    for (int i = 80; i < 90; ++i) state->vars.S(i) = 400;  // everyone on one spot
    const struct {
        const char* characters;
        int s24;
        int front;  // the grey of the character in front
    } cases[] = {
        {"B1,B2", 0, 102},       {"B1,B2", 1, 101},       {"B1,B2,B3", 0, 102},
        {"B1,B2,B3,B4", 0, 103}, {"B1,B2,B3,B4", 1, 102}, {"B1,,B3", 0, 103},
    };
    // Each case sets S024 before the layout, then composes. With S024 = 1, two- and four-character
    // layouts bring an earlier position to the front.
    for (const auto& c : cases) {
        state->vars.S(24) = c.s24;
        SetCharacters(*state, c.characters);
        ComposeStage(*state);
        // The expected grey is one below the character's stored value because of the full mask.
        EXPECT_EQ(grey(state->surfaces.Stage, 400, 300), c.front - 1) << c.characters << " S024=" << c.s24;
    }
}

TEST_F(StageLayersTest, CompositesFromTheDefinitionLists) {
    AddCharacter("P1", 10, 10, 77);
    // A ";" line is skipped and ":c1" starts a definition. Its first line is the body and
    // "p1,10,20" places a part relative to it.
    AddScript("_SPRSET", {"; parts", ":c1", "b1", "p1,10,20", ":END", ":LATE", "B2"});
    AddScript("_BGSET", {":night", "A02", "O1,100,50", ":end"});
    Install();
    ReadCompositeLists(*state);
    EXPECT_FALSE(FindDefinition(state->stage.spriteDefinitions, "LATE")) << "nothing after :END is read";

    SetCharacters(*state, "#c1");
    ComposeStage(*state);
    // B1's body spans x 350 to 449, so the 10 × 10 part covers x 360 to 369 and y 20 to 29, drawn
    // at 77 − 1 = 76.
    EXPECT_EQ(grey(state->surfaces.Stage, 365, 25), 76) << "part at the body's left edge + 10, + 20";
    EXPECT_EQ(grey(state->surfaces.Stage, 355, 25), 100);

    Surface target = SolidPicture(800, 600, 1, 1, 1);
    EXPECT_EQ(LoadBackground(*state, "#NIGHT", target), 0);
    EXPECT_EQ(grey(target, 0, 0), 20);
    // The overlay sits at 100, 50, so target (150, 100) is overlay pixel (50, 50) in its colour
    // half: 250 drawn as 249.
    EXPECT_EQ(grey(target, 150, 100), 249);
    Surface untouched = SolidPicture(4, 4, 1, 1, 1);
    // A failed load returns 1 and leaves the target as it was, both for an unknown "#" definition
    // and for a missing picture.
    EXPECT_EQ(LoadBackground(*state, "#NONE", untouched), 1);
    EXPECT_EQ(LoadBackground(*state, "MISSING", untouched), 1);
    EXPECT_EQ(grey(untouched, 0, 0), 1);
}

TEST(StageColours, DigitsPerChannel) {
    const struct {
        const char* name;
        StageColour colour;
    } cases[] = {{"S000", {0, 0, 0}},
                 {"Sggg", {255, 255, 255}},
                 {"SF08", {128, 0, 240}},
                 {"Sa9x", {0, 144, 160}},
                 {"S", {0, 0, 0}}};
    // As the cases show, the letters after "S" set red, green and blue in that order. A hex digit
    // d gives 16 × d, so "SF08" is red 240, green 0 and blue 128; "g" gives 255 and "x" gives 0.
    for (const auto& c : cases) {
        const StageColour got = ColourFromName(c.name);
        EXPECT_EQ(got.blue, c.colour.blue) << c.name;
        EXPECT_EQ(got.green, c.colour.green) << c.name;
        EXPECT_EQ(got.red, c.colour.red) << c.name;
    }
}

TEST_F(StageLayersTest, StageEffects) {
    const struct {
        int effect;
        std::array<int, 3> result;  // of the pixel blue 30, green 60, red 90, S013 = 8
    } cases[] = {{0, {30, 60, 90}}, {1, {15, 30, 45}}, {2, {15, 45, 60}}, {3, {60, 60, 60}}};
    for (const auto& c : cases) {
        state->surfaces.Stage.fill(30, 60, 90);
        state->vars.S(11) = c.effect;
        // S013 is set to 8 for every case, and the expected pixels are taken with it in place.
        state->vars.S(13) = 8;
        ApplyStageEffect(*state);
        EXPECT_EQ(BgrAt(state->surfaces.Stage, 17, 33), c.result) << "effect " << c.effect;
    }
    Surface& stage = state->surfaces.Stage;
    stage.fill(0, 0, 0);
    stage.row(0)[0] = 9;
    // This is the green byte of pixel (20, 10).
    stage.row(10)[3 * 20 + 1] = 7;
    state->vars.S(11) = 4;
    ApplyStageEffect(*state);
    // Effect 4 is expected to turn the picture both ways: (0, 0) moves to (799, 599) and (20, 10)
    // moves to (779, 589).
    EXPECT_EQ(BgrAt(stage, 799, 599)[0], 9);
    EXPECT_EQ(BgrAt(stage, 779, 589)[1], 7);
    EXPECT_EQ(BgrAt(stage, 0, 0)[0], 0);
}

TEST_F(StageLayersTest, DebugOutputStaysInTheEngineFolder) {
    // After "$DEBUG_OUT", each later definition is expected to be written as a BMP file under
    // debug_out. This holds even for a name that steps out of a folder.
    AddScript("_BGSET", {"A02", "$DEBUG_OUT", ":../../EVIL", "A01", ":SKY", "A03", ":END"});
    Install();
    ReadCompositeLists(*state);
    // The path separators of "../../EVIL" are expected to be turned into a file name that stays
    // inside debug_out.
    const auto evil = platform.files.ReadFile(dir.File("debug_out/_.._.._EVIL.bmp"));
    ASSERT_TRUE(evil);
    // That is a 54-byte header followed by 800 × 600 × 3 pixel bytes.
    EXPECT_EQ(evil->size(), 54u + 800u * 600u * 3u);
    EXPECT_EQ((*evil)[0], 'B');
    // The first pixel byte is A01's grey 10, since EVIL's definition is A01.
    EXPECT_EQ((*evil)[54], 10);
    EXPECT_TRUE(platform.files.ReadFile(dir.File("debug_out/SKY.bmp")));
    EXPECT_FALSE(platform.files.FileSize(dir.File("../EVIL.bmp")));
}

TEST_F(StageLayersTest, SprmvInitAndStepwiseMovement) {
    Install();
    test::RecordingDisplay recorder(platform.clock);
    state->platform.display = recorder;
    CommandGra(*state, "A01,4");
    state->vars.S(80) = 7;
    // "init" is expected to overwrite the places, giving S080 = 400 and S089 = 700.
    CommandSprmv(*state, "init");
    EXPECT_EQ(state->vars.S(80), 400);
    EXPECT_EQ(state->vars.S(89), 700);
    CommandSprmv(*state, "B1,400");
    CommandSprmv(*state, "B1,400,0");  // not a multiple of four fields: nothing
    EXPECT_EQ(Layout().count, 0);

    state->vars.S(80) = 100;
    recorder.frames.clear();
    const std::uint64_t start = platform.clock.NowMs();
    // B1 moves from S080 = 100 to 400 over eleven frames, 30 pixels and 30 ms apart. Its left edge
    // is then 100 + 30k − 50.
    CommandSprmv(*state, "B1,400,0,10");
    EXPECT_EQ(state->vars.S(80), 400);
    EXPECT_EQ(Layout().characterString, "B1");
    ASSERT_EQ(recorder.frames.size(), 11u);
    for (int k = 0; k <= 10; ++k) {
        const auto& frame = recorder.frames[std::size_t(k)];
        EXPECT_EQ(frame.ms - start, std::uint64_t(30 * k));
        const int left = 100 + 30 * k - 50;  // centre x minus half the width
        EXPECT_EQ(grey(frame.picture, left, 300), 100) << "step " << k;
        EXPECT_EQ(grey(frame.picture, left - 1, 300), 10) << "step " << k;
    }
    // At the end B1 is centred on 400 and spans 350 to 449, so column 399 is inside it.
    EXPECT_EQ(grey(state->surfaces.BackBuffer, 399, 300), 100);
    EXPECT_FALSE(state->run.Busy);
}

TEST_F(StageLayersTest, PartsSheetOnTheWindowAndFix) {
    Surface sheet = SolidPicture(40, 40, 255, 255, 0);  // aqua
    // The first 60 bytes of each row are 20 pixels, which makes the sheet's top-left 20 × 20 block
    // grey 66.
    for (int y = 0; y < 20; ++y) std::fill_n(sheet.row(y), 60, std::uint8_t(66));
    AddPicture("PARTS", sheet);
    Install();
    CommandGra(*state, "A01,4");
    CommandPartsload(*state, "PARTS");
    EXPECT_EQ(state->vars.S(15), 0);
    // The sheet area (0, 10) to (20, 30) is drawn at (100, 200). Window (100, 215) is sheet (0,
    // 25), which is aqua.
    CommandPtset(*state, "0,10,20,30,100,200");
    EXPECT_EQ(WindowGrey(100, 200), 66);
    EXPECT_EQ(WindowGrey(100, 215), 10) << "aqua is transparent";
    EXPECT_EQ(WindowGrey(120, 200), 10) << "x2 is exclusive";
    EXPECT_EQ(grey(state->surfaces.BackBuffer, 100, 200), 10) << "only the window changes";
    // fix copies what the window shows into both the stage and the back buffer.
    CommandFix(*state, "");
    EXPECT_EQ(grey(state->surfaces.Stage, 100, 200), 66);
    EXPECT_EQ(grey(state->surfaces.BackBuffer, 100, 200), 66);

    const std::uint64_t start = platform.clock.NowMs();
    // The command is expected to take 250 ms of the test clock and to show A02 from (10, 10)
    // onward, while (5, 5) keeps A01.
    CommandDirect(*state, "A02,250,10,10");
    EXPECT_EQ(platform.clock.NowMs() - start, 250u);
    EXPECT_EQ(WindowGrey(10, 10), 20);
    EXPECT_EQ(WindowGrey(5, 5), 10);
}

// Parts drawn on the window last until the next picture is shown there: a
// repaint in between (a typed page) wipes them, and `fix` takes the repaint.
TEST_F(StageLayersTest, RepaintWipesPartsBeforeFix) {
    Surface sheet = SolidPicture(40, 40, 255, 255, 0);
    for (int y = 0; y < 20; ++y) std::fill_n(sheet.row(y), 60, std::uint8_t(66));
    AddPicture("PARTS", sheet);
    Install();
    CommandGra(*state, "A01,4");
    CommandPartsload(*state, "PARTS");
    CommandPtset(*state, "0,0,20,20,100,200");
    ASSERT_EQ(WindowGrey(100, 200), 66);
    // This single byte makes the repainted picture differ from the stage, so the test can tell
    // which one fix takes.
    state->surfaces.BackBuffer.row(300)[0] = 77;  // the repaint differs from the stage
    ShowOnWindow(*state, state->surfaces.BackBuffer);
    EXPECT_EQ(WindowGrey(100, 200), 10);
    CommandPtset(*state, "0,0,20,20,300,200");
    EXPECT_EQ(WindowGrey(100, 200), 10) << "the first parts stay wiped";
    EXPECT_EQ(WindowGrey(300, 200), 66);
    EXPECT_EQ(WindowGrey(0, 300), 77) << "drawn over the repainted picture";
    // fix is expected to take the repaint with the second parts on it, while (100, 200) keeps the
    // background because the first parts were wiped.
    CommandFix(*state, "");
    EXPECT_EQ(grey(state->surfaces.Stage, 0, 300), 77);
    EXPECT_EQ(grey(state->surfaces.Stage, 300, 200), 66);
    EXPECT_EQ(grey(state->surfaces.Stage, 100, 200), 10);
}

// Places near the ends of the int range must not wrap round onto the window.
TEST_F(StageLayersTest, PartsPlacedFarAwayDrawNothing) {
    AddPicture("PARTS", SolidPicture(40, 40, 66, 66, 66));
    Install();
    CommandGra(*state, "A01,4");
    CommandPartsload(*state, "PARTS");
    // INT_MIN and INT_MAX are fed in through V001 and V002 as source and target places.
    state->vars.V(1) = INT_MIN;
    state->vars.V(2) = INT_MAX;
    CommandPtset(*state, "V001,0,20,20,V002,0");  // the cut lands 2^32 - 1 pixels to the right
    CommandPtset(*state, "0,V001,20,20,0,V002");  // and as far down
    // Only the top row and the left column are checked, where a wrapped placement would show.
    for (int x = 0; x < 40; ++x) EXPECT_EQ(WindowGrey(x, 0), 10) << x;
    for (int y = 0; y < 40; ++y) EXPECT_EQ(WindowGrey(0, y), 10) << y;
}

TEST_F(StageLayersTest, RestoreStageFromSavedNames) {
    Install();
    // The lower-case saved name is expected to load as A03, grey 30.
    state->stage.backgroundName = "a03";
    state->stage.layout.characterString = "B2,B5";
    // S035 = 1 is set so the saved overlay name is loaded as well.
    state->vars.S(35) = 1;
    state->stage.overlayName = "O1";
    RestoreStage(*state);
    EXPECT_EQ(grey(state->surfaces.BackgroundLayer, 0, 0), 30);
    EXPECT_EQ(state->stage.OverlayLayer.width(), 200);
    EXPECT_EQ(Layout().count, 2);
    EXPECT_EQ(Layout().characterString, "B2,B5");
}

}  // namespace
}  // namespace vellum
