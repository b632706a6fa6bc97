#pragma once

#include "choices/map_control.h"
#include "choices/selection_tree.h"
#include "text/text_context.h"

namespace vellum {

// The selection tree and the map screen: the two screens of the story that
// call a script or choose a character.
struct MapScreensState {
    SelectionTreeState tree;
    MapControlState map;
};

// What they work on: the text layer (and through it the graphics, sound and
// script layers) with their own state.
struct MapScreensContext {
    TextContext& text;
    MapScreensState& screens;

    operator TextContext&() const { return text; }
    operator GraphicsContext&() const { return text.graphicsContext; }
    operator SoundContext&() const { return text.graphicsContext.soundContext; }
    operator ScriptContext&() const { return text.graphicsContext.scriptContext; }
    operator ExpressionContext&() const { return text.graphicsContext.scriptContext; }
};

}  // namespace vellum
