#pragma once
#include <string_view>

namespace vellum {

struct ScriptContext;
struct ScriptBuffer;

// One interpreter step: runs script lines until one ends the step (a wait, a
// typed character, a command that ends the step, the end of a text line, the
// end of the script). What each line does comes from the command registry.
void RunInterpreterStep(ScriptContext& context);

// CharDelay 1; no instant text, wait, timed wait or interaction; the text
// cursor back at (0, 0).
void ResetTextFlow(ScriptContext& context);

// Text the typing takes before the rest of the line: an expression's value or
// a string variable.
void SetSubstitution(ScriptBuffer& script, std::string_view text);

// The current line from byte `index` to its terminator.
std::string_view LineFrom(const ScriptBuffer& script, int index);

}  // namespace vellum
