#pragma once
#include <string_view>

namespace vellum {

struct GameDefinition;

// Game definition values the script engine and the text flow read, until the
// game definition carries them as fields.

// MOJI_MAX_X (normal text layout) and MOJI_MAX2_X (full-screen layout).
int DefinitionWrapColumn(const GameDefinition& definition, bool fullScreenLayout);
// DEFAULT_NAME (which 0) and DEFAULT_NAME2 (which 1), Shift-JIS.
std::string_view DefinitionDefaultName(const GameDefinition& definition, int which);

}  // namespace vellum
