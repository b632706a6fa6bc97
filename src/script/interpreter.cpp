/*
 * Runs the main-buffer script one line at a time. Each round either goes on typing the current
 * line (needLine false) or fetches the next zero-terminated line into the line buffer and
 * dispatches it on its first byte. Assignment, block and skipped lines are handled here; commands
 * and other line kinds go to the command registry. A step ends when a handler says so, at the
 * script's end, or after maxLinesPerStep rounds.
 */
#include "script/interpreter.h"

#include <algorithm>
#include <string>

#include "base/log.h"
#include "base/shift_jis.h"
#include "script/command_registry.h"
#include "script/expressions.h"
#include "script/script_context.h"
#include "script/script_flow.h"

namespace vellum {
namespace {

// A command answering Redispatch has its line dispatched again; after 16 such rounds the step ends
// rather than looping on.
constexpr int kMaxRedispatches = 16;

// The script's end: its length, never past the buffer.
std::int32_t ScriptEnd(const ScriptBuffer& script) {
    // A negative length gives 0 and one larger than the buffer gives its size, so FetchLine never
    // reads outside main.
    return std::clamp(script.length, 0, std::int32_t(script.main.size()));
}

// Copies the line at the read position into the line buffer and moves past
// it. A line of 2048 bytes or more is refused: skipped whole, with a log.
bool FetchLine(ScriptBuffer& script) {
    const auto* begin = script.main.data() + script.readPosition;
    const auto* end = script.main.data() + ScriptEnd(script);
    // Expects readPosition inside the script, as RunInterpreterStep checks first; with no zero
    // byte before the end, the line runs to the end.
    const auto* terminator = std::find(begin, end, std::uint8_t(0));
    const auto size = std::int32_t(terminator - begin);
    // Moves past the terminator too: a line at 10 whose zero is at 15 has size 5 and leaves
    // readPosition at 16; an unterminated last line leaves it at the end.
    script.readPosition += size + (terminator == end ? 0 : 1);
    // A refused line has already been passed, so the next fetch goes on after it.
    if (size >= kLineBufferBytes) {
        LogDebug("script " + std::string(NameView(script.currentName)) + ": line at offset " +
                 std::to_string(script.lineStart) + " is longer than 2047 bytes; skipped");
        return false;
    }
    std::copy(begin, terminator, reinterpret_cast<std::uint8_t*>(script.line.data()));
    script.line[std::size_t(size)] = 0;
    return true;
}

LineFlow FlowAfter(CommandResult result) {
    return result == CommandResult::Continue ? LineFlow::NextLine : LineFlow::EndStep;
}

LineFlow DispatchLine(ScriptContext& context) {
    ScriptBuffer& script = context.script;
    for (int redispatch = 0; redispatch < kMaxRedispatches; ++redispatch) {
        switch (script.line[0]) {
            case '!':
                RunAssignments(context, LineFrom(script, 1));
                return LineFlow::NextLine;
            case ':':
            case ';':
            case '}':
                return LineFlow::NextLine;
            case '{':
                SkipBlock(context);
                return LineFlow::NextLine;
            case '@':
            case '*': {
                const CommandResult result =
                    context.commands.Dispatch(std::string_view(script.line.data(), script.line.size()));
                // The first byte of the line buffer is read again, so what the command left there
                // decides what runs next.
                if (result == CommandResult::Redispatch) continue;
                return FlowAfter(result);
            }
            default: {
                const LineHandler* handler = context.commands.LineKind(script.line[0]);
                // A first byte the registry has no handler for skips the line.
                return handler ? (*handler)() : LineFlow::NextLine;
            }
        }
    }
    return LineFlow::EndStep;
}

// Types on in the current text line.
LineFlow TypeOnInLine(ScriptContext& context) {
    const LineHandler* typing = context.commands.TextTyping();
    return typing ? (*typing)() : LineFlow::EndStep;
}

}  // namespace

std::string_view LineFrom(const ScriptBuffer& script, int index) {
    // An index outside the line buffer gives an empty view.
    if (index < 0 || index >= kLineBufferBytes) return {};
    return UntilTerminator(
        std::string_view(script.line.data() + index, std::size_t(kLineBufferBytes - index)));
}

void SetSubstitution(ScriptBuffer& script, std::string_view text) {
    SetName(script.substitution, text);
    script.substitutionCursor = 0;
}

void RunInterpreterStep(ScriptContext& context) {
    ScriptBuffer& script = context.script;
    // Typing rounds count toward the limit just as fetched lines do.
    for (int lines = 0; lines < script.maxLinesPerStep; ++lines) {
        if (!script.needLine) {
            if (TypeOnInLine(context) == LineFlow::EndStep) return;
            continue;
        }
        script.nameInline = false;
        script.lineStart = script.readPosition;
        script.lineIndex = 0;
        // A read position outside the script, such as kSearchNotFound, returns from the script and
        // ends the step.
        if (script.readPosition < 0 || script.readPosition >= ScriptEnd(script)) {
            ReturnFromScript(context);
            return;
        }
        if (!FetchLine(script)) continue;
        const LineFlow flow = DispatchLine(context);
        if (flow == LineFlow::EndStep) return;
        // A line that starts typing types on at once, in the same round.
        if (flow == LineFlow::TypeText && TypeOnInLine(context) == LineFlow::EndStep) return;
    }
}

void ResetTextFlow(ScriptContext& context) {
    RunState& run = context.run;
    run.CharDelay = 1;
    run.InstantText = false;
    run.WaitKind = kWaitNone;
    run.WaitTicks = 0;
    run.InteractionKind = kInteractionNone;
    context.commands.ResetTextCursor();
}

}  // namespace vellum
