/*
 * Tests the statements built on the evaluator. RunAssignments stores one or more
 * semicolon-separated assignments into the variable banks, and EvaluateCondition or TestCondition
 * judges a condition of comparisons joined by & and |. An assignment that cannot be stored leaves
 * every bank untouched, and the rest of the line still runs. A condition the engine cannot read is
 * refused and tests false without drawing random numbers, and ExpressionsLogTest captures the log
 * to check how these failures are reported.
 */
#include "script/expressions.h"

#include <gtest/gtest.h>

#include <string>

#include "base/log.h"
#include "support/test_platform.h"

namespace vellum {
namespace {

class ExpressionsTest : public ::testing::Test {
  protected:
    test::TestPlatform platform;
    std::unique_ptr<EngineState> state = platform.MakeState();
    VariableBanks& vars = state->vars;
};

// --- Assignments ---------------------------------------------------------

struct ValueAssignment {
    const char* text;
    int element;
    std::int32_t expected;
};

// Each case starts from zeroed values with V001 = 5 and V500 naming S003. Blanks, tabs and the
// full-width blank are dropped and lower case is accepted. The target lands in values at its
// bank's base, for example G9 at kGlobalBase + 9, and an invalid right side such as "abc" or "R0"
// still stores 0.
TEST_F(ExpressionsTest, AssignmentsStoreIntoTheValueArray) {
    const ValueAssignment cases[] = {
        {"V001=7", 1, 7},
        {"v001 = 7", 1, 7},
        {"V001\t=\t2", 1, 2},
        {"V001=\x81\x40"
         "2",
         1, 2},  // a full-width blank is removed
        {"V001=V001+1", 1, 6},
        {"V001=-V001", 1, -5},
        {"V999=-1", 999, -1},
        {"S100=3", kSystemBase + 100, 3},
        {"G9=4", kGlobalBase + 9, 4},
        {"G0=G0+1", kGlobalBase, 1},
        {"P500=42", kSystemBase + 3, 42},  // V500 names S003
        {"V001:3", 1, 3},                  // the byte where '=' belongs is not checked
        {"V001=", 1, 0},
        {"V001=abc", 1, 0},  // an invalid expression is 0
        {"V001=R0", 1, 0},
        {"V001=V1+2", 1, 0},
        {"V002=V001*2", 2, 10},
    };
    for (const auto& c : cases) {
        vars.values.fill(0);
        vars.V(1) = 5;
        vars.V(500) = kSystemBase + 3;
        RunAssignments(*state, c.text);
        EXPECT_EQ(vars.values[std::size_t(c.element)], c.expected) << c.text;
    }
}

// Assignments run in order against the live banks, so V003 copies the old V001 (5) before V001
// becomes 1. Blanks around ';' and a trailing ';' are accepted.
TEST_F(ExpressionsTest, LaterAssignmentsSeeEarlierOnes) {
    RunAssignments(*state, "V001=5;V002=V001*2");
    EXPECT_EQ(vars.V(1), 5);
    EXPECT_EQ(vars.V(2), 10);

    RunAssignments(*state, "V003=V001;V001=1 ; V004=V001;");
    EXPECT_EQ(vars.V(3), 5);
    EXPECT_EQ(vars.V(1), 1);
    EXPECT_EQ(vars.V(4), 1);
}

// A flag assignment sets its bit for 1 and clears it for 0. The right side is a full expression,
// so "1-1" and V000 clear the bit too, while T0000 is left set because the second line never names
// it.
TEST_F(ExpressionsTest, FlagAssignmentsSetAndClearBits) {
    RunAssignments(*state, "F010=1;E999=1;T9999=1;T0000=1");
    EXPECT_TRUE(vars.F.test(10));
    EXPECT_TRUE(vars.E.test(999));
    EXPECT_TRUE(vars.T.test(9999));
    EXPECT_TRUE(vars.T.test(0));
    RunAssignments(*state, "F010=0;E999=1-1;T9999=V000");
    EXPECT_FALSE(vars.F.test(10));
    EXPECT_FALSE(vars.E.test(999));
    EXPECT_FALSE(vars.T.test(9999));
    EXPECT_TRUE(vars.T.test(0));
}

// What a failed assignment must leave alone: every bank.
bool SameBanks(const VariableBanks& a, const VariableBanks& b) {
    return a.values == b.values && a.F.bytes() == b.F.bytes() && a.E.bytes() == b.E.bytes() &&
           a.T.bytes() == b.T.bytes();
}

// Each case starts from cleared banks with F010 set and V501 and V502 out of P's reach, takes a
// snapshot, and demands no change at all after the assignment.
TEST_F(ExpressionsTest, AssignmentsThatCannotBeStoredChangeNothing) {
    const char* cases[] = {
        "F010=2",  // F ignores values other than 0 and 1
        "F010=-1",
        "E010=2",  // an assignment error for E and T
        "T0010=2",    "E010=R0+5",
        "X001=1",  // unknown target
        "=5",         "1=5",
        "V01=1",  // the number lacks a digit
        "VABC=1",     "T001=1",    "G=1", "V", "", ";;",
        "P501=1",  // V501 names element 3000, beyond what P reaches
        "P502=1",  // V502 is negative
        "\x82\xa0=1",
    };
    for (const char* text : cases) {
        vars.ClearAll();
        vars.F.set(10);
        vars.V(501) = kIndirectElementLimit;
        vars.V(502) = -1;
        const VariableBanks before = vars;
        RunAssignments(*state, text);
        EXPECT_TRUE(SameBanks(vars, before)) << text;
    }
}

// The failing X001 and E010 assignments are skipped while the stores around them still happen, and
// E010 stays clear.
TEST_F(ExpressionsTest, AnAssignmentErrorDoesNotStopTheRestOfTheLine) {
    RunAssignments(*state, "X001=1;V002=3;E010=2;V003=4");
    EXPECT_EQ(vars.V(2), 3);
    EXPECT_EQ(vars.V(3), 4);
    EXPECT_FALSE(vars.E.test(10));
}

// The string is built with its length so the zero byte stays in it; the line ends at that byte, so
// V002=2 never runs.
TEST_F(ExpressionsTest, TextAfterAZeroByteIsNotPartOfTheLine) {
    RunAssignments(*state, std::string("V001=1\0;V002=2", 14));
    EXPECT_EQ(vars.V(1), 1);
    EXPECT_EQ(vars.V(2), 0);
}

// S026 writes through to run.AutoSpeed whether it is named directly or reached through P, with
// V007 pointing at it.
TEST_F(ExpressionsTest, AssigningAutoSpeedChangesTheRunState) {
    RunAssignments(*state, "S026=3");
    EXPECT_EQ(state->run.AutoSpeed, 3);
    vars.V(7) = kSystemBase + 26;
    RunAssignments(*state, "P007=0");
    EXPECT_EQ(state->run.AutoSpeed, 0);
}

// --- Conditions ----------------------------------------------------------

struct ConditionCase {
    const char* text;
    std::int32_t v1, v2, v3;
    bool expected;
};

// Comparisons join strictly left to right. A true result meeting '|' or a false result meeting '&'
// ends the walk with that result, so A&B|C is false whenever A is false. With values 1,0,1,
// "V001=1&V002=1|V003=1" is (1&0)|1 = true.
TEST_F(ExpressionsTest, ConditionsCompareAndJoinFromLeftToRight) {
    const ConditionCase cases[] = {
        {"(V001=1|V002=1&V003=1)", 1, 0, 0, true},  // true without looking further
        {"(V001=1|V002=1&V003=1)", 0, 0, 1, false},
        {"(V001=1|V002=1&V003=1)", 0, 1, 1, true},
        {"(V001=1|V002=1&V003=1)", 0, 1, 0, false},
        {"(V001=1&V002=1|V003=1)", 0, 1, 1, false},  // A&B|C is false whenever A is
        {"(V001=1&V002=1|V003=1)", 1, 0, 1, true},
        {"(V001>=10)", 10, 0, 0, true},
        {"(V001>=10)", 9, 0, 0, false},
        {"(V001<=10)", 10, 0, 0, true},
        {"(V001<=10)", 11, 0, 0, false},
        {"(V001<10)", 10, 0, 0, false},
        {"(V001>10)", 11, 0, 0, true},
        {"(V001!5)", 4, 0, 0, true},
        {"(V001!5)", 5, 0, 0, false},
        {"(V001!=5)", 4, 0, 0, true},
        {"(V001==5)", 5, 0, 0, true},
        {"(V001=5)", 5, 0, 0, true},
        {"(V001=-5)", -5, 0, 0, true},
        {"(V001+1=V002*2)", 3, 2, 0, true},
        {"( v001 = 1 )", 1, 0, 0, true},      // blanks dropped, letters upper-cased
        {"V001=1", 1, 0, 0, true},            // the bracket is optional
        {"(V001=1)LABEL", 1, 0, 0, true},     // what follows ')' is not the condition
        {"(V001=1,V002=1)", 1, 0, 0, false},  // a comma starts a comparison that replaces the last
        {"(V001=1,V002=1)", 0, 1, 0, true},
        {"(=0)", 0, 0, 0, true},  // an empty operand is 0
        {"(V001=)", 0, 0, 0, true},
        {"(R1=0)", 0, 0, 0, true},
        {"(6_&3=2)", 0, 0, 0, true},
        {"(6_|3=7&1=1)", 0, 0, 0, true},
    };
    for (const auto& c : cases) {
        vars.V(1) = c.v1;
        vars.V(2) = c.v2;
        vars.V(3) = c.v3;
        const ConditionResult result = EvaluateCondition(*state, c.text);
        EXPECT_FALSE(result.refused) << c.text;
        EXPECT_EQ(result.value, c.expected) << c.text << " with " << c.v1 << "," << c.v2 << "," << c.v3;
        EXPECT_EQ(TestCondition(*state, c.text), c.expected) << c.text;
    }
}

// Refusal is decided for the whole text before any comparison runs, so a later bad operator
// refuses the condition even when the first comparison would already settle it.
TEST_F(ExpressionsTest, ConditionsTheEngineCannotReadAreRefusedAndTestFalse) {
    vars.V(501) = kIndirectElementLimit;
    const char* cases[] = {
        "",
        "()",
        "(V001)",     // no comparison operator
        "(V001=1&)",  // the second comparison has none
        "(V001=1&V002)",
        "(V001=>1)",  // operators the language does not have
        "(V001<>1)",
        "(V001===1)",
        "(V001=!1)",
        "(V001!==1)",
        "(V001,1)",
        "(V001;1)",
        "(V001=0|V002=>1)",  // refused whatever the first comparison says
        "(R0=0|V001)",
    };
    for (const char* text : cases) {
        vars.V(1) = 0;
        const ConditionResult result = EvaluateCondition(*state, text);
        EXPECT_TRUE(result.refused) << text;
        EXPECT_FALSE(result.value) << text;
        EXPECT_FALSE(TestCondition(*state, text)) << text;
    }
}

// Adding 394 zeros to "V001=" gives 399 bytes between the brackets, which is accepted, while 395
// zeros make 400, which is refused. The count is taken after blanks are dropped, so 1000 added
// blanks still fit.
TEST_F(ExpressionsTest, ConditionOfFourHundredBytesOrMoreIsRefused) {
    const std::string fits = "(V001=" + std::string(394, '0') + ")";  // 399 bytes inside the brackets
    const std::string tooLong = "(V001=" + std::string(395, '0') + ")";
    EXPECT_FALSE(EvaluateCondition(*state, fits).refused);
    EXPECT_TRUE(TestCondition(*state, fits));
    EXPECT_TRUE(EvaluateCondition(*state, tooLong).refused);
    EXPECT_FALSE(TestCondition(*state, tooLong));
    // Dropped blanks do not count.
    const std::string spaced = "(V001 =" + std::string(1000, ' ') + std::string(394, '0') + ")";
    EXPECT_TRUE(TestCondition(*state, spaced));
}

// R draws only when its comparison is reached, so the generator state shows which part ran. V001=0
// before '&' ends the walk and V001=1 before '|' ends it, so only the last condition reaches
// R1=R1.
TEST_F(ExpressionsTest, ShortCircuitLeavesTheRestUnevaluated) {
    // A random operand draws a number only when it is evaluated.
    const std::uint32_t before = state->random.state();
    vars.V(1) = 0;
    EXPECT_FALSE(TestCondition(*state, "(V001=1&R10=R10)"));
    EXPECT_EQ(state->random.state(), before);
    vars.V(1) = 1;
    EXPECT_TRUE(TestCondition(*state, "(V001=1|R10=R10)"));
    EXPECT_EQ(state->random.state(), before);
    EXPECT_TRUE(TestCondition(*state, "(V001=1&R1=R1)"));
    EXPECT_NE(state->random.state(), before);
}

// The refusal is found before evaluation starts, so R10 never draws.
TEST_F(ExpressionsTest, RefusedConditionDrawsNoRandomNumber) {
    const std::uint32_t before = state->random.state();
    EXPECT_TRUE(EvaluateCondition(*state, "(R10=R10&V001)").refused);
    EXPECT_EQ(state->random.state(), before);
}

// An operand that fails to evaluate counts as 0 in its comparison instead of refusing the
// condition, and the join goes on past it, so "(R0=1|V001=1)" is false|true = true.
TEST_F(ExpressionsTest, AnInvalidOperandCountsAsZeroInsideItsComparison) {
    const ConditionCase cases[] = {
        {"(R0=0)", 0, 0, 0, true},  // a random number below 0
        {"(V001=R0)", 0, 0, 0, true},       {"(V001=R0)", 3, 0, 0, false},
        {"(R00=0)", 0, 0, 0, true},         {"(P501=0)", 0, 0, 0, true},  // V501 names no element P reaches
        {"(P501!0)", 0, 0, 0, false},       {"(V1=0)", 0, 0, 0, true},    // a reference without its digits
        {"(V1=1)", 0, 0, 0, false},         {"(X=0)", 0, 0, 0, true},
        {"(V001\t=0)", 5, 0, 0, true},  // tabs are kept, and are no part of an expression
        {"(V001=1&R0=1)", 1, 0, 0, false},  {"(R0=1|V001=1)", 1, 0, 0, true},  // the walk goes on past it
        {"(V001=1|P501=0)", 0, 0, 0, true},
    };
    vars.V(501) = kIndirectElementLimit;
    for (const auto& c : cases) {
        vars.V(1) = c.v1;
        const ConditionResult result = EvaluateCondition(*state, c.text);
        EXPECT_FALSE(result.refused) << c.text;
        EXPECT_EQ(result.value, c.expected) << c.text << " with V001=" << c.v1;
    }
}

// Holds the messages collected by the log sink that ExpressionsLogTest installs; each SetUp clears
// it.
std::vector<std::string> gLogged;

class ExpressionsLogTest : public ExpressionsTest {
  protected:
    // The sink is set at Debug so that debug messages reach gLogged. TearDown then removes the
    // sink and sets the level to Warn, so later tests do not append to gLogged.
    void SetUp() override {
        gLogged.clear();
        SetLogSink([](LogLevel, std::string_view message) { gLogged.emplace_back(message); },
                   LogLevel::Debug);
    }
    void TearDown() override { SetLogSink(nullptr, LogLevel::Warn); }
};

// Exactly three messages are expected: the rejected flag value, the refused operator and the
// invalid R0 operand. The valid V001=1 on the same line adds none.
TEST_F(ExpressionsLogTest, FailuresStaySilentInPlayButAreToldAtDebugLevel) {
    RunAssignments(*state, "E010=2;V001=1");
    TestCondition(*state, "(V001=>1)");
    RunAssignments(*state, "V002=R0");
    ASSERT_EQ(gLogged.size(), 3u);
    EXPECT_EQ(gLogged[0], "assignment \"E010=2\" not stored: a flag takes only 0 or 1");
    EXPECT_EQ(gLogged[1], "condition \"(V001=>1)\" refused: an unknown comparison operator");
    EXPECT_NE(gLogged[2].find("R0"), std::string::npos);
}

}  // namespace
}  // namespace vellum
