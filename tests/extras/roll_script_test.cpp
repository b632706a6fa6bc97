/*
 * Feeds scripts built by DataScriptBytes to the two roll readers and checks the steps they return.
 * The roll reader takes '*' or '@' command lines in any case, reads a missing number as 0 or a
 * mode default, and marks each text line that opens a block. Its odd-line cases show which
 * commands are kept and that a dropped command still ends a block. The sroll reader wants '@' and
 * exact upper-case keywords, reads '*' lines as text, and clamps its values into range.
 */
#include "extras/roll_script.h"

#include <gtest/gtest.h>

#include "choices/data_script_bytes.h"

namespace vellum {
namespace {

using test::DataScriptBytes;

TEST(RollScriptReader, CommandLinesTakeEitherMarkAndAnyCaseAndTextLinesFormBlocks) {
    const auto steps = ReadRollScript(DataScriptBytes({"Staff", "Music: Someone\r", "*gra bg01 ,2", "Line A",
                                                       "@MuSiC 3", "*WAIT", "*center xr", "Line B"}));
    // Eight lines give eight steps: every line here is kept.
    ASSERT_EQ(steps.size(), 8u);
    EXPECT_EQ(steps[0].op, RollOp::Text);
    EXPECT_TRUE(steps[0].startsBlock);
    // The first text line opens a block; the one after it continues that block.
    EXPECT_EQ(steps[1].text, "Music: Someone");  // the CR is no part of the text
    EXPECT_FALSE(steps[1].startsBlock);
    EXPECT_EQ(steps[2].op, RollOp::Gra);
    // The picture name is upper-cased and loses the blank before the comma.
    EXPECT_EQ(steps[2].text, "BG01");
    EXPECT_EQ(steps[2].values[0], 2);
    // Line A follows a command line, so it opens a new block.
    EXPECT_TRUE(steps[3].startsBlock);
    EXPECT_EQ(steps[4].op, RollOp::Music);
    EXPECT_EQ(steps[4].values[0], 3);
    EXPECT_EQ(steps[5].op, RollOp::Wait);
    EXPECT_EQ(steps[5].values[0], 0);
    EXPECT_EQ(steps[6].op, RollOp::Center);
    // Unlike a picture name, the CENTER argument keeps its case.
    EXPECT_EQ(steps[6].text, "xr");
    EXPECT_TRUE(steps[7].startsBlock);
}

struct OddRollLine {
    const char* line;
    bool kept;
    RollOp op;
    std::array<int, 4> values;
};

class RollScriptOddLines : public ::testing::TestWithParam<OddRollLine> {};

TEST_P(RollScriptOddLines, AreReadOrLeftOut) {
    const OddRollLine& c = GetParam();
    const auto steps = ReadRollScript(DataScriptBytes({c.line, "after"}));
    // A dropped line leaves only the step for "after".
    ASSERT_EQ(steps.size(), c.kept ? 2u : 1u);
    // A left-out command line still ends the block before it.
    EXPECT_TRUE(steps.back().startsBlock);
    if (!c.kept) return;
    EXPECT_EQ(steps[0].op, c.op);
    EXPECT_EQ(steps[0].values, c.values);
}

// A WIN rectangle needs its right edge past its left edge and its bottom past its top. HOOK is
// read as Reset, and a tab separates a keyword from its values like a blank.
INSTANTIATE_TEST_SUITE_P(
    Lines, RollScriptOddLines,
    ::testing::Values(OddRollLine{"*WIN 10,20,300,400", true, RollOp::Win, {10, 20, 300, 400}},
                      OddRollLine{"*WIN 300,20,10,400", false, {}, {}},   // right edge left of the left
                      OddRollLine{"*WIN 10,400,300,400", false, {}, {}},  // no height
                      OddRollLine{"*WIN", false, {}, {}}, OddRollLine{"*HOOK", true, RollOp::Reset, {}},
                      OddRollLine{"*GRA bg", true, RollOp::Gra, {1, 0, 0, 0}},  // mode 1 unless given
                      OddRollLine{"*PUT\t1", true, RollOp::Put, {1, 0, 0, 0}},
                      OddRollLine{"*WAIT30", false, {}, {}},          // the keyword runs to a blank
                      OddRollLine{"*CENTERCENTER X", false, {}, {}},  // cut at 10 letters, unknown
                      OddRollLine{"*", false, {}, {}}, OddRollLine{"@UNKNOWN 5", false, {}, {}}));

TEST(SrollScriptReader, ReadsPagesTextAndLayout) {
    const auto steps = ReadSrollScript(
        DataScriptBytes({"{", "*Director", "", "<Left", "}", "@GRA bg02,3", "@MOJ", "@WAIT 10", "@FONT 2",
                         "@WIN 100,50,600,9", "@SIZE 24,20,48", "@END"},
                        false));
    std::vector<SrollOp> ops;
    for (const SrollStep& s : steps) ops.push_back(s.op);
    // "{" becomes ClearText, "}" yields no step, and the empty line and "<Left" are text lines of
    // their own.
    EXPECT_EQ(ops, (std::vector<SrollOp>{SrollOp::ClearText, SrollOp::Text, SrollOp::Text, SrollOp::Text,
                                         SrollOp::Gra, SrollOp::Moj, SrollOp::Wait, SrollOp::Font,
                                         SrollOp::Win, SrollOp::Size, SrollOp::End}));
    EXPECT_EQ(steps[1].text, "*Director");  // '*' lines are text here
    EXPECT_EQ(steps[2].text, "");
    EXPECT_EQ(steps[4].text, "bg02");
    EXPECT_EQ(steps[4].values[0], 3);
    // MOJ with no value reads as 1.
    EXPECT_EQ(steps[5].values[0], 1);
    // Only three values are kept, so WIN's fourth number, 9, is dropped.
    EXPECT_EQ(steps[8].values, (std::array<int, 3>{100, 50, 600}));
    EXPECT_EQ(steps[9].values, (std::array<int, 3>{24, 20, 48}));
}

struct OddSrollLine {
    const char* line;
    bool kept;
    std::array<int, 3> values;
};

class SrollScriptOddLines : public ::testing::TestWithParam<OddSrollLine> {};

TEST_P(SrollScriptOddLines, AreKeptInBoundsOrLeftOut) {
    const OddSrollLine& c = GetParam();
    // Each case is a single line, so a dropped line leaves no steps at all.
    const auto steps = ReadSrollScript(DataScriptBytes({c.line}));
    ASSERT_EQ(steps.size(), c.kept ? 1u : 0u);
    if (!c.kept) return;
    EXPECT_EQ(steps[0].values, c.values);
}

// DARK is held to 0 to 255, a GRA speed or MOJ below 0 becomes 0, and the SIZE glyph is held to 1
// to kLargestRollGlyph. Lower-case keywords, unknown ones and "}" are dropped.
INSTANTIATE_TEST_SUITE_P(
    Lines, SrollScriptOddLines,
    ::testing::Values(OddSrollLine{"@GRA bg", true, {1, 0, 0}},  // speed 1 unless given
                      OddSrollLine{"@GRA bg,0", true, {0, 0, 0}},
                      OddSrollLine{"@GRA bg,-4", true, {0, 0, 0}},  // would never end its fade
                      OddSrollLine{"@MOJ 0", true, {0, 0, 0}}, OddSrollLine{"@MOJ -2", true, {0, 0, 0}},
                      OddSrollLine{"@DARK 128", true, {128, 0, 0}},
                      OddSrollLine{"@DARK 300", true, {255, 0, 0}}, OddSrollLine{"@DARK -9", true, {0, 0, 0}},
                      OddSrollLine{"@SIZE 200,16,40", true, {kLargestRollGlyph, 16, 40}},  // past the cell
                      OddSrollLine{"@SIZE 0,16,40", true, {1, 16, 40}},
                      OddSrollLine{"@gra bg", false, {}},  // keywords are upper case exactly
                      OddSrollLine{"@NOTE hello", false, {}}, OddSrollLine{"}", false, {}}));

}  // namespace
}  // namespace vellum
