#pragma once

namespace vellum {

struct EngineState;

// Clears the text page for the next one.
void StartNewPage(EngineState& state);
// Characters put on the page since it was last cleared.
int PageCharacterCount(const EngineState& state);

}  // namespace vellum
