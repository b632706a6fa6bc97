#pragma once

#include "choices/map_control.h"
#include "choices/selection_tree.h"
#include "choices/text_layer_context.h"

namespace vellum {

// The selection tree and the map screen: the two screens of the story that
// call a script or choose a character.
struct MapScreensState {
    SelectionTreeState tree;
    MapControlState map;
};

// What they work on: the text layer (and through it the graphics, sound and
// script layers) with their own state.
struct MapScreensContext : TextLayerContext {
    MapScreensState& screens;
};

}  // namespace vellum
