/*
 * Turns the loaded bytes of a staff-roll script into a list of steps for one of the two players,
 * reading line by line through DataScriptLines. A line whose first byte marks a command is split
 * into a keyword and an argument and looked up in that kind's keyword table. Its numbers are
 * parsed and bounded here, so a known keyword becomes one step. Any other line becomes a text
 * step. ReadRollScript also marks which text lines open a block, and ReadSrollScript turns a "{"
 * line into a clear-text step; neither reader keeps state between calls.
 */
#include "extras/roll_script.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "base/comma_fields.h"
#include "base/shift_jis.h"
#include "choices/data_script_lines.h"

namespace vellum {
namespace {

// The keyword is cut to this many bytes before upper-casing; every table entry is shorter, so the
// cut can never make an unknown word match.
constexpr std::size_t kLongestKeyword = 10;
// Upper bound for a DARK value; the second player copies a picture undimmed when the darkness is
// 255 or more.
constexpr int kLargestDark = 255;

// Strips blanks, tabs and CRs from both ends; an empty or all-blank text gives an empty view, and
// "  GRA \r" gives "GRA".
std::string_view TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// A line as its text: a CR left by an editor is no part of it.
std::string_view WithoutCr(std::string_view line) {
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// The comma-separated numbers of an argument; missing ones are 0.
template <std::size_t N>
std::array<int, N> Numbers(std::string_view argument, std::size_t* given = nullptr) {
    // Fields past N are ignored. The count written to *given is one past the last field whose
    // DecimalValue consumed any bytes, not the number of such fields: if only the third field
    // reads, *given is 3.
    std::array<int, N> values{};
    std::size_t count = 0;
    const std::vector<std::string_view> fields = SplitAtCommas(argument);
    for (std::size_t i = 0; i < N && i < fields.size(); ++i) {
        std::size_t consumed = 0;
        values[i] = DecimalValue(fields[i], &consumed);
        if (consumed != 0) count = i + 1;
    }
    if (given) *given = count;
    return values;
}

// A picture argument "name[,number]": the name before the comma, and the
// number, or `fallback` when there is no comma.
std::pair<std::string_view, int> NameAndNumber(std::string_view argument, int fallback) {
    // Only the first comma splits; the name is trimmed and the rest goes to DecimalValue as it
    // stands, so "S001,2" gives ("S001", 2) and "S001" gives ("S001", fallback).
    const std::size_t comma = argument.find(',');
    if (comma == std::string_view::npos) return {TrimBlanks(argument), fallback};
    return {TrimBlanks(argument.substr(0, comma)), DecimalValue(argument.substr(comma + 1))};
}

// Views into the line after its command mark; they are valid only while the line's bytes are.
struct CommandLine {
    std::string_view keyword;
    std::string_view argument;
};

// The keyword runs to a blank, tab or CR; the argument is the rest.
CommandLine SplitCommand(std::string_view body) {
    // find_first_of gives npos when no blank follows, and min turns that into the whole body, so a
    // bare "WAIT" has an empty argument.
    const std::size_t end = std::min(body.find_first_of(" \t\r"), body.size());
    return {body.substr(0, end), TrimBlanks(body.substr(end))};
}

struct RollKeyword {
    std::string_view name;
    RollOp op;
};
// Names are unique, so the order never changes which op is found; HOOK gives the same op as RESET.
constexpr RollKeyword kRollKeywords[] = {
    {"MUSIC", RollOp::Music}, {"GRA", RollOp::Gra},   {"WIN", RollOp::Win},
    {"PUT", RollOp::Put},     {"ERA", RollOp::Era},   {"RESET", RollOp::Reset},
    {"HOOK", RollOp::Reset},  {"WAIT", RollOp::Wait}, {"CENTER", RollOp::Center},
};

// One command line of the first kind; nothing for a keyword it does not know
// or a rectangle with no room inside.
std::optional<RollStep> RollCommand(std::string_view body) {
    const CommandLine command = SplitCommand(body);
    // The first kind takes keywords in any case, because the cut keyword is upper-cased before the
    // comparison.
    const std::string keyword = UpperCaseSjis(command.keyword.substr(0, kLongestKeyword));
    const auto known = std::find_if(std::begin(kRollKeywords), std::end(kRollKeywords),
                                    [&](const RollKeyword& k) { return k.name == keyword; });
    if (known == std::end(kRollKeywords)) return std::nullopt;
    RollStep step;
    step.op = known->op;
    switch (step.op) {
        case RollOp::Gra: {
            // GRA without a comma has mode 1; the name is kept upper case, unlike the second
            // kind's GRA.
            const auto [name, mode] = NameAndNumber(command.argument, 1);
            step.text = UpperCaseSjis(name);
            step.values[0] = mode;
            break;
        }
        case RollOp::Win:
            step.values = Numbers<4>(command.argument);
            // The rectangle needs x2 > x1 and y2 > y1, and missing numbers are 0, so "WIN
            // 200,200,200,600" and "WIN 10,10" both give no step.
            if (step.values[2] <= step.values[0] || step.values[3] <= step.values[1]) return std::nullopt;
            break;
        case RollOp::Center:
            // CENTER keeps its whole trimmed argument, inner blanks included.
            step.text = std::string(command.argument);
            break;
        // Music, Put, Era, Reset, HOOK and Wait keep one number in values[0].
        default:
            step.values[0] = DecimalValue(command.argument);
            break;
    }
    return step;
}

}  // namespace

std::vector<RollStep> ReadRollScript(std::span<const std::uint8_t> bytes) {
    std::vector<RollStep> steps;
    bool afterCommand = true;  // the first text line starts the first block
    for (std::string_view line : DataScriptLines(bytes)) {
        line = WithoutCr(line);
        // Leading blanks are not stripped, so an indented "*WAIT" is read as a text line.
        if (!line.empty() && (line[0] == '*' || line[0] == '@')) {
            afterCommand = true;
            if (auto step = RollCommand(line.substr(1))) steps.push_back(std::move(*step));
            continue;
        }
        RollStep text;
        text.text = std::string(line);
        // std::exchange hands on the flag and clears it, so of consecutive text lines only the
        // first starts a block; an empty line is kept as text and can start one too.
        text.startsBlock = std::exchange(afterCommand, false);
        steps.push_back(std::move(text));
    }
    return steps;
}

namespace {

struct SrollKeyword {
    std::string_view name;
    SrollOp op;
};
// Matched exactly against the raw keyword, with no upper-casing or cutting, so "@wait" gives no
// step.
constexpr SrollKeyword kSrollKeywords[] = {
    {"GRA", SrollOp::Gra},   {"WAIT", SrollOp::Wait}, {"MOJ", SrollOp::Moj}, {"FONT", SrollOp::Font},
    {"DARK", SrollOp::Dark}, {"SIZE", SrollOp::Size}, {"WIN", SrollOp::Win}, {"END", SrollOp::End},
};

// A page's fade speed: a negative one would never reach the end of its fade.
int FadeSpeed(int speed) {
    return std::max(speed, 0);
}

// Unlike RollCommand, a known keyword is never rejected: out-of-range numbers are bounded instead.
std::optional<SrollStep> SrollCommand(std::string_view body) {
    const CommandLine command = SplitCommand(body);
    const auto known = std::find_if(std::begin(kSrollKeywords), std::end(kSrollKeywords),
                                    [&](const SrollKeyword& k) { return k.name == command.keyword; });
    if (known == std::end(kSrollKeywords)) return std::nullopt;
    SrollStep step;
    step.op = known->op;
    switch (step.op) {
        case SrollOp::Gra: {
            // Without a comma the speed is 1; a negative one becomes 0, which the player's NewPage
            // shows at once.
            const auto [name, speed] = NameAndNumber(command.argument, 1);
            step.text = std::string(name);
            step.values[0] = FadeSpeed(speed);
            break;
        }
        case SrollOp::Moj: {
            std::size_t given = 0;
            const int speed = Numbers<1>(command.argument, &given)[0];
            // MOJ with no readable number fades at speed 1, while "MOJ 0" gives 0 and shows its
            // page at once.
            step.values[0] = given == 0 ? 1 : FadeSpeed(speed);
            break;
        }
        case SrollOp::Size:
            step.values = Numbers<3>(command.argument);
            // A glyph size of 0 becomes 1 and 80 becomes kLargestRollGlyph; pitch and line pitch
            // are kept as given, negative ones included.
            step.values[0] = std::clamp(step.values[0], 1, kLargestRollGlyph);
            break;
        case SrollOp::Win:
            // WIN's x0, y0 and width are kept without bounds.
            step.values = Numbers<3>(command.argument);
            break;
        case SrollOp::Dark:
            // "DARK 300" is kept as 255 and "DARK -5" as 0.
            step.values[0] = std::clamp(DecimalValue(command.argument), 0, kLargestDark);
            break;
        default:
            // Wait, Font and End keep one number; the player returns at End without reading it.
            step.values[0] = DecimalValue(command.argument);
            break;
    }
    return step;
}

}  // namespace

std::vector<SrollStep> ReadSrollScript(std::span<const std::uint8_t> bytes) {
    std::vector<SrollStep> steps;
    for (std::string_view line : DataScriptLines(bytes)) {
        line = WithoutCr(line);
        // Brace lines must match whole after CRs are removed: "}" gives no step and "{" a
        // ClearText, while " {" with a blank becomes text.
        if (line == "}") continue;
        if (line == "{") {
            steps.push_back(SrollStep{SrollOp::ClearText, {}, {}});
            continue;
        }
        if (!line.empty() && line[0] == '@') {
            if (auto step = SrollCommand(line.substr(1))) steps.push_back(std::move(*step));
            continue;
        }
        // Every other line, empty ones included, becomes a Text step holding the line as written.
        steps.push_back(SrollStep{SrollOp::Text, std::string(line), {}});
    }
    return steps;
}

}  // namespace vellum
