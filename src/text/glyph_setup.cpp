#include "text/glyph_setup.h"

#include "core/engine_state.h"

namespace vellum {

void PrepareFontAndGlyphs(EngineState&) {}

}  // namespace vellum
