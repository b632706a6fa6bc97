/*
 * Checks that MatchCommand picks the first keyword in CommandTable order that fits a line starting
 * with '@' or '*', and returns the command id with the text after the keyword. It also checks that
 * table positions stay fixed. DispatchTest runs short scripts through ScriptFixture by calling
 * start, then step, then reading row 1, to see whether a command lets one step run on or ends it.
 */
#include "script/command_registry.h"

#include <gtest/gtest.h>

#include "script/script_fixture.h"

namespace vellum {
namespace {

// One parameter row: a script line, the command it must match, and the exact argument left after
// the keyword.
struct MatchCase {
    const char* line;
    CommandId id;
    const char* argument;
};

class CommandMatchTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(CommandMatchTest, FirstKeywordInTableOrderWins) {
    const MatchCase& c = GetParam();
    const auto matched = MatchCommand(c.line);
    ASSERT_TRUE(matched.has_value()) << c.line;
    EXPECT_EQ(int(matched->id), int(c.id)) << c.line;
    EXPECT_EQ(matched->argument, c.argument) << c.line;
}

// Prefix pairs pin the order: "@exitgame" must reach Exitgame before Exit, and "@seloop bird"
// escapes Se only because "se " needs its blank. The "fadeout" keyword has no blank, so its
// argument keeps the leading blank in " 5".
INSTANTIATE_TEST_SUITE_P(
    Keywords, CommandMatchTest,
    ::testing::Values(
        MatchCase{"@GO start", CommandId::Go, "start"}, MatchCase{"*go start", CommandId::Go, "start"},
        MatchCase{"@seloop bird", CommandId::Seloop, "bird"}, MatchCase{"@se bird", CommandId::Se, "bird"},
        MatchCase{"@seoff", CommandId::Seoff, ""}, MatchCase{"@select 2", CommandId::Select, "2"},
        MatchCase{"@select", CommandId::Select, ""}, MatchCase{"@exitgame", CommandId::Exitgame, ""},
        MatchCase{"@exit", CommandId::Exit, ""}, MatchCase{"@map 3", CommandId::Map, "3"},
        MatchCase{"@mark 12", CommandId::Mark, "12"}, MatchCase{"@anim a,1,2", CommandId::Anim, "a,1,2"},
        MatchCase{"@animq a,1,2", CommandId::Anim, "a,1,2"}, MatchCase{"@bg_anim x", CommandId::BgAnim, "x"},
        MatchCase{"@obj_set 1", CommandId::Obj, "set 1"}, MatchCase{"@clrb", CommandId::Clrb, ""},
        MatchCase{"@clrb 1", CommandId::Clrb, "1"}, MatchCase{"@switch", CommandId::Switch, ""},
        MatchCase{"@switch blk", CommandId::Switch, "blk"},
        MatchCase{"@sprmv INIT", CommandId::Sprmv, "INIT"}, MatchCase{"@spr a,b", CommandId::Spr, "a,b"},
        MatchCase{"@special 6", CommandId::Special, "6"},
        MatchCase{"@string 2 name", CommandId::String, "2 name"},
        MatchCase{"@if (V001=1) skip", CommandId::If, "(V001=1) skip"},
        MatchCase{"@call sub:part2", CommandId::Call, "sub:part2"},
        MatchCase{"@calc V001=1", CommandId::Calc, "V001=1"}, MatchCase{"@cjmp", CommandId::Cjmp, ""},
        MatchCase{"@cv v001", CommandId::Cv, "v001"}, MatchCase{"@char a", CommandId::Char, "a"},
        MatchCase{"@fadein 5", CommandId::Fadein, "5"}, MatchCase{"@fadeout 5", CommandId::Fadeout, " 5"},
        MatchCase{"@web http://x/", CommandId::Web, "http://x/"},
        MatchCase{"@wait_v_end", CommandId::WaitVEnd, ""}, MatchCase{"@gameinit", CommandId::Gameinit, ""},
        MatchCase{"@end", CommandId::End, ""}));

// A keyword that ends in a blank needs that blank in the line, so "@go" alone and "@sebird" match
// nothing.
TEST(CommandMatch, KeywordsNeedTheirBlank) {
    EXPECT_FALSE(MatchCommand("@sebird").has_value());
    EXPECT_FALSE(MatchCommand("@go").has_value());
    EXPECT_FALSE(MatchCommand("@nosuch").has_value());
    EXPECT_FALSE(MatchCommand("@").has_value());
}

TEST(CommandMatch, AnimqSelectsTheEnlargedVariant) {
    EXPECT_TRUE(MatchCommand("@animq a")->enlarged);
    EXPECT_FALSE(MatchCommand("@anim a")->enlarged);
}

// Placing exitgame at 49 ahead of exit at 52 is what lets the longer keyword win in the match
// cases.
TEST(CommandMatch, TableKeepsItsOrder) {
    EXPECT_EQ(CommandTable[0].keyword, "gra ");
    EXPECT_EQ(CommandTable[46].keyword, "se ");
    EXPECT_EQ(CommandTable[47].keyword, "seloop ");
    EXPECT_EQ(CommandTable[49].keyword, "exitgame");
    EXPECT_EQ(CommandTable[52].keyword, "exit");
    EXPECT_EQ(CommandTable[69].keyword, "fadeout");
}

class DispatchTest : public test::ScriptFixture {};

// Unknown commands and results that continue do not use up the step, so a single step passes all
// three commands and shows the text.
TEST_F(DispatchTest, UnknownCommandsAndContinueResultsRunOnInTheSameStep) {
    run().CharDelay = 0;
    start({"@nosuch", "@backto", "@calc V001=1", "text"});
    step();
    EXPECT_EQ(row(1), "text");
}

// The break command ends the step, so the text appears only on the second step.
TEST_F(DispatchTest, EndStepResultReturnsToTheFrameLoop) {
    run().CharDelay = 0;
    start({"@break", "text"});
    step();
    EXPECT_EQ(row(1), "");
    step();
    EXPECT_EQ(row(1), "text");
}

// The state comes from a platform whose scripted input closes the window during the gra effect.
// One step must record the quit, keep the script running, leave EffectInterrupt at 0 and show no
// text.
TEST_F(DispatchTest, CloseRequestDuringGraAsksAndEndsTheStep) {
    run().CharDelay = 0;
    // The window is closed while the strips of kind 6 open.
    test::TestPlatform answering("50 close\n50 answer ok\n");
    state = answering.MakeState();
    state->run.ScriptRunning = true;
    start({"@gra a01,6", "text"});
    step();
    EXPECT_TRUE(state->run.QuitRequested);
    EXPECT_TRUE(state->run.ScriptRunning);
    EXPECT_EQ(state->run.EffectInterrupt, 0);
    EXPECT_EQ(row(1), "");
    state = platform.MakeState();  // before `answering` goes away
}

// Answering cancel to the same close request records no quit.
TEST_F(DispatchTest, CancelKeepsPlaying) {
    test::TestPlatform answering("50 close\n50 answer cancel\n");
    state = answering.MakeState();
    start({"@gra a01,6"});
    step();
    EXPECT_FALSE(state->run.QuitRequested);
    EXPECT_EQ(state->run.EffectInterrupt, 0);
    state = platform.MakeState();
}

}  // namespace
}  // namespace vellum
