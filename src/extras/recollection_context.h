#pragma once

#include "choices/text_layer_context.h"
#include "extras/recollection_state.h"
#include "menus/menu_items.h"
#include "save/system_data.h"

namespace vellum {

// What the recollection works on: the text layer (and through it the
// graphics, sound and script layers), its own state, the record slots of
// kaiso.dat and the menu items it shows and hides.
struct RecollectionContext : TextLayerContext {
    RecollectionState& recollection;
    RecollectionRecords& records;
    MenuState& menus;
};

}  // namespace vellum
