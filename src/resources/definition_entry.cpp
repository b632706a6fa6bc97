/*
 * Picks the text wrap column: MOJI_MAX2_X for the full-screen layout, MOJI_MAX_X otherwise.
 */
#include "resources/definition_entry.h"

#include "resources/game_definition.h"

namespace vellum {

int DefinitionWrapColumn(const GameDefinition& definition, bool fullScreenLayout) {
    return fullScreenLayout ? definition.MOJI_MAX2_X : definition.MOJI_MAX_X;
}

}  // namespace vellum
