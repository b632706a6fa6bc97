/*
 * Reads the text of one '{' line from the running script's bytes. ScriptBytes limits the buffer to
 * its recorded length, and ScriptLineAt cuts one line from a start position. ReadBlockLine walks
 * that line byte by byte: it tests each "(condition)" through TestCondition, switches to a string
 * variable on '$', and copies Shift-JIS characters whole until the text limit. The continuation
 * and resume positions it returns tell the caller where the branch starts and where to look for
 * the next '{' line.
 */
#include "choices/choice_block.h"

#include <algorithm>

#include "base/shift_jis.h"
#include "choices/choices_context.h"
#include "choices/choices_state.h"
#include "script/expressions.h"
#include "script/script_buffer.h"

namespace vellum {
namespace {

std::string_view ScriptBytes(const ScriptBuffer& script) {
    // The recorded length is clamped into 0 ... main.size(), so a negative or oversized length
    // can't reach past the buffer.
    const std::int32_t length = std::clamp(script.length, 0, std::int32_t(script.main.size()));
    return std::string_view(reinterpret_cast<const char*>(script.main.data()), std::size_t(length));
}

// "$n": the text is string variable n (a non-digit counts as 0), and the
// branch begins right after the digit, on the same line.
void TakeStringVariable(ChoicesContext& context, std::size_t digitAt, std::size_t lineEnd,
                        std::size_t scriptEnd, BlockLine& line) {
    const std::string_view all = ScriptBytes(context.text.script);
    // A '$' at the very end of the line has no digit; it reads as '\0' and so picks variable 0.
    const char digit = digitAt < lineEnd ? all[digitAt] : '\0';
    const int n = digit >= '0' && digit <= '9' ? digit - '0' : 0;
    const std::string_view value = NameView(context.text.vars.strings[std::size_t(n)]);
    line.text = std::string(CutBetweenCharacters(value, kChoiceTextLimit - 1));
    // Both positions land on the byte after the digit, clamped to the script's end; '{' at 10 and
    // '$' at 11 give 13.
    line.continuation = line.resume = std::int32_t(std::min(digitAt + 1, scriptEnd));
}

}  // namespace

std::string_view ScriptLineAt(const ScriptBuffer& script, std::int32_t from) {
    const std::string_view all = ScriptBytes(script);
    // A negative start, or one at or past the end, gives an empty line.
    if (from < 0 || std::size_t(from) >= all.size()) return {};
    return UntilTerminator(all.substr(std::size_t(from)));
}

BlockLine ReadBlockLine(ChoicesContext& context, std::int32_t brace) {
    const std::string_view all = ScriptBytes(context.text.script);
    BlockLine line;
    std::size_t p = std::size_t(brace) + 1;
    // lineEnd is the index of the line's terminator, or the script's end.
    const std::size_t lineEnd = p + ScriptLineAt(context.text.script, std::int32_t(p)).size();
    // By default the branch and the next search start just past the terminator.
    line.continuation = line.resume = std::int32_t(std::min(lineEnd + 1, all.size()));
    while (p < lineEnd) {
        const char c = all[p];
        if (c == '(') {
            const std::string_view condition = all.substr(p + 1, lineEnd - p - 1);
            if (!TestCondition(context, condition)) {
                line.conditionFalse = true;
                // A failed condition resumes the search just after its '(', not at the next line.
                line.resume = std::int32_t(p + 1);
                return line;
            }
            const std::size_t close = condition.find(')');
            if (close == std::string_view::npos) break;  // the condition took the rest of the line
            // Skips the '(', the condition and its ')': for "(a)X" at p = 0, close = 1 and p
            // becomes 3, on 'X'.
            p += close + 2;
            continue;
        }
        if (c == '$') {
            TakeStringVariable(context, p + 1, lineEnd, all.size(), line);
            return line;
        }
        // A lead byte takes its trail byte along, unless that trail byte would lie at or past the
        // line end.
        const std::size_t width = IsLeadByte(std::uint8_t(c)) && p + 1 < lineEnd ? 2 : 1;
        // The text stays below kChoiceTextLimit bytes, and a character that would reach the limit
        // ends the read as too long.
        if (line.text.size() + width >= std::size_t(kChoiceTextLimit)) {
            line.tooLong = true;
            line.resume = std::int32_t(p + width);
            return line;
        }
        line.text.append(all.substr(p, width));
        p += width;
    }
    return line;
}

}  // namespace vellum
