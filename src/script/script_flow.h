#pragma once
#include <cstdint>
#include <string_view>

namespace vellum {

struct EngineState;

// Labels, blocks, jumps and calls between scripts.

// Moves the read position to the line after label `name`; false (nothing
// changes) when the script has no such label.
bool JumpToLabel(EngineState& state, std::string_view name);
// For the current '{' line: the read position moves to the block's end line.
void SkipBlock(EngineState& state);
// At the end of a script: a called script returns to its caller. False at depth 0.
bool ReturnFromScript(EngineState& state);

// The flow commands; each returns its command result (0 continue, 1 end the
// step, 2 dispatch the replaced line buffer).
int CommandGo(EngineState& state, std::string_view args);
int CommandChain(EngineState& state, std::string_view args);
int CommandCall(EngineState& state, std::string_view args);
int CommandEnd(EngineState& state);
int CommandIf(EngineState& state, std::string_view args);
// The true branch of `if` on the current line: a command or assignment after
// the ')' replaces the line buffer (result 2); anything else is a label (1).
int RunIfTarget(EngineState& state);
int CommandCjmp(EngineState& state, std::string_view args);
// Continues with case `value` of the cjmp construct after the read position.
void EnterCjmpCase(EngineState& state, std::int32_t value);
int CommandBackto(EngineState& state);

}  // namespace vellum
