#pragma once
#include <string_view>

namespace vellum {

struct EngineState;

// Told by Load script about every script the game enters (upper-cased names).

// The viewer's scene list: entering a listed scene's script sets its E flag,
// whether or not the script exists.
void ViewerOnScriptLoaded(EngineState& state, std::string_view upperName);
// Recollection: a script that loads unlocks its recollection entry.
void RecollectionOnScriptLoaded(EngineState& state, std::string_view upperName);

}  // namespace vellum
