#pragma once

namespace vellum {

struct GameDefinition;

// Game definition values the script engine and the text flow read, until the
// game definition carries them as fields.

// MOJI_MAX_X (normal text layout) and MOJI_MAX2_X (full-screen layout).
int DefinitionWrapColumn(const GameDefinition& definition, bool fullScreenLayout);

}  // namespace vellum
