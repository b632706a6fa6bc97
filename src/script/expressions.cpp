#include "script/expressions.h"

#include <optional>
#include <string>

#include "base/log.h"
#include "base/shift_jis.h"
#include "script/expression_evaluator.h"
#include "script/script_context.h"
#include "script/system_values.h"

namespace vellum {
namespace {

constexpr unsigned char kWideBlankLead = 0x81;
constexpr unsigned char kWideBlankTrail = 0x40;

// Script text as a log can show it: Shift-JIS and control bytes as \xNN.
std::string Printable(std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F) {
            out += c;
        } else {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
    }
    return out;
}

// Upper-cases ASCII letters and removes blanks, tabs and full-width blanks.
// The second byte of a Shift-JIS character is kept as it is.
std::string NormaliseAssignments(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t') continue;
        if (!IsLeadByte(std::uint8_t(c))) {
            out += AsciiUpper(c);
            continue;
        }
        const bool hasTrail = i + 1 < text.size() && text[i + 1] != '\0';
        if (hasTrail && static_cast<unsigned char>(c) == kWideBlankLead &&
            static_cast<unsigned char>(text[i + 1]) == kWideBlankTrail) {
            ++i;
            continue;
        }
        out += c;
        if (hasTrail) out += text[++i];
    }
    return out;
}

// Exactly `width` decimal digits.
std::optional<int> FixedWidthNumber(std::string_view digits, std::size_t width) {
    if (digits.size() != width) return std::nullopt;
    int number = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + (c - '0');
    }
    return number;
}

// Stores one value; returns why it could not be stored, or null.
const char* StoreTarget(ExpressionContext& context, char letter, std::optional<int> n, std::int32_t value) {
    if (letter != 'F' && letter != 'E' && letter != 'T' && letter != 'V' && letter != 'S' && letter != 'G' &&
        letter != 'P')
        return "unknown target";
    if (!n) return "the target lacks its digits";
    VariableBanks& vars = context.vars;
    switch (letter) {
        case 'F':
            // Any other value leaves the flag alone, as games expect.
            if (value == 0 || value == 1) vars.F.set(*n, value == 1);
            return nullptr;
        case 'E':
        case 'T':
            if (value != 0 && value != 1) return "a flag takes only 0 or 1";
            if (letter == 'E')
                vars.E.set(*n, value == 1);
            else
                vars.T.set(*n, value == 1);
            return nullptr;
        case 'V':
            StoreValueElement(context, *n, value);
            return nullptr;
        case 'S':
            StoreSystemValue(context, *n, value);
            return nullptr;
        case 'G':
            StoreValueElement(context, kGlobalBase + *n, value);
            return nullptr;
        case 'P': {
            const std::int32_t element = vars.V(*n);
            if (element < 0 || element >= kIndirectElementLimit) return "P names no element 0...2999";
            StoreValueElement(context, element, value);
            return nullptr;
        }
        default:
            return "unknown target";
    }
}

// One TARGET=EXPRESSION. The byte after the target's number is where '='
// belongs; it is not checked, as scripts have always been read that way.
void AssignOne(ExpressionContext& context, std::string_view rest) {
    if (rest.empty() || rest[0] == ';') return;
    const char letter = rest[0];
    const std::size_t width = letter == 'T' ? 4 : letter == 'G' ? 1 : 3;
    const ExpressionResult result = EvaluateExpression(context, rest, 1 + width + 1);
    const auto n = FixedWidthNumber(rest.substr(1, width), width);
    const char* error = StoreTarget(context, letter, n, result.value);
    if (!LogEnabled(LogLevel::Debug)) return;
    const std::string statement = Printable(rest.substr(0, rest.find(';')));
    if (!result.valid())
        LogDebug("assignment \"" + statement + "\": invalid expression (" +
                 DescribeExpressionFault(result.fault) + "), value 0");
    if (error) LogDebug("assignment \"" + statement + "\" not stored: " + error);
}

// What is wrong with one TARGET=EXPRESSION whatever the variables hold.
const char* CheckAssignment(std::string_view statement) {
    const char letter = statement[0];
    if (std::string_view("FETVSGP").find(letter) == std::string_view::npos) return "unknown target";
    const std::size_t width = letter == 'T' ? 4 : letter == 'G' ? 1 : 3;
    if (!FixedWidthNumber(statement.substr(1, width), width)) return "the target lacks its digits";
    if (statement.size() <= 1 + width || statement[1 + width] != '=') return "no '=' after the target";
    const ExpressionResult result = CheckExpression(statement, 1 + width + 1);
    if (!result.valid()) return DescribeExpressionFault(result.fault);
    if (result.end < statement.size()) return "the expression stops before the statement's end";
    return nullptr;
}

