#include "resources/definition_entry.h"

#include "resources/game_definition.h"

namespace vellum {

int DefinitionWrapColumn(const GameDefinition& definition, bool fullScreenLayout) {
    return fullScreenLayout ? definition.MOJI_MAX2_X : definition.MOJI_MAX_X;
}

std::string_view DefinitionDefaultName(const GameDefinition& definition, int which) {
    return which == 0 ? std::string_view(definition.DEFAULT_NAME)
                      : std::string_view(definition.DEFAULT_NAME2);
}

}  // namespace vellum
