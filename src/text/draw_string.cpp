#include "text/draw_string.h"

#include "core/engine_state.h"

namespace vellum {

void DrawStringLeft(EngineState&, std::string_view, int, int, int, Surface&) {}

void DrawStringCentred(EngineState&, std::string_view, int, int, int, Surface&) {}

void DrawStringCentredPitch(EngineState&, std::string_view, int, int, int, int, Surface&) {}

}  // namespace vellum
