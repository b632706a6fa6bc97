#include "base/run_scopes.h"
#include "commands/register_commands.h"
#include "core/engine_state.h"
#include "core/menu_actions.h"
#include "core/play_modes.h"
#include "graphics/screen_effects.h"
#include "graphics/scroll_effect.h"
#include "graphics/stage_operations.h"

namespace vellum {
namespace {

// Every effect ends the step; a close request during it asks now whether to quit.
CommandResult FinishEffect(EngineState& state) {
    FinishGraCommand(state);
    return CommandResult::EndStep;
}

// The menus are locked while the picture pans, as over the engine's own screens.
CommandResult CommandScroll(EngineState& state, std::string_view args) {
    const ScrollRequest request = ParseScrollArguments(args);
    Surface picture;
    if (!LoadScrollPicture(state, request, picture)) return CommandResult::EndStep;
    {
        MenuLockScope lock(state.run, state.host);
        RunScroll(state, request, picture);
    }
    RedrawQuickButtons(state, kRedrawWindow);
    return FinishEffect(state);
}

}  // namespace

void RegisterEffectCommands(EngineState& state) {
    CommandRegistry& r = state.commands;
    r.Register(CommandId::Scroll,
               [&state](const CommandInvocation& c) { return CommandScroll(state, c.argument); });
    r.Register(CommandId::Shake, [&state](const CommandInvocation& c) {
        CommandShake(state, c.argument);
        return FinishEffect(state);
    });
    r.Register(CommandId::Effect, [&state](const CommandInvocation& c) {
        CommandEffect(state, c.argument);
        return FinishEffect(state);
    });
}

}  // namespace vellum
