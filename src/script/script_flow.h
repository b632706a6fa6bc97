#pragma once
#include <cstdint>
#include <string_view>

#include "script/command_registry.h"

namespace vellum {

struct ScriptContext;

// Labels, blocks, jumps and calls between scripts.

// Moves the read position to the line after label `name`; false (nothing
// changes) when the script has no such label.
bool JumpToLabel(ScriptContext& context, std::string_view name);
// For the current '{' line: the read position moves to the block's end line.
void SkipBlock(ScriptContext& context);
// At the end of a script: a called script returns to its caller. False at depth 0.
bool ReturnFromScript(ScriptContext& context);

// Enters script `name` as a subroutine, for `call` and the selection tree:
// the read position and the current name go on the call stack and, when the
// script loads, it becomes the current script with its text flow reset, one
// level deeper. A full stack (9 levels) or a name longer than 29 bytes is
// refused; a script that does not load leaves the depth and the current
// name as they were.
enum class CallOutcome { Entered, NotLoaded, Refused };
CallOutcome CallScript(ScriptContext& context, std::string_view name);

// A script argument of `chain` or `call`: a name, optionally ':' and a
// label. The name ends at the first blank or ':' from its second byte on,
// looked for within the first 120 (chain) or 93 (call) bytes.
struct ScriptTargetArgument {
    std::string_view name;
    std::string_view label;  // empty: none
};
ScriptTargetArgument SplitChainArgument(std::string_view args);
ScriptTargetArgument SplitCallArgument(std::string_view args);

// What a true `if` on `line` goes on with: the text after the ')' (looked
// for from offset 4 up to offset 200) and its blanks. A text that starts with
// '*', '@' or '!' is run as a line of its own; any other is a label.
struct IfTarget {
    bool found = false;  // false: no ')' where it is looked for
    bool runsLine = false;
    std::string_view text;
};
IfTarget FindIfTarget(std::string_view line);

// The flow commands.
CommandResult CommandGo(ScriptContext& context, std::string_view args);
CommandResult CommandChain(ScriptContext& context, std::string_view args);
CommandResult CommandCall(ScriptContext& context, std::string_view args);
CommandResult CommandEnd(ScriptContext& context);
CommandResult CommandIf(ScriptContext& context, std::string_view args);
// The true branch of `if` on the current line: a command or assignment after
// the ')' replaces the line buffer (Redispatch); anything else is a label (EndStep).
CommandResult RunIfTarget(ScriptContext& context);
CommandResult CommandCjmp(ScriptContext& context, std::string_view args);
// Continues with case `value` of the cjmp construct after the read position.
void EnterCjmpCase(ScriptContext& context, std::int32_t value);
CommandResult CommandBackto(ScriptContext& context);

}  // namespace vellum
