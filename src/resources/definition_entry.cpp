#include "resources/definition_entry.h"

#include "core/engine_state.h"

namespace vellum {

int DefinitionWrapColumn(const EngineState&, bool fullScreenLayout) {
    return fullScreenLayout ? 60 : 52;
}

std::string_view DefinitionDefaultName(const EngineState&, int) {
    return {};
}

}  // namespace vellum
