#pragma once

#include "graphics/graphics_context.h"
#include "text/backlog_state.h"
#include "text/glyph_state.h"
#include "text/text_page.h"
#include "text/text_window_state.h"

namespace vellum {

// What the text layer works on: the page, the glyphs, the text window and
// the backlog, with the graphics, sound and script layers below it.
struct TextContext {
    const PlatformServices& platform;
    EngineHost& host;
    RunState& run;
    GameDefinition& definition;
    SettingsStore& settings;
    VariableBanks& vars;
    ScriptBuffer& script;
    Surfaces& surfaces;
    StageState& stage;
    Compositor& compositor;
    TextPage& page;
    GlyphState& glyphs;
    TextWindowState& textWindow;
    BacklogState& backlog;
    CommandRegistry& commands;
    GraphicsContext& graphicsContext;

    operator GraphicsContext&() const { return graphicsContext; }
    operator ScriptContext&() const { return graphicsContext.scriptContext; }
    operator ExpressionContext&() const { return graphicsContext.scriptContext; }
    operator SoundContext&() const { return graphicsContext.soundContext; }
};

}  // namespace vellum
