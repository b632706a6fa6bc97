#include "resources/definition_entry.h"

#include "core/engine_state.h"

namespace vellum {

int DefinitionWrapColumn(const EngineState& state, bool fullScreenLayout) {
    return fullScreenLayout ? state.definition.MOJI_MAX2_X : state.definition.MOJI_MAX_X;
}

std::string_view DefinitionDefaultName(const EngineState& state, int which) {
    return which == 0 ? std::string_view(state.definition.DEFAULT_NAME) : std::string_view(state.definition.DEFAULT_NAME2);
}

}  // namespace vellum
