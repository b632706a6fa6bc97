#include "script/script_flow.h"

#include <string>

#include "core/engine_state.h"
#include "core/log.h"
#include "extras/extras_commands.h"
#include "script/command_table.h"
#include "script/expression_evaluator.h"
#include "script/expressions.h"
#include "script/interpreter.h"
#include "script/load_script.h"
#include "script/script_commands.h"
#include "script/script_search.h"
#include "script/script_text.h"

namespace vellum {
namespace {

constexpr int kBacktoPosition = 10;  // system value S010
constexpr int kNamesChanged = 6;     // system value S006
constexpr std::size_t kChainCutLimit = 120;
constexpr std::size_t kCallCutLimit = 93;
constexpr std::size_t kIfSearchFrom = 4;
constexpr std::size_t kIfSearchTo = 200;
constexpr std::size_t kIfTargetBytes = 199;

std::string_view currentLine(const ScriptBuffer& script) {
    return untilTerminator(std::string_view(script.line.data(), script.line.size()));
}

// A script argument: a name, optionally ':' and a label. The name ends at the
// first blank or ':' from its second byte on, looked for within `limit` bytes.
struct ScriptTargetArgument {
    std::string_view name;
    std::string_view label;  // empty: none
};

ScriptTargetArgument splitScriptArgument(std::string_view args, std::size_t limit) {
    const std::string_view window = args.substr(0, limit);
    std::size_t cut = window.size() > 1 ? window.find_first_of(" :", 1) : std::string_view::npos;
    if (cut == std::string_view::npos) return {window, {}};
    ScriptTargetArgument result{args.substr(0, cut), {}};
    if (args[cut] == ':') result.label = args.substr(cut + 1);
    return result;
}

}  // namespace

bool JumpToLabel(EngineState& state, std::string_view name) {
    const auto target = FindLabel(state.script, name);
    if (!target) {
        logDebug("label not found: " + std::string(name));
        return false;
    }
    state.script.readPosition = *target;
    state.script.needLine = true;
    return true;
}

void SkipBlock(EngineState& state) {
    ScriptBuffer& script = state.script;
    const std::string_view line = currentLine(script);
    if (line.size() > 1 && line[1] == ':')
        script.readPosition = FindNamedBlockEnd(script, script.readPosition, line.substr(2));
    else
        script.readPosition = FindLineStart(script, script.readPosition, '}');
}

bool ReturnFromScript(EngineState& state) {
    ScriptBuffer& script = state.script;
    if (script.depth <= 0) return false;
    --script.depth;
    const CallStackEntry entry = script.callStack[std::size_t(script.depth)];
    LoadScript(state, nameView(entry.name), ScriptTarget::Main);
    script.currentName = entry.name;
    script.readPosition = entry.returnPosition;
    script.needLine = true;
    return true;
}

int CommandGo(EngineState& state, std::string_view args) {
    JumpToLabel(state, args);
    return 0;
}

int CommandChain(EngineState& state, std::string_view args) {
    const ScriptTargetArgument target = splitScriptArgument(args, kChainCutLimit);
    if (target.name.size() >= kScriptNameBytes) {
        logDebug("chain: script name longer than 29 bytes refused: " + std::string(target.name));
        return 1;
    }
    ScriptBuffer& script = state.script;
    script.depth = 0;
    setName(script.currentName, target.name);
    ResetTextFlow(state);
    if (LoadScript(state, target.name, ScriptTarget::Main) && !target.label.empty())
        JumpToLabel(state, target.label);
    return 1;
}

int CommandCall(EngineState& state, std::string_view args) {
    ScriptBuffer& script = state.script;
    const ScriptTargetArgument target = splitScriptArgument(args, kCallCutLimit);
    std::string_view name = target.name;
    if (!name.empty() && name[0] == '$') {
        int n = name.size() > 1 ? name[1] - '0' : 0;
        if (n < 0 || n > 9) n = 0;
        name = nameView(state.vars.strings[std::size_t(n)]);
    }
    if (script.depth >= kCallStackDepth) {
        logDebug("call: the call stack is full (9 levels); refused: " + std::string(name));
        return 1;
    }
    if (name.size() >= kScriptNameBytes) {
        logDebug("call: script name longer than 29 bytes refused: " + std::string(name));
        return 1;
    }
    CallStackEntry& entry = script.callStack[std::size_t(script.depth)];
    entry.returnPosition = script.readPosition;
    entry.name = script.currentName;
    if (LoadScript(state, name, ScriptTarget::Main)) {
        ResetTextFlow(state);
        setName(script.currentName, name);
        ++script.depth;
    }
    if (!target.label.empty()) JumpToLabel(state, target.label);
    return 1;
}

int CommandEnd(EngineState& state) {
    if (state.script.depth > 0) {
        ReturnFromScript(state);
        return kCommandEndStep;
    }
    return CommandEndReplay(state);
}

int CommandIf(EngineState& state, std::string_view args) {
    if (!TestCondition(state, args)) return 1;
    return RunIfTarget(state);
}

int RunIfTarget(EngineState& state) {
    ScriptBuffer& script = state.script;
    const std::string_view line = currentLine(script);
    if (line.size() <= kIfSearchFrom) return 1;
    const std::size_t close = line.substr(0, kIfSearchTo + 1).find(')', kIfSearchFrom);
    if (close == std::string_view::npos) {
        logDebug("if: no ')' within 200 bytes");
        return 1;
    }
    std::size_t start = close + 1;
    while (start < line.size() && line[start] == ' ') ++start;
    const std::string_view rest = line.substr(start);
    if (!rest.empty() && (rest[0] == '*' || rest[0] == '@' || rest[0] == '!')) {
        const std::string target(rest.substr(0, kIfTargetBytes));
        script.line.fill(0);
        target.copy(script.line.data(), target.size());
        return kCommandRedispatch;
    }
    JumpToLabel(state, std::string(rest));
    return kCommandEndStep;
}

int CommandCjmp(EngineState& state, std::string_view args) {
    const std::int32_t value = args.empty() ? state.vars.S(kNamesChanged) : Evaluate(state, args);
    EnterCjmpCase(state, value);
    return 0;
}

void EnterCjmpCase(EngineState& state, std::int32_t value) {
    ScriptBuffer& script = state.script;
    script.needLine = true;
    if (value < 0) return;  // the first '{' line then skips the whole construct
    const std::int64_t end = std::int64_t(FindLineStart(script, script.readPosition, '}')) + 2;
    std::int32_t from = script.readPosition;
    for (std::int32_t i = 0;; ++i) {
        const std::int32_t open = FindLineStart(script, from, '{');
        if (open > end || open == kSearchNotFound) {
            script.readPosition = std::int32_t(end > kSearchNotFound ? kSearchNotFound : end);
            return;
        }
        if (i == value) {
            const std::int32_t terminator = FindByte(script, open, '\0');
            script.readPosition = terminator == open ? script.length : terminator + 1;
            return;
        }
        from = open + 1;
    }
}

int CommandBackto(EngineState& state) {
    state.vars.S(kBacktoPosition) = state.script.lineStart;
    return 0;
}

}  // namespace vellum
