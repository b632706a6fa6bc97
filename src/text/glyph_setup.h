#pragma once

namespace vellum {

struct EngineState;

// Start-up: the text font from the settings, the external characters
// ("sys_gaiji") and the glyph cache.
void PrepareFontAndGlyphs(EngineState& state);

}  // namespace vellum
