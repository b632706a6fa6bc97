/*
 * Plays short roll scripts through the staff-roll fixture and checks the frames shown, what
 * BackBuffer and Stage hold afterwards, and how long the virtual clock ran. Each PlayRoll call
 * resets the watcher, so every check sees only the frames of the latest call. Parameterised suites
 * cover picture fades, block placement inside the text rectangle, waits measured from a time base,
 * and input. The close cases declare their own fixture, because a plain TestWithParam has none.
 */
#include "extras/roll_player.h"

#include <gtest/gtest.h>

#include "extras/staff_roll_fixture.h"

namespace vellum {
namespace {

using test::BgrAt;
using test::kGrey;
using test::kPictureOne;
using test::NamedPixel;
using test::Pixel;
using test::Weighted;

// Input text such as timed clicks is handed on to the fixture; the default empty string gives no
// input.
class RollPlayerTest : public test::StaffRollFixture {
  protected:
    explicit RollPlayerTest(const std::string& input = "") : test::StaffRollFixture(input) {}
};

struct PictureFade {
    const char* line;
    // The fade step each picture mode gives, as the instantiation below pairs them.
    int step;  // opacity added every 30 ms; 0: at once
};

class RollPictureFade : public RollPlayerTest, public ::testing::WithParamInterface<PictureFade> {};

TEST_P(RollPictureFade, AddsItsStepEvery30MsOverWhatTheWindowShowed) {
    const int step = GetParam().step;
    const std::uint64_t took = PlayRoll({GetParam().line});
    // A step of 16 gives 256 / 16 - 1 = 15 blended frames, and a step of 8 gives 31. Step 0 gives
    // none, so only the final frame, showing the whole picture, is expected.
    const std::size_t blended = step == 0 ? 0 : std::size_t(256 / step - 1);
    ASSERT_EQ(watcher.frames.size(), blended + 1);
    for (std::size_t k = 0; k < blended; ++k) {
        EXPECT_EQ(Since(watcher.frames[k]), 30 * k) << "frame " << k;
        // Frame k is presented at 30 * k ms and puts weight step * (k + 1) on the picture over
        // what the window showed before, which is the named pixel.
        EXPECT_EQ(BgrAt(watcher.frames[k].picture, 10, 20),
                  Weighted(kPictureOne, NamedPixel(10, 20), step * int(k + 1)))
            << "frame " << k;
    }
    // The roll takes exactly as long as its blends, for example 15 * 30 = 450 ms at step 16; the
    // wait cases below rely on that figure.
    EXPECT_EQ(took, 30 * blended);
    EXPECT_EQ(BgrAt(watcher.last, 10, 20), kPictureOne);
    EXPECT_EQ(BgrAt(state->surfaces.BackBuffer, 799, 599), kPictureOne);
    for (int mode : watcher.modes) EXPECT_EQ(mode, kRunStaffRoll);
}

// No mode and mode 1 give step 16, mode 2 gives step 8, and modes 0 and 7 show the picture at
// once. The lower-case line shows that commands are read in any case.
INSTANTIATE_TEST_SUITE_P(Modes, RollPictureFade,
                         ::testing::Values(PictureFade{"*GRA P1", 16}, PictureFade{"*gra p1,2", 8},
                                           PictureFade{"@GRA P1,0", 0}, PictureFade{"*GRA P1,7", 0}));

TEST_F(RollPlayerTest, AMissingPictureLeavesTheStageAndWindowAsTheyWere) {
    PlayRoll({"*GRA NOSUCH"});
    EXPECT_TRUE(watcher.frames.empty());
    EXPECT_EQ(BgrAt(state->surfaces.Stage, 0, 0), kGrey);
}

// Each bound pair is a half-open range of stage rows.
struct BlockLayout {
    std::vector<std::string> lines;
    int firstRowFrom, firstRowTo;  // where the first inked row may lie
    int lastRowFrom, lastRowTo;
};

class RollBlockLayout : public RollPlayerTest, public ::testing::WithParamInterface<BlockLayout> {};

// The block is drawn over the stage's pixels, inside the rectangle only.
TEST_P(RollBlockLayout, PlacesTheLinesInTheRectangle) {
    std::vector<std::string> lines = GetParam().lines;
    // PUT 0 only lays the block out in BackBuffer, so the checks read BackBuffer and expect no
    // frame.
    lines.push_back("*PUT 0");
    PlayRoll(lines);
    const Surface& back = state->surfaces.BackBuffer;
    // The rectangle runs from (200, 200) to (600, 600), as these cases use it. box[0] is the first
    // inked row and box[1] the last.
    const auto box = InkBox(back, kGrey, 200, 200, 600, 600);
    EXPECT_GE(box[0], GetParam().firstRowFrom);
    EXPECT_LT(box[0], GetParam().firstRowTo);
    EXPECT_GE(box[1], GetParam().lastRowFrom);
    EXPECT_LT(box[1], GetParam().lastRowTo);
    // Outside the rectangle BackBuffer still shows what it showed.
    for (int y = 0; y < kStageHeight; y += 7) {
        EXPECT_EQ(BgrAt(back, 199, y), NamedPixel(199, y)) << y;
        EXPECT_EQ(BgrAt(back, 600, y), NamedPixel(600, y)) << y;
    }
    EXPECT_TRUE(watcher.frames.empty()) << "PUT 0 only places the block";
}

// Rows are stage rows, so the rectangle's top of 200 is added: 200 + 120 puts the five-line
// block's first ink in [320, 352). With only X given, the block sits at the top, from row 200.
INSTANTIATE_TEST_SUITE_P(Blocks, RollBlockLayout,
                         ::testing::Values(
                             // Five lines centred in 400 pixels start at (400 - 160) / 2 = 120.
                             BlockLayout{{"ABC", "ABC", "ABC", "ABC", "ABC"}, 320, 352, 448, 484},
                             BlockLayout{{"*CENTER X", "ABC", "ABC"}, 200, 232, 232, 268},
                             // The first text line after a command line starts a new block.
                             BlockLayout{{"OLD", "OLD", "OLD", "*MUSIC 0", "ABC"}, 384, 416, 384, 420},
                             // A rectangle with no room inside is refused; the old one stays.
                             BlockLayout{{"*WIN 300,20,10,400", "ABC"}, 384, 416, 384, 420},
                             // A line much wider than the rectangle is cut at its edges.
                             BlockLayout{{std::string(80, 'W')}, 384, 416, 384, 420}));

// A CENTER line with no letters aligns left, R aligns right, and XY centres both ways. The first
// two share a top row, so neither centres vertically.
TEST_F(RollPlayerTest, AlignsLinesLeftCentredOrRight) {
    PlayRoll({"*CENTER", "AB", "*PUT 0"});
    const auto left = InkBox(state->surfaces.BackBuffer, kGrey, 200, 200, 600, 600);
    PlayRoll({"*CENTER R", "AB", "*PUT 0"});
    const auto right = InkBox(state->surfaces.BackBuffer, kGrey, 200, 200, 600, 600);
    PlayRoll({"*CENTER XY", "AB", "*PUT 0"});
    const auto centre = InkBox(state->surfaces.BackBuffer, kGrey, 200, 200, 600, 600);
    // The rectangle's edges are 200 and 600, so the ink must reach within 10 pixels of them.
    EXPECT_LT(left[2], 210);
    EXPECT_GE(right[3], 590);
    EXPECT_NEAR((centre[2] + centre[3]) / 2, 400, 6);
    EXPECT_EQ(left[0], right[0]);  // not centred vertically
    EXPECT_GT(centre[0], 350);     // centred vertically again
}

// PUT 0 lays a block out in BackBuffer; PUT 2 brings what is there to the screen.
TEST_F(RollPlayerTest, PutZeroPlacesTheBlockAndPutTwoShowsIt) {
    PlayRoll({"ABC", "*PUT 0"});
    EXPECT_TRUE(watcher.frames.empty());
    ASSERT_GE(InkBox(state->surfaces.BackBuffer, kGrey, 200, 200, 600, 600)[1], 0);

    // Each rectangle gets its own PUT 0. The single PUT 2 then presents both blocks in one frame,
    // which must match BackBuffer pixel for pixel.
    PlayRoll({"*WIN 0,0,400,300", "ABC", "*PUT 0", "*WIN 400,300,800,600", "DEF", "*PUT 0", "*PUT 2"});
    ASSERT_EQ(watcher.frames.size(), 1u) << "both blocks appear together";
    const Surface& back = state->surfaces.BackBuffer;
    ASSERT_GE(InkBox(back, kGrey, 0, 0, 400, 300)[1], 0) << "the first block";
    ASSERT_GE(InkBox(back, kGrey, 400, 300, 800, 600)[1], 0) << "the second block";
    int differing = 0;
    for (int y = 0; y < kStageHeight; ++y)
        for (int x = 0; x < kStageWidth; ++x)
            if (BgrAt(watcher.last, x, y) != BgrAt(back, x, y)) ++differing;
    EXPECT_EQ(differing, 0);
}

TEST_F(RollPlayerTest, ARectanglePartlyOffTheStageIsCutToIt) {
    // Making BackBuffer grey everywhere means any ink found over the whole stage comes from this
    // block.
    state->surfaces.BackBuffer = state->surfaces.Stage;
    // The rectangle reaches past the 800 by 600 stage, so it is cut, and the ink must still start
    // at or after its left and top edges.
    PlayRoll({"*WIN 700,560,1200,900", "*CENTER", "WWWWWWWWWW", "*PUT 0"});
    const auto box = InkBox(state->surfaces.BackBuffer, kGrey, 0, 0, kStageWidth, kStageHeight);
    EXPECT_GE(box[2], 700);
    EXPECT_GE(box[0], 560);
}

TEST_F(RollPlayerTest, PutFadesTheBlockInAndEraFadesBackToTheStage) {
    PlayRoll({"ABC", "*PUT 1"});
    // 256 / 8 - 1 = 31 blends, then one frame showing BackBuffer.
    ASSERT_EQ(watcher.frames.size(), 32u);  // 31 blends by 8, then BackBuffer
    for (std::size_t k = 0; k < 31; ++k) {
        EXPECT_EQ(Since(watcher.frames[k]), 30 * k);
        // Inside the rectangle the uninked BackBuffer pixel is grey, blended over the named pixel
        // the window showed; at (100, 100), outside the rectangle, the window pixel never changes.
        EXPECT_EQ(BgrAt(watcher.frames[k].picture, 201, 201),
                  Weighted(kGrey, NamedPixel(201, 201), 8 * int(k + 1)));
        EXPECT_EQ(BgrAt(watcher.frames[k].picture, 100, 100), NamedPixel(100, 100));
    }
    const auto inked = InkBox(state->surfaces.BackBuffer, kGrey, 200, 200, 600, 600);
    ASSERT_GE(inked[1], 0);

    // ERA 1 fades the rectangle back to the stage's pixels, which removes the text laid out by PUT
    // 0.
    PlayRoll({"ABC", "*PUT 0", "*ERA 1"});
    ASSERT_EQ(watcher.frames.size(), 32u);  // 31 blends, BackBuffer
    for (std::size_t k = 0; k < 31; ++k) EXPECT_EQ(Since(watcher.frames[k]), 30 * k);
    const Surface& back = state->surfaces.BackBuffer;
    EXPECT_EQ(InkBox(back, kGrey, 200, 200, 600, 600)[1], -1);  // the text is gone
    EXPECT_EQ(BgrAt(back, 100, 100), NamedPixel(100, 100));     // only the rectangle comes from Stage
    EXPECT_EQ(InkBox(watcher.last, kGrey, 200, 200, 600, 600)[1], -1);

    // ERA 0 reaches past the rectangle: (100, 100), which ERA 1 left alone, turns grey.
    PlayRoll({"*ERA 0"});
    EXPECT_EQ(BgrAt(state->surfaces.BackBuffer, 100, 100), kGrey);
}

struct WaitCase {
    std::vector<std::string> lines;
    // Expected milliseconds on the virtual clock for the whole roll.
    std::uint64_t took;
};

class RollWaits : public RollPlayerTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RollWaits, CountFromTheTimeBase) {
    EXPECT_EQ(PlayRoll(GetParam().lines), GetParam().took);
}

// The cases show waits in tenths of a second. A wait ends that long after the time base set by
// RESET or HOOK. Without a base, the first wait returns at once and the next counts from it.
// Consecutive waits add up, a fade counts toward the wait it lies in, and a wait already passed or
// negative returns at once.
INSTANTIATE_TEST_SUITE_P(Lines, RollWaits,
                         ::testing::Values(WaitCase{{"*WAIT 20"}, 0},  // no time base yet
                                           WaitCase{{"*RESET", "*WAIT 30"}, 3000},
                                           WaitCase{{"*HOOK", "*WAIT 3"}, 300},
                                           WaitCase{{"*WAIT 5", "*WAIT 10"}, 1000},
                                           WaitCase{{"*RESET", "*WAIT 10", "*WAIT 10"}, 2000},
                                           // From the RESET, with the fade's 450 ms inside the wait.
                                           WaitCase{{"*RESET", "*GRA P1", "*WAIT 10"}, 1000},
                                           WaitCase{{"*RESET", "*GRA P1", "*WAIT 2"}, 450},  // already past
                                           WaitCase{{"*RESET", "*WAIT -5"}, 0}));

class RollInputTest : public RollPlayerTest {
  protected:
    // A click at 300 ms and a right click at 400 ms.
    RollInputTest() : RollPlayerTest("300 click 10 10\n400 click 10 10 right\n") {}
};

TEST_F(RollInputTest, ThePlayerCannotStopIt) {
    // The clicks change nothing: the roll still runs the full 2000 ms and ends on the picture.
    EXPECT_EQ(PlayRoll({"*RESET", "*WAIT 20", "*GRA P1,0"}), 2000u);
    EXPECT_EQ(BgrAt(watcher.last, 0, 0), kPictureOne);
}

struct CloseCase {
    const char* input;
    bool closes;
    std::uint64_t took;
};

// A plain TestWithParam supplies no staff-roll fixture, so the test builds one inline.
class RollClose : public ::testing::TestWithParam<CloseCase> {};

// The exit question pauses the roll; "ok" stops it and the window closes.
TEST_P(RollClose, StopsOnlyWhenThePlayerExits) {
    // TestBody is overridden so the fixture can be constructed, and the using-declarations make
    // its protected members reachable here.
    struct Fixture : test::StaffRollFixture {
        explicit Fixture(const std::string& input) : StaffRollFixture(input) {}
        void TestBody() override {}
        using StaffRollFixture::PlayRoll;
        using StaffRollFixture::state;
    } f(GetParam().input);
    // Answering "ok" at 500 ms stops the roll there. Cancel lets it run the full 2000 ms.
    EXPECT_EQ(f.PlayRoll({"*RESET", "*WAIT 20", "*GRA P1,0"}), GetParam().took);
    EXPECT_EQ(f.state->window.closed, GetParam().closes);
    // The paused flag is cleared after either answer.
    EXPECT_FALSE(f.state->staffRoll.roll.paused);
}

INSTANTIATE_TEST_SUITE_P(Answers, RollClose,
                         ::testing::Values(CloseCase{"500 close\n500 answer ok\n", true, 500},
                                           CloseCase{"500 close\n500 answer cancel\n", false, 2000}));

}  // namespace
}  // namespace vellum
