#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vellum {

struct ExpressionContext;

// Why an expression is invalid. An invalid expression has the value 0.
enum class ExpressionFault {
    None,
    BadByte,             // a blank, a lower-case letter, an unknown letter, a lone '_'
    BadReference,        // a variable letter without its fixed number of digits
    ZeroRandomRange,     // R0: a random number modulo 0
    IndirectOutOfRange,  // P n where V n names no element 0...2999
};

struct ExpressionResult {
    std::int32_t value = 0;
    std::size_t end = 0;  // index of the terminator byte, or the text's size
    ExpressionFault fault = ExpressionFault::None;

    bool valid() const { return fault == ExpressionFault::None; }
};

// The bytes that end an expression: 0 ! & , ; < = > ] |
bool IsExpressionTerminator(char c);

// Evaluates the expression that starts at `start`, strictly left to right
// with no precedence: 2+3*4 is 20. Operators + - * / % and the two-byte _&
// _| _X (bitwise and, or, exclusive or); operands are decimal numbers, F nnn,
// E nnn, T nnnn, V nnn, S nnn, G n, P nnn (V[V nnn]) and R followed by one to
// seven digits (a random number below that number). Arithmetic is 32-bit
// with wrap-around; division truncates toward zero; a division or remainder
// by 0 gives 0. No blanks are allowed: callers that accept them remove them.
ExpressionResult EvaluateExpression(ExpressionContext& context, std::string_view text, std::size_t start = 0);

// The same walk over the text without reading a variable or drawing a random
// number: finds the terminator and every fault that does not depend on the
// values (all but IndirectOutOfRange).
ExpressionResult CheckExpression(std::string_view text, std::size_t start = 0);

// The value of an expression; 0 when it is invalid.
std::int32_t Evaluate(ExpressionContext& context, std::string_view text);

// A short English reason for logs.
const char* DescribeExpressionFault(ExpressionFault fault);

}  // namespace vellum
