#pragma once

namespace vellum {

struct EngineState;

// The open choice menu, click map or selection tree takes a left click.
void InteractiveElementTakesClick(EngineState& state);

}  // namespace vellum
