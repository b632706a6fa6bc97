/*
 * Fixes the arithmetic of the expression evaluator: operators apply strictly left to right with
 * 32-bit wrapping, a zero divisor yields 0, and operands are decimal numbers or bank references.
 * EvaluateExpression reports the value, the end offset and any fault, and Evaluate returns only
 * the value. CheckExpression validates an expression without reading banks or drawing random
 * numbers.
 */
#include "script/expression_evaluator.h"

#include <gtest/gtest.h>

#include <climits>

#include "support/test_platform.h"

namespace vellum {
namespace {

class ExpressionEvaluatorTest : public ::testing::Test {
  protected:
    // V501 equals the indirect limit and V502 is negative, so P501 and P502 are out of range,
    // while V503 names the last reachable element.
    void SetUp() override {
        VariableBanks& vars = state->vars;
        vars.V(1) = 5;
        vars.V(10) = -3;
        vars.V(500) = kSystemBase + 3;  // P500 reads S003
        vars.V(501) = kIndirectElementLimit;
        vars.V(502) = -1;
        vars.V(503) = kIndirectElementLimit - 1;
        vars.S(3) = 11;
        vars.S(999) = 77;
        vars.G(3) = 9;
        vars.F.set(10);
        vars.E.set(999);
        vars.T.set(9999);
        state->run.AutoSpeed = 7;
    }

