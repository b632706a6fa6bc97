#pragma once

namespace vellum {

struct EngineState;

// Timer tick: the click-wait icon's next frame.
void AnimateClickWaitIcon(EngineState& state);
bool TextWindowShown(const EngineState& state);

}  // namespace vellum
