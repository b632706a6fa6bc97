#pragma once

#include "base/engine_host.h"
#include "base/run_state.h"
#include "graphics/animation_state.h"
#include "graphics/compositor.h"
#include "graphics/screen_mode.h"
#include "graphics/stage_state.h"
#include "graphics/surfaces.h"
#include "platform/platform_services.h"
#include "script/script_context.h"
#include "sound/sound_context.h"

namespace vellum {

// What the graphics layer works on: the surfaces and stage layers, the
// screen mode, the compositor that lays the text window over the stage, and
// the script and sound layers below it.
struct GraphicsContext {
    const PlatformServices& platform;
    EngineHost& host;
    RunState& run;
    ArchiveSet& archives;
    GameDefinition& definition;
    SettingsStore& settings;
    VariableBanks& vars;
    RandomGenerator& random;
    ScriptBuffer& script;
    Surfaces& surfaces;
    StageState& stage;
    ScreenModeState& screen;
    Compositor& compositor;
    ScriptContext& scriptContext;
    SoundContext& soundContext;
    AnimationState& animation;

    operator ScriptContext&() const { return scriptContext; }
    operator ExpressionContext&() const { return scriptContext; }
    operator SoundContext&() const { return soundContext; }
};

}  // namespace vellum
