#pragma once

namespace vellum {

struct EngineState;

// `gameclr`: adds one to the per-user clear counter ("Clear" under
// Software\Tarnwick, section pell; 0 when absent), stores it and returns the
// new count.
int IncrementClearCounter(EngineState& state);

}  // namespace vellum