    test::TestPlatform platform;
    std::unique_ptr<EngineState> state = platform.MakeState();
};

struct ValueCase {
    const char* text;
    std::int32_t value;
};

// Each operator applies to the running total, so "1+2*3" is (1+2)*3 = 9. Likewise 65536*65536 is
// 2^32, which wraps to 0.
TEST_F(ExpressionEvaluatorTest, ArithmeticRunsLeftToRightWithoutPrecedence) {
    const ValueCase cases[] = {
        {"", 0},
        {"42", 42},
        {"1+2*3", 9},
        {"2+3*4", 20},
        {"10-3-2", 5},
        {"7/2", 3},
        {"-7/2", -3},  // 0 - 7, then / 2, truncating toward zero
        {"-5", -5},
        {"7%3", 1},
        {"-7%3", -1},
        {"12/4/3", 1},
        {"6_&3", 2},
        {"6_|3", 7},
        {"6_X3", 5},
        {"1+6_&3", 3},  // (1 + 6) & 3
        {"3+", 3},      // a missing operand counts 0
        {"3*", 0},
        {"2147483647+1", INT_MIN},
        {"0-2147483647-2", INT_MAX},
        {"65536*65536", 0},
        {"4294967297", 1},  // digits wrap like every other arithmetic
    };
    for (const auto& c : cases) EXPECT_EQ(Evaluate(*state, c.text), c.value) << c.text;
}

// Only the step that divides becomes 0, so "7/0+5" is 0+5 = 5. V999 is unset and divides as 0.
TEST_F(ExpressionEvaluatorTest, DivisionAndRemainderByZeroGiveZeroAndTheChainGoesOn) {
    const ValueCase cases[] = {
        {"7/0", 0}, {"7%0", 0}, {"7/0+5", 5}, {"7/V999", 0}, {"0/0", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Evaluate(*state, c.text), c.value) << c.text;
}

TEST_F(ExpressionEvaluatorTest, SmallestValueDividedByMinusOneWrapsInsteadOfTrapping) {
    state->vars.V(20) = INT_MIN;
    state->vars.V(21) = -1;
    EXPECT_EQ(Evaluate(*state, "V020/V021"), INT_MIN);
    EXPECT_EQ(Evaluate(*state, "V020%V021"), 0);
}

// Digits after a complete reference extend its value: V001 is 5, so "V0012" is 5*10+2 = 52. G
// takes one digit, so "G39" is 9*10+9 = 99. T takes four digits, so T0999 is the unset element
// 999.
TEST_F(ExpressionEvaluatorTest, VariableReferencesReadTheirBanks) {
    const ValueCase cases[] = {
        {"V001", 5},
        {"V001*2", 10},
        {"V001+V010", 2},
        {"V0012", 52},  // V001 is the operand, the 2 after it
                        // is a further digit
        {"F010", 1},
        {"F011", 0},
        {"F010+F011", 1},
        {"E999", 1},
        {"T9999", 1},
        {"T0999", 0},
        {"S003", 11},
        {"S999", 77},
        {"S026", 7},  // AutoSpeed
        {"G3", 9},
        {"G39", 99},
        {"P500", 11},
        {"P503", 77},  // element 2999, the last one P
                       // reaches, is S999
    };
    for (const auto& c : cases) EXPECT_EQ(Evaluate(*state, c.text), c.value) << c.text;
}

// P reads the element whose index its V holds, so element 1500, which lies outside any named bank,
// can still be reached.
TEST_F(ExpressionEvaluatorTest, IndirectReferenceReachesEveryElementBelowThreeThousand) {
    state->vars.values[1500] = 15;  // not reachable by name
    state->vars.V(504) = 1500;
    EXPECT_EQ(Evaluate(*state, "P504"), 15);
    state->vars.V(504) = kSystemBase + 26;
    EXPECT_EQ(Evaluate(*state, "P504"), 7);
}

// end is the offset of the first stopping byte, which is one of ; = ! < > & | , ] or a zero byte.
// "_&" and "_|" are operators, so "6_&3&1" stops at offset 4. The third argument is a start
// offset: starting from 5, "V001=1+2" gives 3.
TEST_F(ExpressionEvaluatorTest, ExpressionEndsAtItsTerminator) {
    struct EndCase {
        const char* text;
        std::int32_t value;
        std::size_t end;
    };
    const EndCase cases[] = {
        {"5;V002=1", 5, 1}, {"1+2=3", 3, 3},  {"V001!5", 5, 4}, {"2<3", 2, 1},
        {"2>3", 2, 1},      {"4&1", 4, 1},    {"4|1", 4, 1},    {"4,1", 4, 1},
        {"4]", 4, 1},       {"6_&3&1", 2, 4}, {"6_|3|1", 7, 4}, {"12", 12, 2},
    };
    for (const auto& c : cases) {
        const ExpressionResult result = EvaluateExpression(*state, c.text);
        EXPECT_TRUE(result.valid()) << c.text;
        EXPECT_EQ(result.value, c.value) << c.text;
        EXPECT_EQ(result.end, c.end) << c.text;
    }
    const std::string withZero(
        "7\0"
        "8",
        3);
    EXPECT_EQ(EvaluateExpression(*state, withZero).end, 1u);
    EXPECT_EQ(EvaluateExpression(*state, "V001=1+2", 5).value, 3);
}

// A fault forces the value to 0, but scanning still runs on to the terminator, so "1+P502=3" ends
// at 6 and "V1=2" ends at 2. Blanks, tabs, brackets and lower-case letters all count as bad bytes.
TEST_F(ExpressionEvaluatorTest, InvalidExpressionsAreZeroAndNameTheirFault) {
    struct FaultCase {
        const char* text;
        ExpressionFault fault;
        std::size_t end;
    };
    const FaultCase cases[] = {
        {"1 +2", ExpressionFault::BadByte, 4},
        {"v001", ExpressionFault::BadByte, 4},
        {"X1", ExpressionFault::BadByte, 2},
        {"(1)", ExpressionFault::BadByte, 3},
        {"1\t", ExpressionFault::BadByte, 2},
        {"_1", ExpressionFault::BadByte, 2},
        {"1_Y2", ExpressionFault::BadByte, 4},
        {"\x82\xa0", ExpressionFault::BadByte, 2},
        {"V1+2", ExpressionFault::BadReference, 4},
        {"V1=2", ExpressionFault::BadReference, 2},
        {"V01", ExpressionFault::BadReference, 3},
        {"T999", ExpressionFault::BadReference, 4},
        {"G", ExpressionFault::BadReference, 1},
        {"R", ExpressionFault::BadReference, 1},
        {"R+1", ExpressionFault::BadReference, 3},
        {"R0", ExpressionFault::ZeroRandomRange, 2},
        {"R0000000", ExpressionFault::ZeroRandomRange, 8},
        {"5+R00", ExpressionFault::ZeroRandomRange, 5},
        {"P501", ExpressionFault::IndirectOutOfRange, 4},
        {"P502", ExpressionFault::IndirectOutOfRange, 4},
        {"1+P502=3", ExpressionFault::IndirectOutOfRange, 6},
    };
    for (const auto& c : cases) {
        const ExpressionResult result = EvaluateExpression(*state, c.text);
        EXPECT_EQ(result.fault, c.fault) << c.text;
        EXPECT_EQ(result.value, 0) << c.text;
        EXPECT_EQ(result.end, c.end) << c.text;
        EXPECT_STRNE(DescribeExpressionFault(result.fault), "") << c.text;
    }
}

// Each R operand draws once from state->random and takes the draw modulo its range. "R1+R1" is 0
// yet still advances the generator twice.
TEST_F(ExpressionEvaluatorTest, EachRandomOperandDrawsOnceBelowItsRange) {
    RandomGenerator expected = state->random;
    for (int i = 0; i < 200; ++i) {
        const int value = Evaluate(*state, "R6");
        EXPECT_EQ(value, expected.next() % 6);
        EXPECT_GE(value, 0);
        EXPECT_LE(value, 5);
    }
    EXPECT_EQ(Evaluate(*state, "R1+R1"), 0);
    expected.next();
    expected.next();
    EXPECT_EQ(state->random.state(), expected.state());
}

// The range stops after seven digits and the remaining digits extend the value, so "R12345678" is
// (draw % 1234567)*10 + 8.
TEST_F(ExpressionEvaluatorTest, RandomRangeTakesAtMostSevenDigits) {
    RandomGenerator expected = state->random;
    EXPECT_EQ(Evaluate(*state, "R12345678"), (expected.next() % 1234567) * 10 + 8);
    EXPECT_EQ(Evaluate(*state, "R9999999"), expected.next() % 9999999);
}

// The check reads no bank, so P501 passes, and the end stops at the '=' at offset 12.
TEST_F(ExpressionEvaluatorTest, CheckingReadsNothingAndDrawsNothing) {
    const std::uint32_t before = state->random.state();
    const ExpressionResult checked = CheckExpression("V001+R6*P501=1");
    EXPECT_TRUE(checked.valid());  // P501's target is only known when it is read
    EXPECT_EQ(checked.value, 0);
    EXPECT_EQ(checked.end, 12u);
    EXPECT_EQ(state->random.state(), before);
    EXPECT_EQ(CheckExpression("R0").fault, ExpressionFault::ZeroRandomRange);
    EXPECT_EQ(CheckExpression("V1").fault, ExpressionFault::BadReference);
}

}  // namespace
}  // namespace vellum
