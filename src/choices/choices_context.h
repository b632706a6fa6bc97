#pragma once

#include "choices/choices_state.h"
#include "text/text_context.h"

namespace vellum {

// What the choice menu, the click maps and `switch` work on: the text layer
// (and through it the graphics, sound and script layers below) with the
// choices' own state.
struct ChoicesContext {
    TextContext& text;
    ChoicesState& choices;

    operator TextContext&() const { return text; }
    operator GraphicsContext&() const { return text.graphicsContext; }
    operator SoundContext&() const { return text.graphicsContext.soundContext; }
    operator ScriptContext&() const { return text.graphicsContext.scriptContext; }
    operator ExpressionContext&() const { return text.graphicsContext.scriptContext; }
};

}  // namespace vellum
