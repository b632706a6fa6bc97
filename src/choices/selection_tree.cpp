#include "choices/selection_tree.h"

#include "core/engine_state.h"

namespace vellum {

void ReadSelectionTree(EngineState&) {}

}  // namespace vellum
