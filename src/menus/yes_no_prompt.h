#pragma once

namespace vellum {

struct EngineState;

// The open yes/no prompt takes a click.
void PromptTakesClick(EngineState& state, bool leftButton);

}  // namespace vellum
