#pragma once

#include "choices/choices_state.h"
#include "choices/text_layer_context.h"

namespace vellum {

// What the choice menu, the click maps and `switch` work on: the text layer
// (and through it the graphics, sound and script layers below) with the
// choices' own state.
struct ChoicesContext : TextLayerContext {
    ChoicesState& choices;
};

}  // namespace vellum
