#pragma once

#include "text/text_context.h"

namespace vellum {

// The text layer as the choices' screens reach it: through it the graphics,
// sound and script layers below. Each screen's context adds its own state.
struct TextLayerContext {
    TextContext& text;

    operator TextContext&() const { return text; }
    operator GraphicsContext&() const { return text.graphicsContext; }
    operator SoundContext&() const { return text.graphicsContext.soundContext; }
    operator ScriptContext&() const { return text.graphicsContext.scriptContext; }
    operator ExpressionContext&() const { return text.graphicsContext.scriptContext; }
};

}  // namespace vellum
