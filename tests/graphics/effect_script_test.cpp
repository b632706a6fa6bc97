/*
 * Checks ReadEffectSequence, which finds a named sequence in zero-terminated script lines and
 * turns its lines into typed steps. F pairs become fills, tints or back-buffer shows, N alternates
 * negative and normal pictures, and S gives window moves that share one duration. It returns
 * nothing for a name not defined, matches names in any letter case and stops at the next name. It
 * also caps the steps per line and per sequence, setting cut when a step is dropped.
 */
#include "graphics/effect_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vellum {
namespace {

using Type = EffectStepType;

// Script text as the loader leaves it: each line ended by a 0 byte.
std::vector<std::uint8_t> Text(const std::vector<std::string>& lines) {
    // Every line, the last included, gets a 0 byte; TheLastLineNeedsNoTerminator builds its text
    // without the final one.
    std::vector<std::uint8_t> bytes;
    for (const std::string& line : lines) {
        bytes.insert(bytes.end(), line.begin(), line.end());
        bytes.push_back(0);
    }
    return bytes;
}

// The default name "A" is the sequence the parameterised cases build.
std::optional<EffectSequence> Read(const std::vector<std::string>& lines, std::string_view name = "A") {
    return ReadEffectSequence(Text(lines), name);
}

struct LineCase {
    const char* what;
    std::vector<std::string> lines;  // the step lines of sequence A
    std::vector<EffectStep> steps;
};

class EffectLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(EffectLineTest, GivesTheSteps) {
    const LineCase& c = GetParam();
    // The case lines sit between ":A" and a following ":B" sequence. Its "F,999" step would appear
    // in the result if reading ran past the end of A.
    std::vector<std::string> lines = {":A"};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    lines.push_back(":B");
    lines.push_back("F,999");
    const auto sequence = Read(lines);
    ASSERT_TRUE(sequence);
    EXPECT_EQ(sequence->steps, c.steps);
    // None of these cases reaches a limit, so nothing is dropped.
    EXPECT_FALSE(sequence->cut);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, EffectLineTest,
    ::testing::Values(
        LineCase{"F alone shows the picture, three digits fill, a fourth tints",
                 {"FGGG,30,F,20,F80G8,40"},
                 {{Type::Fill, 30, 0xFFFFFF}, {Type::ShowBackBuffer, 20}, {Type::Tint, 40, 0x8000FF, 128}}},
        LineCase{"colour digits in lower case, G as 255",
                 {"fa0g,10,f000g,5"},
                 {{Type::Fill, 10, 0xA000FF}, {Type::Tint, 5, 0x000000, 255}}},
        LineCase{"the pairs end at a field that is not F or is empty",
                 {"FGGG,10,X,20,F,30", "F,5,,F,7"},
                 {{Type::Fill, 10, 0xFFFFFF}, {Type::ShowBackBuffer, 5}}},
        LineCase{"a missing duration is 0", {"FGGG"}, {{Type::Fill, 0, 0xFFFFFF}}},
        LineCase{"N: negative and normal pictures in turn",
                 {"N,30,20,10"},
                 {{Type::Negative, 30}, {Type::ShowBackBuffer, 20}, {Type::Negative, 10}}},
        LineCase{
            "S: one duration for every move",
            {"S,25,10,0,-10,5,3"},
            {{Type::MoveWindow, 25, 10, 0}, {Type::MoveWindow, 25, -10, 5}, {Type::MoveWindow, 25, 3, 0}}},
        LineCase{"empty lines are skipped and lines of other letters ignored",
                 {"", "; a comment", "N,5", "", "Q,1,2"},
                 {{Type::Negative, 5}}},
        LineCase{"the lines of one sequence follow each other",
                 {"S,10,1,1", "N,20"},
                 {{Type::MoveWindow, 10, 1, 1}, {Type::Negative, 20}}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(EffectScriptTest, FindsTheNameInAnyLetterCase) {
    // ":Flash" must be found as "flash" and ":NEGA" as "Nega", and ":END" closes NEGA's steps.
    const std::vector<std::string> lines = {"; effects", ":Flash", "F,1", ":NEGA", "N,2", ":END"};
    const auto flash = Read(lines, "flash");
    ASSERT_TRUE(flash);
    EXPECT_EQ(flash->steps, (std::vector<EffectStep>{{Type::ShowBackBuffer, 1}}));
    const auto nega = Read(lines, "Nega");
    ASSERT_TRUE(nega);
    EXPECT_EQ(nega->steps, (std::vector<EffectStep>{{Type::Negative, 2}}));
}

TEST(EffectScriptTest, RefusesWhatItDoesNotDefine) {
    // Names must match whole: "FLAS" is only a prefix of FLASH and finds nothing.
    EXPECT_FALSE(Read({":FLASH", "F,1"}, "FLAS"));
    EXPECT_FALSE(Read({"FLASH", "F,1"}, "FLASH")) << "a name needs its ':'";
    EXPECT_FALSE(Read({}, "FLASH"));
    // A name defined without steps plays nothing, which is no error.
    const auto empty = Read({":EMPTY", ":NEXT", "F,1"}, "EMPTY");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->steps.empty());
}

TEST(EffectScriptTest, TheLastLineNeedsNoTerminator) {
    std::vector<std::uint8_t> text = Text({":A"});
    const std::string last = "N,7";
    text.insert(text.end(), last.begin(), last.end());
    const auto sequence = ReadEffectSequence(text, "A");
    ASSERT_TRUE(sequence);
    EXPECT_EQ(sequence->steps, (std::vector<EffectStep>{{Type::Negative, 7}}));
}

TEST(EffectScriptTest, HoldsAtMostTwoHundredSteps) {
    std::string manyDurations = "N";
    // 150 durations on one line, of which only the first 100 are read.
    for (int i = 0; i < 150; ++i) manyDurations += ",5";
    // 100 durations a line: two lines give 200 steps, the third is left out.
    const auto full = Read({":A", manyDurations, manyDurations, "F,1"});
    ASSERT_TRUE(full);
    EXPECT_EQ(full->steps.size(), kMaxEffectSteps);
    EXPECT_TRUE(full->cut);
    const auto exact = Read({":A", manyDurations, manyDurations});
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->steps.size(), kMaxEffectSteps);
    // cut is set only when a step is dropped. Filling exactly 200 steps leaves it false, and so do
    // the 50 durations past each line's 100.
    EXPECT_FALSE(exact->cut);
}

TEST(EffectScriptTest, ALineHoldsAtMostOneHundredPairs) {
    std::string pairs = "S,1";
    // After the single duration 1 come 120 move pairs (1, 2). Only the first 100 become steps.
    for (int i = 0; i < 120; ++i) pairs += ",1,2";
    const auto sequence = Read({":A", pairs});
    ASSERT_TRUE(sequence);
    EXPECT_EQ(sequence->steps.size(), 100u);
}

}  // namespace
}  // namespace vellum
