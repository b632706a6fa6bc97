/*
 * Evaluates script integer expressions in one left-to-right pass with no operator precedence.
 * Digits build the current operand, and each operator first folds the pending operator into the
 * accumulator. Operands are decimal literals, variable references written as a letter plus a fixed
 * count of digits, or R plus up to seven digits for a random number. The pass stops at the first
 * terminator byte or at the text's end and reports where it stopped and the first fault met.
 * EvaluateExpression reads variables through an ExpressionContext, while CheckExpression runs the
 * same pass with none.
 */
#include "script/expression_evaluator.h"

#include <algorithm>
#include <optional>

#include "script/script_context.h"
#include "script/system_values.h"

namespace vellum {
namespace {

enum class Operator { Add, Subtract, Multiply, Divide, Remainder, And, Or, Xor };

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Add, Subtract and Multiply work on uint32_t so that overflow wraps modulo 2^32 instead of being
// undefined: 2147483647 + 1 gives -2147483648. Division or remainder by 0 gives 0, and a remainder
// by -1 gives 0 without computing INT32_MIN % -1.
std::int32_t Apply(Operator op, std::int32_t a, std::int32_t x) {
    const auto ua = std::uint32_t(a);
    const auto ux = std::uint32_t(x);
    switch (op) {
        case Operator::Add:
            return std::int32_t(ua + ux);
        case Operator::Subtract:
            return std::int32_t(ua - ux);
        case Operator::Multiply:
            return std::int32_t(ua * ux);
        case Operator::Divide:
            if (x == 0) return 0;
            if (x == -1) return std::int32_t(0u - ua);  // INT32_MIN / -1 wraps to itself
            return a / x;
        case Operator::Remainder:
            if (x == 0 || x == -1) return 0;
            return a % x;
        case Operator::And:
            return a & x;
        case Operator::Or:
            return a | x;
        case Operator::Xor:
            return a ^ x;
    }
    return 0;
}

// '&' and '|' alone are terminators, so the bitwise operators need the '_' prefix, as in "6_&3".
std::optional<Operator> OneByteOperator(char c) {
    switch (c) {
        case '+':
            return Operator::Add;
        case '-':
            return Operator::Subtract;
        case '*':
            return Operator::Multiply;
        case '/':
            return Operator::Divide;
        case '%':
            return Operator::Remainder;
        default:
            return std::nullopt;
    }
}

// The byte after '_' of a two-byte operator.
std::optional<Operator> TwoByteOperator(char c) {
    switch (c) {
        case '&':
            return Operator::And;
        case '|':
            return Operator::Or;
        case 'X':
            return Operator::Xor;
        default:
            return std::nullopt;
    }
}

// How many digits follow each variable letter.
int ReferenceWidth(char letter) {
    // A result of 0 tells run() the byte is no variable letter; 'R' has a variable width and is
    // read by ReadRandom instead.
    switch (letter) {
        case 'F':
        case 'E':
        case 'V':
        case 'S':
        case 'P':
            return 3;
        case 'T':
            return 4;
        case 'G':
            return 1;
        default:
            return 0;
    }
}

constexpr int kMaxRandomDigits = 7;

// One left-to-right pass. Without a state it only checks the text: operands
// then read as 0 and no random number is drawn.
class Evaluator {
  public:
    Evaluator(ExpressionContext* context, std::string_view text, std::size_t start)
        : state_(context), text_(text), pos_(std::min(start, text.size())) {}

    // For example, in "12+3*2" the 12 is built, then '+' folds 0+12 into the accumulator, 3 is
    // built, '*' folds 12+3 = 15, and the end applies 15*2 = 30. A leading '-' negates: "-5" folds
    // 0+0 and then gives 0-5.
    ExpressionResult run() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (IsDigit(c)) {
                // Digits also wrap modulo 2^32 through unsigned arithmetic, so a long literal
                // never overflows a signed int.
                operand_ = std::int32_t(std::uint32_t(operand_) * 10u + std::uint32_t(c - '0'));
                ++pos_;
            } else if (auto op = OneByteOperator(c)) {
                TakeOperator(*op, 1);
            } else if (c == '_' && pos_ + 1 < text_.size() && TwoByteOperator(text_[pos_ + 1])) {
                TakeOperator(*TwoByteOperator(text_[pos_ + 1]), 2);
            } else if (IsExpressionTerminator(c)) {
                break;
            } else if (c == 'R') {
                ReadRandom();
            } else if (ReferenceWidth(c) != 0) {
                ReadReference(c);
            } else {
                // Skipping the bad byte lets the pass still reach the terminator and report a
                // usable end.
                Fail(ExpressionFault::BadByte);
                ++pos_;
            }
        }
        ExpressionResult result;
        result.end = pos_;
        result.fault = fault_;
        if (result.valid()) result.value = Apply(pending_, accumulator_, operand_);
        return result;
    }

  private:
    void TakeOperator(Operator op, std::size_t length) {
        accumulator_ = Apply(pending_, accumulator_, operand_);
        pending_ = op;
        operand_ = 0;
        pos_ += length;
    }

