#pragma once

#include "extras/viewer.h"
#include "menus/menus_context.h"

namespace vellum {

// What the viewer works on: the menus (whose "回想終了" items a scene replay
// shows) and through them the saving, text, graphics, sound and script
// layers, with the viewer's own state.
struct ViewerContext {
    MenusContext& menus;
    ViewerState& viewer;

    operator MenusContext&() const { return menus; }
    operator TextContext&() const { return menus.save.text; }
    operator GraphicsContext&() const { return menus.save.text.graphicsContext; }
    operator SoundContext&() const { return menus.save.text.graphicsContext.soundContext; }
    operator ScriptContext&() const { return menus.save.text.graphicsContext.scriptContext; }
    operator ExpressionContext&() const { return menus.save.text.graphicsContext.scriptContext; }
    TextContext& text() const { return menus.save.text; }
};

}  // namespace vellum
