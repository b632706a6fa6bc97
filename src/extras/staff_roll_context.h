#pragma once

#include "choices/text_layer_context.h"
#include "extras/staff_roll_state.h"

namespace vellum {

// What the staff-roll players work on: the text layer (and through it the
// graphics, sound and script layers) with their own state.
struct StaffRollContext : TextLayerContext {
    StaffRollState& rolls;
};

}  // namespace vellum