    void Fail(ExpressionFault fault) {
        if (fault_ == ExpressionFault::None) fault_ = fault;
    }

    // Counts the digits right after the letter at pos_, up to `limit`.
    std::size_t DigitsAfterLetter(std::size_t limit) const {
        // The bounds check comes before the index, so a letter at the text's end counts 0 digits.
        std::size_t count = 0;
        while (count < limit && pos_ + 1 + count < text_.size() && IsDigit(text_[pos_ + 1 + count])) ++count;
        return count;
    }

    int NumberAfterLetter(std::size_t digits) const {
        int number = 0;
        for (std::size_t i = 0; i < digits; ++i) number = number * 10 + (text_[pos_ + 1 + i] - '0');
        return number;
    }

    // The width is exact: in "F0012", F001 is read and the following 2 is appended as a digit, so
    // a set flag gives 12.
    void ReadReference(char letter) {
        const auto width = std::size_t(ReferenceWidth(letter));
        if (DigitsAfterLetter(width) != width) {
            // Only the letter is skipped, so that the digits and operators
            // after it still find the expression's end.
            Fail(ExpressionFault::BadReference);
            ++pos_;
            return;
        }
        const int n = NumberAfterLetter(width);
        pos_ += 1 + width;
        operand_ = state_ ? ReadVariable(*state_, letter, n) : 0;
    }

    // F, E and T are flag banks and read 0 or 1. G adds kGlobalBase, so G0 to G9 address a fixed
    // block of value elements. P is indirect: element n of V holds the index, which must lie in 0
    // up to kIndirectElementLimit.
    std::int32_t ReadVariable(ExpressionContext& context, char letter, int n) {
        const VariableBanks& vars = context.vars;
        switch (letter) {
            case 'F':
                return vars.F.get(n) ? 1 : 0;
            case 'E':
                return vars.E.get(n) ? 1 : 0;
            case 'T':
                return vars.T.get(n) ? 1 : 0;
            case 'V':
                return ReadValueElement(context, n);
            case 'S':
                return ReadSystemValue(context, n);
            case 'G':
                return ReadValueElement(context, kGlobalBase + n);
            case 'P': {
                const std::int32_t element = vars.V(n);
                if (element < 0 || element >= kIndirectElementLimit) {
                    Fail(ExpressionFault::IndirectOutOfRange);
                    return 0;
                }
                return ReadValueElement(context, element);
            }
            default:
                return 0;
        }
    }

    void ReadRandom() {
        const std::size_t digits = DigitsAfterLetter(kMaxRandomDigits);
        if (digits == 0) {
            Fail(ExpressionFault::BadReference);
            ++pos_;
            return;
        }
        const int range = NumberAfterLetter(digits);
        pos_ += 1 + digits;
        // R0 faults and gives 0 before the modulo below, which would otherwise divide by zero.
        if (range == 0) {
            Fail(ExpressionFault::ZeroRandomRange);
            operand_ = 0;
            return;
        }
        // R6 gives random.next() % 6; without a context no number is drawn and the operand is 0.
        operand_ = state_ ? state_->random.next() % range : 0;
    }

    ExpressionContext* state_;
    std::string_view text_;
    std::size_t pos_;
    // The accumulator starts at 0 with Add pending, so the first operand folds in as 0 plus
    // itself.
    std::int32_t accumulator_ = 0;
    Operator pending_ = Operator::Add;
    std::int32_t operand_ = 0;
    ExpressionFault fault_ = ExpressionFault::None;
};

}  // namespace

// These bytes end an expression so that a comparison, a list separator or ']' can follow it. run()
// tests operators first, so the '&' of "_&" is never read as a terminator.
bool IsExpressionTerminator(char c) {
    switch (c) {
        case '\0':
        case '!':
        case '&':
        case ',':
        case ';':
        case '<':
        case '=':
        case '>':
        case ']':
        case '|':
            return true;
        default:
            return false;
    }
}

ExpressionResult EvaluateExpression(ExpressionContext& context, std::string_view text, std::size_t start) {
    return Evaluator(&context, text, start).run();
}

// Without a context ReadVariable never runs, so IndirectOutOfRange is never reported here; bad
// bytes, bad references and R0 still are.
ExpressionResult CheckExpression(std::string_view text, std::size_t start) {
    return Evaluator(nullptr, text, start).run();
}

// Only the value is returned, and any fault is dropped.
std::int32_t Evaluate(ExpressionContext& context, std::string_view text) {
    return EvaluateExpression(context, text).value;
}

const char* DescribeExpressionFault(ExpressionFault fault) {
    switch (fault) {
        case ExpressionFault::None:
            return "valid";
        case ExpressionFault::BadByte:
            return "a byte that is no digit, operator, operand or terminator";
        case ExpressionFault::BadReference:
            return "a variable reference without its digits";
        case ExpressionFault::ZeroRandomRange:
            return "a random number below 0 (R0)";
        case ExpressionFault::IndirectOutOfRange:
            return "an indirect reference to no element 0...2999";
    }
    return "invalid";
}

}  // namespace vellum
