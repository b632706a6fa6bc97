#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vellum {

struct ExpressionContext;

// Runs the assignments of an assignment line (the text after '!') or of a
// `calc` command: one or more TARGET=EXPRESSION separated by ';'. Letters are
// taken in upper case and blanks, tabs and full-width blanks are removed
// first. A target that cannot be stored (an unknown letter, a number without
// its digits, E or T given a value other than 0 or 1, P naming no element)
// changes nothing; the other assignments of the line still run.
void RunAssignments(ExpressionContext& context, std::string_view text);

// The outcome of a condition. A refused condition is one the engine cannot
// read: a comparison without an operator or with one it does not know (such
// as => or <>), or 400 bytes or more. A refused condition tests false. An
// invalid operand (R0, P naming no element, a reference without its digits,
// an unknown letter) is no refusal: it counts as 0, so (R0=0) is true.
struct ConditionResult {
    bool value = false;
    bool refused = false;
};

constexpr std::size_t kMaxConditionBytes = 400;

// Tests a condition as `if` and the choice menus write them: an optional
// '(' and the text up to ')', comparisons = == != ! < <= > >= joined from
// left to right by & and | with short-circuit (A&B|C is false whenever A is).
ConditionResult EvaluateCondition(ExpressionContext& context, std::string_view text);

// The faults a condition or an assignment line has whatever the variables
// hold, for checking scripts before they run: a refused condition, an
// operand that is no valid expression, a target that cannot be stored.
// Empty when there is none; each fault is a short English reason.
std::string CheckCondition(std::string_view text);
std::vector<std::string> CheckAssignments(std::string_view text);

// EvaluateCondition's value: false for a refused condition.
bool TestCondition(ExpressionContext& context, std::string_view text);

}  // namespace vellum
