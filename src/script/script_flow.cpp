/*
 * Moves the read position of the loaded script: it jumps to labels, skips blocks, enters and
 * leaves called scripts, and runs the branches of `if` and `cjmp`. A call pushes the read position
 * and current name onto the call stack in ScriptBuffer. ReturnFromScript pops them and reloads the
 * caller into the main buffer, so depth and stack move together. Positions come from the byte
 * searches in script_search, and most moves set needLine so the next step reads a fresh line.
 * RunIfTarget can instead rewrite the line buffer and answer Redispatch, so the same step runs the
 * new line.
 */
#include "script/script_flow.h"

#include <string>

#include "base/log.h"
#include "base/shift_jis.h"
#include "script/command_registry.h"
#include "script/expression_evaluator.h"
#include "script/expressions.h"
#include "script/interpreter.h"
#include "script/load_script.h"
#include "script/script_context.h"
#include "script/script_search.h"
#include "script/system_values.h"

namespace vellum {
namespace {

// Byte windows in which a `chain` or `call` name must end and `if` looks for its ')', and the most
// bytes an `if` target line keeps.
constexpr std::size_t kChainCutLimit = 120;
constexpr std::size_t kCallCutLimit = 93;
constexpr std::size_t kIfSearchFrom = 4;
constexpr std::size_t kIfSearchTo = 200;
constexpr std::size_t kIfTargetBytes = 199;

std::string_view CurrentLine(const ScriptBuffer& script) {
    return UntilTerminator(std::string_view(script.line.data(), script.line.size()));
}

ScriptTargetArgument SplitScriptArgument(std::string_view args, std::size_t limit) {
    // The cut is looked for from index 1, so a leading blank or ':' stays part of the name.
    // "abc:start" gives name "abc" and label "start"; "abc def" gives no label. Without a cut the
    // name is the whole window, truncated to `limit`, while a found label runs past the window to
    // the end of `args`.
    const std::string_view window = args.substr(0, limit);
    std::size_t cut = window.size() > 1 ? window.find_first_of(" :", 1) : std::string_view::npos;
    if (cut == std::string_view::npos) return {window, {}};
    ScriptTargetArgument result{args.substr(0, cut), {}};
    if (args[cut] == ':') result.label = args.substr(cut + 1);
    return result;
}

}  // namespace

ScriptTargetArgument SplitChainArgument(std::string_view args) {
    return SplitScriptArgument(args, kChainCutLimit);
}

ScriptTargetArgument SplitCallArgument(std::string_view args) {
    return SplitScriptArgument(args, kCallCutLimit);
}

IfTarget FindIfTarget(std::string_view line) {
    // Lines of 4 bytes or fewer have no target.
    if (line.size() <= kIfSearchFrom) return {};
    // For "if(F1) label" the ')' is at 5; one blank is skipped and "label" becomes the label to
    // jump to.
    const std::size_t close = line.substr(0, kIfSearchTo + 1).find(')', kIfSearchFrom);
    if (close == std::string_view::npos) return {};
    std::size_t start = close + 1;
    while (start < line.size() && line[start] == ' ') ++start;
    const std::string_view rest = line.substr(start);
    // Only '*', '@' and '!' mark a line to run; an empty rest goes the label way.
    const bool runsLine = !rest.empty() && (rest[0] == '*' || rest[0] == '@' || rest[0] == '!');
    return {true, runsLine, rest};
}

bool JumpToLabel(ScriptContext& context, std::string_view name) {
    const auto target = FindLabel(context.script, name);
    // A missing label leaves the read position and needLine untouched.
    if (!target) {
        LogDebug("label not found: " + std::string(name));
        return false;
    }
    context.script.readPosition = *target;
    context.script.needLine = true;
    return true;
}

void SkipBlock(ScriptContext& context) {
    ScriptBuffer& script = context.script;
    const std::string_view line = CurrentLine(script);
    // A line whose second byte is ':' names its block, so the search is for the "}:" line with
    // that name; any other line goes to the next line that starts with '}'.
    if (line.size() > 1 && line[1] == ':')
        script.readPosition = FindNamedBlockEnd(script, script.readPosition, line.substr(2));
    else
        script.readPosition = FindLineStart(script, script.readPosition, '}');
}

bool ReturnFromScript(ScriptContext& context) {
    ScriptBuffer& script = context.script;
    if (script.depth <= 0) return false;
    // Decrementing first makes the entry at the new depth the one CallScript filled on entering.
    --script.depth;
    const CallStackEntry entry = script.callStack[std::size_t(script.depth)];
    // The caller is loaded back into the main buffer before the name and position are put back.
    LoadScript(context, NameView(entry.name), ScriptTarget::Main);
    script.currentName = entry.name;
    script.readPosition = entry.returnPosition;
    script.needLine = true;
    return true;
}

CommandResult CommandGo(ScriptContext& context, std::string_view args) {
    // A missing label is only logged, and the step goes on from the old position.
    JumpToLabel(context, args);
    return CommandResult::Continue;
}

CommandResult CommandChain(ScriptContext& context, std::string_view args) {
    const ScriptTargetArgument target = SplitChainArgument(args);
    // A name too long for the script name field leaves everything unchanged.
    if (target.name.size() >= kScriptNameBytes) {
        LogDebug("chain: script name longer than 29 bytes refused: " + std::string(target.name));
        return CommandResult::EndStep;
    }
    ScriptBuffer& script = context.script;
    // `chain` drops the whole call stack: the new script runs at depth 0, so a later `end` there
    // does not return. The current name is set before loading and names the target even when the
    // load fails.
    script.depth = 0;
    SetName(script.currentName, target.name);
    ResetTextFlow(context);
    // As with `call`, a script that did not load leaves the old one running,
    // and the label is looked for there.
    LoadScript(context, target.name, ScriptTarget::Main);
    if (!target.label.empty()) JumpToLabel(context, target.label);
    return CommandResult::EndStep;
}

CommandResult CommandCall(ScriptContext& context, std::string_view args) {
    const ScriptTargetArgument target = SplitCallArgument(args);
    std::string_view name = target.name;
    // "$n" takes the name from string variable n. A second byte that is not a digit, or a lone
    // '$', uses variable 0; "$3" calls the script named in string variable 3.
    if (!name.empty() && name[0] == '$') {
        int n = name.size() > 1 ? name[1] - '0' : 0;
        if (n < 0 || n > 9) n = 0;
        name = NameView(context.vars.strings[std::size_t(n)]);
    }
    // A script that did not load still has the label looked for in the one
    // that stays; a refused call does nothing.
    if (CallScript(context, name) != CallOutcome::Refused && !target.label.empty())
        JumpToLabel(context, target.label);
    return CommandResult::EndStep;
}

CallOutcome CallScript(ScriptContext& context, std::string_view name) {
    ScriptBuffer& script = context.script;
    // A depth of kCallStackDepth means every slot is in use.
    if (script.depth >= kCallStackDepth) {
        LogDebug("call: the call stack is full (9 levels); refused: " + std::string(name));
        return CallOutcome::Refused;
    }
    if (name.size() >= kScriptNameBytes) {
        LogDebug("call: script name longer than 29 bytes refused: " + std::string(name));
        return CallOutcome::Refused;
    }
    // The slot at the current depth is filled before loading. When the load fails the depth stays,
    // so the slot is not counted and the next call overwrites it.
    CallStackEntry& entry = script.callStack[std::size_t(script.depth)];
    entry.returnPosition = script.readPosition;
    entry.name = script.currentName;
    if (!LoadScript(context, name, ScriptTarget::Main)) return CallOutcome::NotLoaded;
    // The text flow is reset only after a successful load, and the depth rises last, making the
    // slot part of the stack.
    ResetTextFlow(context);
    SetName(script.currentName, name);
    ++script.depth;
    return CallOutcome::Entered;
}

CommandResult CommandEnd(ScriptContext& context) {
    // At depth 0 `end` belongs to the scene and recollection replays.
    if (context.script.depth > 0) ReturnFromScript(context);
    return CommandResult::EndStep;
}

CommandResult CommandIf(ScriptContext& context, std::string_view args) {
    // A false condition ends the step here.
    if (!TestCondition(context, args)) return CommandResult::EndStep;
    return RunIfTarget(context);
}

CommandResult RunIfTarget(ScriptContext& context) {
    ScriptBuffer& script = context.script;
    const IfTarget target = FindIfTarget(CurrentLine(script));
    if (!target.found) {
        LogDebug("if: no ')' within 200 bytes");
        return CommandResult::EndStep;
    }
    if (target.runsLine) {
        // The whole line buffer is zeroed before at most 199 target bytes are copied in, so no
        // bytes of the old line stay behind them. Redispatch then runs the new line within this
        // step.
        const std::string line(target.text.substr(0, kIfTargetBytes));
        script.line.fill(0);
        line.copy(script.line.data(), line.size());
        return CommandResult::Redispatch;
    }
    JumpToLabel(context, std::string(target.text));
    return CommandResult::EndStep;
}

CommandResult CommandCjmp(ScriptContext& context, std::string_view args) {
    // Without an argument, the case number is S006.
    const std::int32_t value = args.empty() ? context.vars.S(kNamesChangedValue) : Evaluate(context, args);
    EnterCjmpCase(context, value);
    return CommandResult::Continue;
}

void EnterCjmpCase(ScriptContext& context, std::int32_t value) {
    ScriptBuffer& script = context.script;
    script.needLine = true;
    if (value < 0) return;  // the first '{' line then skips the whole construct
    // `end` lies two bytes past the next line starting with '}', and only '{' lines before it
    // count as cases.
    const std::int64_t end = std::int64_t(FindLineStart(script, script.readPosition, '}')) + 2;
    std::int32_t from = script.readPosition;
    // The case is the '{' line with 0-based index `value`, so value 1 takes the second '{' line
    // after the read position.
    for (std::int32_t i = 0;; ++i) {
        const std::int32_t open = FindLineStart(script, from, '{');
        if (open > end || open == kSearchNotFound) {
            script.readPosition = std::int32_t(end > kSearchNotFound ? kSearchNotFound : end);
            return;
        }
        if (i == value) {
            // The case starts one byte past the 0 that ends its '{' line; with no 0 left, the read
            // position goes to the script's end.
            const std::int32_t terminator = FindByte(script, open, '\0');
            script.readPosition = terminator == open ? script.length : terminator + 1;
            return;
        }
        from = open + 1;
    }
}

CommandResult CommandBackto(ScriptContext& context) {
    // S010 receives lineStart rather than the read position.
    context.vars.S(kBacktoPositionValue) = context.script.lineStart;
    return CommandResult::Continue;
}

}  // namespace vellum
