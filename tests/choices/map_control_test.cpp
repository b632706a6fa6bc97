/*
 * Drives the map screen through a fixture engine. SetUp gives it a map picture, a date card, a
 * plain and a lit icon sheet per character, and a MAPCTRL list with two places, then loads that
 * list into the screens. Each fixture test writes a MAIN script that stores character places in
 * V301 onward, opens the map and sets V010 after it, so V010 shows whether the script went past
 * the map. The free tests call IconPosition and MapIconAt directly. The rest read window pixels,
 * the hovered character, V300 and the run mode after pointer moves, clicks and idle passes.
 */
#include "choices/map_control.h"

#include <gtest/gtest.h>

#include "choices/tree_fixture.h"
#include "core/frame_loop.h"
#include "core/play_modes.h"
#include "core/screen_stack.h"
#include "graphics/presentation.h"
#include "script/system_values.h"

namespace vellum {
namespace {

// Same colour as the map01 picture in SetUp, so a window pixel equal to it shows the bare map.
constexpr std::array<int, 3> kMapColour{30, 90, 30};

// An icon sheet: its image (one colour) left of a full mask.
Surface IconSheet(std::uint8_t blue, std::uint8_t green, std::uint8_t red) {
    // Twice as wide as tall: the image fills the left square, and the white fill left in the right
    // square serves as the mask.
    Surface s(2 * kMapIconSize, kMapIconSize);
    s.fill(255, 255, 255);
    for (int y = 0; y < kMapIconSize; ++y)
        for (int x = 0; x < kMapIconSize; ++x) {
            // Each row holds 3 bytes per pixel in blue, green, red order, the order BgrAt reads
            // back.
            std::uint8_t* p = s.row(y) + x * 3;
            p[0] = blue;
            p[1] = green;
            p[2] = red;
        }
    return s;
}

// Place 1 at (400, 300), place 2 at (100, 100). Character k's icon is blue
// 20 k, lit green; the date cards are red.
class MapControlTest : public test::ScreenFixture {
  protected:
    void SetUp() override {
        AddPicture("map01", test::SolidPicture(800, 600, 30, 90, 30));
        AddPicture("hizuke01", IconSheet(0, 0, 250));
        AddPicture("hizuke03", test::StackedPlate(40, 20, 0, 0, 240));
        // Names run mpi_01, mpi_02 and so on, padded with a zero below 10. Suffix 1 is the plain
        // icon, blue 20 k so characters tell apart by blue; suffix 2 is the lit icon in green.
        for (int k = 1; k <= kMapCharacterCount; ++k) {
            const std::string name = std::string("mpi_") + (k < 10 ? "0" : "") + std::to_string(k);
            AddPicture(name + "1", IconSheet(std::uint8_t(20 * k), 0, 0));
            AddPicture(name + "2", IconSheet(0, 250, 0));
        }
        // Place 1 at (400, 300) and place 2 at (100, 100); the ':END' line closes the list.
        AddScript("MAPCTRL", {"1,400,300", "2,100,100", ":END"});
        Install();
        LoadMapControlData(screens());
    }
    // MAIN places the characters, opens the map and sets V010 afterwards.
    void OpenMapWith(const std::vector<std::string>& placements) {
        std::vector<std::string> lines = placements;
        // V008 is set to 1 before @map, and the '!V010=1' after it runs only once the map hands
        // the script back.
        lines.insert(lines.end(), {"!V008=1", "@map", "!V010=1"});
        AddScript("MAIN", lines);
        StartMain();
        // The tests that follow expect the map to be open after this single step.
        Step();
    }
    MapControlState& map() { return screens().screens.map; }
    std::array<int, 3> WindowAt(int x, int y) { return test::BgrAt(Window(), x, y); }
};

TEST(MapIcons, StandInARowCentredOnTheirPlace) {
    // The table is indexed from 0, so places[2] is place 3, the place the calls below name.
    MapPlaces places{};
    places[2] = {400, 300};
    struct Case {
        int n;
        std::vector<int> xs;
    };
    // Icons stand 56 apart and are centred on X = 400: 2 icons at 400 - 28 and 400 + 28, 3 icons
    // at 400 - 56, 400 and 400 + 56.
    const Case cases[] = {{1, {400}}, {2, {372, 428}}, {3, {344, 400, 456}}};
    for (const Case& c : cases)
        for (int j = 0; j < c.n; ++j) {
            EXPECT_EQ(IconPosition(places, 3, j, c.n).x, c.xs[std::size_t(j)]) << c.n << " icons, icon " << j;
            EXPECT_EQ(IconPosition(places, 3, j, c.n).y, 300);
        }
}

TEST(MapIcons, AreHitInsideTheirRightAndBottomEdgesOnly) {
    MapControlState map;
    map.places[0] = {400, 300};
    // Character 5 stands alone at the first place. The cases show its hit box is x 401 to 456 and
    // y 301 to 356, so the left and top edges miss.
    map.standing[0][0] = 5;
    map.standingCount[0] = 1;
    struct Case {
        const char* what;
        int x, y;
        int character;
    };
    const Case cases[] = {
        {"left edge", 400, 310, 0},   {"just inside the left edge", 401, 310, 5},
        {"right edge", 456, 310, 5},  {"right of it", 457, 310, 0},
        {"top edge", 410, 300, 0},    {"just inside the top edge", 410, 301, 5},
        {"bottom edge", 410, 356, 5}, {"below it", 410, 357, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(MapIconAt(map, c.x, c.y).character, c.character) << c.what;
}

TEST_F(MapControlTest, ShowsTheMapDateAndIconsAndTakesTheRunMode) {
    // Characters 1 to 3 share place 1, so they stand at 344, 400 and 456; character 4 stands alone
    // at place 2.
    OpenMapWith({"!V301=1", "!V302=1", "!V303=1", "!V304=2"});
    EXPECT_EQ(state->run.RunMode, kRunMapControl);
    EXPECT_EQ(WindowAt(10, 590), kMapColour);
    // The window reads one below each colour in the sheets: red 250 shows as 249, and blue 20 k as
    // 20 k - 1.
    EXPECT_EQ(WindowAt(360, 505)[2], 249) << "the date card at (352, 500)";
    EXPECT_EQ(WindowAt(350, 320)[0], 19) << "character 1 at X - 56";
    EXPECT_EQ(WindowAt(410, 320)[0], 39) << "character 2 at X";
    EXPECT_EQ(WindowAt(470, 320)[0], 59) << "character 3 at X + 56";
    EXPECT_EQ(WindowAt(110, 120)[0], 79) << "character 4 alone at place 2";
    // An idle pass with no pointer event leaves the map waiting, so V010 stays 0.
    AppIdle(*state);
    EXPECT_EQ(state->vars.V(10), 0) << "the script waits for a character";
}

TEST_F(MapControlTest, TheIconUnderThePointerLightsUpAndGoesOutAgain) {
    OpenMapWith({"!V301=1", "!V302=1"});
    // Two icons at place 1 stand at 372 and 428, so x 440 falls on character 2's icon.
    PBMouseMove(*state, 440, 320);
    EXPECT_EQ(map().hovered, 2);
    // Green 250 shows as 249: the lit sheet replaces character 2's image, while character 1 keeps
    // its blue.
    EXPECT_EQ(WindowAt(440, 320), (std::array<int, 3>{0, 249, 0}));
    EXPECT_EQ(WindowAt(390, 320)[0], 19);
    PBMouseMove(*state, 600, 100);
    EXPECT_EQ(map().hovered, 0);
    EXPECT_EQ(WindowAt(440, 320)[0], 39);
}

TEST_F(MapControlTest, ALeftClickOnACharacterChoosesItAndTheStoryGoesOn) {
    // Character 1 goes to place 2 and character 3 stands alone at place 1, so (410, 320) is on
    // character 3 and V300 gets 3.
    OpenMapWith({"!V301=2", "!V303=1"});
    PBMouseMove(*state, 410, 320);
    PBMouseDown(*state, true);
    EXPECT_EQ(state->vars.V(300), 3);
    // The click hands the run mode back to the script, and the next step runs the line after @map.
    EXPECT_EQ(state->run.RunMode, kRunScript);
    Step();
    EXPECT_EQ(state->vars.V(10), 1);
}

TEST_F(MapControlTest, OtherClicksDoNothing) {
    struct Case {
        const char* what;
        int x, y;
        bool left;
    };
    const Case cases[] = {
        {"the right button on a character", 410, 320, false},
        {"the left button beside the icons", 600, 100, true},
    };
    for (const Case& c : cases) {
        OpenMapWith({"!V301=1"});
        // 77 is a marker: a click that chose nothing must leave V300 and the map as they were.
        state->vars.V(300) = 77;
        PBMouseMove(*state, c.x, c.y);
        PBMouseDown(*state, c.left);
        EXPECT_EQ(state->vars.V(300), 77) << c.what;
        EXPECT_EQ(state->run.RunMode, kRunMapControl) << c.what;
        // Puts the run mode back so the next case's MAIN starts from a running script, not from
        // the open map.
        state->run.RunMode = kRunScript;
    }
}

// A pointer that does not move still lights the icon under it, at the
// map's sixteenth idle pass.
TEST_F(MapControlTest, EverySixteenthIdlePassLooksAtThePointer) {
    OpenMapWith({"!V301=1"});
    state->input.mouseX = 410;
    state->input.mouseY = 320;
    // The pointer is set without a move event, so only the idle passes can find it, and the first
    // 15 passes do not look.
    for (int pass = 1; pass < kMapHoverIdlePasses; ++pass) state->screens.mapControl.IdlePass(0);
    EXPECT_EQ(map().hovered, 0);
    state->screens.mapControl.IdlePass(0);
    EXPECT_EQ(map().hovered, 1);
}

// A map without a character on it could never be answered: V300 = 0 and
// the script goes on. Places outside 1 ... 8 put nobody on the map.
TEST_F(MapControlTest, AMapWithNobodyOnItLetsTheScriptGoOn) {
    const std::vector<std::string> cases[] = {{}, {"!V301=9", "!V312=-1"}};
    for (const auto& placements : cases) {
        // V300 starts at 5 and V010 at 0, so the checks can see the map write 0 and the script
        // reach V010.
        state->vars.V(300) = 5;
        state->vars.V(10) = 0;
        OpenMapWith(placements);
        EXPECT_EQ(state->run.RunMode, kRunScript);
        EXPECT_EQ(state->vars.V(300), 0);
        Step();
        EXPECT_EQ(state->vars.V(10), 1);
    }
}

TEST_F(MapControlTest, ACharacterOutsideThePlacesIsLeftOff) {
    // Character 1 asks for place 9, which the map skips. Character 2 then stands alone at X = 400
    // and is not pushed aside.
    OpenMapWith({"!V301=9", "!V302=1"});
    ASSERT_EQ(state->run.RunMode, kRunMapControl);
    EXPECT_EQ(WindowAt(410, 320)[0], 39) << "character 2 stands alone at X";
}

// The date panel: the date card S110 at (15, 15) of the story's picture,
// with its mask below it, only while it is wanted and can be seen.
TEST_F(MapControlTest, TheDatePanelShowsOnlyInTheStorysNormalLayout) {
    struct Case {
        const char* what;
        int panel, layout, runMode, replay;
        bool drawn;
    };
    const Case cases[] = {
        {"S004 on", 1, 0, kRunScript, 0, true},
        {"S004 off", 0, 0, kRunScript, 0, false},
        {"the full-screen text layout", 1, 1, kRunScript, 0, false},
        {"on the map", 1, 0, kRunMapControl, 0, false},
        {"in a scene replay", 1, 0, kRunScript, 1, false},
    };
    for (const Case& c : cases) {
        state->surfaces.BackBuffer.fill(10, 10, 10);
        // S110 = 3 matches the hizuke03 plate from SetUp, 40 x 20 in red 240 over its mask, which
        // reads as 239 at (20, 20). (20, 40) lies below the plate's bottom at 35, so the mask
        // never reaches the picture.
        state->vars.S(kDatePanelValue) = c.panel;
        state->vars.S(110) = 3;
        state->vars.S(kTextLayoutValue) = c.layout;
        state->run.RunMode = c.runMode;
        state->script.ReplayContext = c.replay;
        // Each failing case turns one condition off: the panel value, the text layout, the map run
        // mode or a replay context.
        DrawDatePanel(screens());
        EXPECT_EQ(test::BgrAt(state->surfaces.BackBuffer, 20, 20)[2], c.drawn ? 239 : 10) << c.what;
        EXPECT_EQ(test::BgrAt(state->surfaces.BackBuffer, 20, 40)[2], 10) << c.what;
    }
}

TEST_F(MapControlTest, TheDatePanelIsDrawnWhenTheBackBufferIsBuilt) {
    state->surfaces.Stage.fill(10, 10, 10);
    state->vars.S(kDatePanelValue) = 1;
    state->vars.S(110) = 3;
    // Rebuilding the back buffer from the stage also lays the panel over it, with no separate
    // DrawDatePanel call.
    RebuildBackBuffer(*state);
    EXPECT_EQ(test::BgrAt(state->surfaces.BackBuffer, 20, 20)[2], 239);
}

}  // namespace
}  // namespace vellum