enum class Comparison { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

bool IsComparisonByte(char c) {
    return c == '=' || c == '!' || c == '<' || c == '>';
}

// The comparison operator at `pos` and its length; none for a byte that is
// no operator or for a combination the language does not have (=>, <>, ===).
std::optional<Comparison> ComparisonAt(std::string_view s, std::size_t pos, std::size_t& length) {
    const bool withEqual = pos + 1 < s.size() && s[pos + 1] == '=';
    length = withEqual ? 2 : 1;
    if (pos + length < s.size() && IsComparisonByte(s[pos + length])) return std::nullopt;
    switch (s[pos]) {
        case '=':
            return Comparison::Equal;
        case '!':
            return Comparison::NotEqual;
        case '<':
            return withEqual ? Comparison::LessEqual : Comparison::Less;
        case '>':
            return withEqual ? Comparison::GreaterEqual : Comparison::Greater;
        default:
            return std::nullopt;
    }
}

bool Compare(Comparison comparison, std::int32_t a, std::int32_t b) {
    switch (comparison) {
        case Comparison::Equal:
            return a == b;
        case Comparison::NotEqual:
            return a != b;
        case Comparison::Less:
            return a < b;
        case Comparison::LessEqual:
            return a <= b;
        case Comparison::Greater:
            return a > b;
        case Comparison::GreaterEqual:
            return a >= b;
    }
    return false;
}

// The condition as it is tested: the text after an optional '(' up to ')',
// letters upper-cased, blanks (not tabs) dropped. None when it is too long.
std::optional<std::string> CopyCondition(std::string_view text) {
    std::size_t pos = (!text.empty() && text[0] == '(') ? 1 : 0;
    std::string copy;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c == ')' || c == '\0') break;
        if (c == ' ') continue;
        copy += AsciiUpper(c);
        if (copy.size() >= kMaxConditionBytes) return std::nullopt;
    }
    return copy;
}

struct ConditionWalk {
    bool value = false;
    const char* refusal = nullptr;
    ExpressionFault operandFault = ExpressionFault::None;  // the first invalid operand's
};

// An operand that is no valid expression counts as 0, as everywhere else;
// the comparison around it still decides.
ExpressionResult OperandAt(ExpressionContext* context, std::string_view s, std::size_t start) {
    if (!context) return CheckExpression(s, start);
    const ExpressionResult operand = EvaluateExpression(*context, s, start);
    if (!operand.valid() && LogEnabled(LogLevel::Debug))
        LogDebug("condition \"" + Printable(s) + "\": invalid operand (" +
                 DescribeExpressionFault(operand.fault) + "), value 0");
    return operand;
}

// Walks the comparisons from left to right. With a state it tests them and
// stops where & or | decides the result; without one it only checks every
// comparison's form, reading no variable and drawing no random number.
ConditionWalk WalkCondition(ExpressionContext* context, std::string_view s) {
    std::size_t pos = 0;
    ExpressionFault fault = ExpressionFault::None;
    while (true) {
        const ExpressionResult left = OperandAt(context, s, pos);
        if (left.end >= s.size()) return {false, "a comparison without an operator", fault};
        std::size_t length = 0;
        const auto comparison = ComparisonAt(s, left.end, length);
        if (!comparison) return {false, "an unknown comparison operator", fault};
        const ExpressionResult right = OperandAt(context, s, left.end + length);
        for (const ExpressionResult* operand : {&left, &right})
            if (fault == ExpressionFault::None) fault = operand->fault;
        const bool result = Compare(*comparison, left.value, right.value);
        if (right.end >= s.size()) return {result, nullptr, fault};
        const char joint = s[right.end];
        if (context && joint == '&' && !result) return {false, nullptr, fault};
        if (context && joint == '|' && result) return {true, nullptr, fault};
        // Any other joint (',' for one) starts a comparison that replaces this one.
        pos = right.end + 1;
    }
}

ConditionResult Refuse(std::string_view text, const char* reason) {
    if (LogEnabled(LogLevel::Debug)) LogDebug("condition \"" + Printable(text) + "\" refused: " + reason);
    return {false, true};
}

}  // namespace

void RunAssignments(ExpressionContext& context, std::string_view text) {
    const std::string normalised = NormaliseAssignments(text);
    std::string_view rest = normalised;
    while (true) {
        AssignOne(context, rest);
        const std::size_t semicolon = rest.find(';');
        if (semicolon == std::string_view::npos) break;
        rest.remove_prefix(semicolon + 1);
    }
}

ConditionResult EvaluateCondition(ExpressionContext& context, std::string_view text) {
    const auto condition = CopyCondition(text);
    if (!condition) return Refuse(text, "400 bytes or more");
    // The form is checked in full first, so that whether a condition is
    // refused does not depend on the values that short-circuit it.
    if (const ConditionWalk check = WalkCondition(nullptr, *condition); check.refusal)
        return Refuse(text, check.refusal);
    const ConditionWalk walk = WalkCondition(&context, *condition);
    if (walk.refusal) return Refuse(text, walk.refusal);
    return {walk.value, false};
}

bool TestCondition(ExpressionContext& context, std::string_view text) {
    return EvaluateCondition(context, text).value;
}

std::string CheckCondition(std::string_view text) {
    const auto condition = CopyCondition(text);
    if (!condition) return "the condition is 400 bytes or more";
    const ConditionWalk check = WalkCondition(nullptr, *condition);
    if (check.refusal) return check.refusal;
    if (check.operandFault != ExpressionFault::None)
        return std::string("an operand is no valid expression (") +
               DescribeExpressionFault(check.operandFault) + ")";
    return {};
}

std::vector<std::string> CheckAssignments(std::string_view text) {
    const std::string normalised = NormaliseAssignments(text);
    std::vector<std::string> faults;
    std::string_view rest = normalised;
    while (true) {
        const std::string_view statement = rest.substr(0, rest.find(';'));
        if (!statement.empty()) {
            if (const char* fault = CheckAssignment(statement))
                faults.push_back("\"" + Printable(statement) + "\": " + fault);
        }
        if (statement.size() == rest.size()) break;
        rest.remove_prefix(statement.size() + 1);
    }
    return faults;
}

}  // namespace vellum
