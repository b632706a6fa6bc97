/*
 * Registers the animation commands. `anim` parses its own arguments and plays a frame animation
 * with the menus locked. bg_anim, manpu, efxanim and obj_ pass their argument to a graphics
 * command through one shared wrapper, which fixes each command's result.
 */
#include "base/run_scopes.h"
#include "base/shift_jis.h"
#include "commands/register_commands.h"
#include "core/engine_state.h"
#include "core/menu_actions.h"
#include "graphics/background_animation.h"
#include "graphics/effect_animation.h"
#include "graphics/frame_animation.h"
#include "graphics/manpu_icon.h"
#include "graphics/picture_objects.h"
#include "script/expression_evaluator.h"

namespace vellum {
namespace {

// NAME up to the first "," or blank, then X and Y; the rest is SKIP, an expression.
AnimationPlay ParseAnimation(EngineState& state, std::string_view args, bool enlarged) {
    AnimationPlay play;
    play.enlarged = enlarged;
    // Returns the text up to the next ',' or blank and drops that text with its separator; on the
    // last field the whole rest is removed. For "door,10,20,1" the calls give "door", "10" and
    // "20" and leave "1".
    auto next = [&args]() {
        const std::size_t end = std::min(args.find_first_of(", "), args.size());
        const std::string_view field = args.substr(0, end);
        args.remove_prefix(std::min(end + 1, args.size()));
        return field;
    };
    // The name is read from the whole argument, so the following next() only steps past it.
    play.name = AnimationArgumentName(args);
    next();
    play.x = DecimalValue(next());
    play.y = DecimalValue(next());
    // Whatever is left after Y is one expression, commas included; none leaves the animation not
    // skippable.
    play.skippable = !args.empty() && Evaluate(state.expressionContext, args) != 0;
    return play;
}

// The engine state goes to the command as its GraphicsContext; `result` and `refreshMenus` are
// fixed at registration for each command.
void RegisterGraphics(EngineState& state, CommandId id, void (*command)(GraphicsContext&, std::string_view),
                      CommandResult result, bool refreshMenus) {
    state.commands.Register(id, [&state, command, result, refreshMenus](const CommandInvocation& call) {
        command(state, call.argument);
        if (refreshMenus) RefreshMenus(state);
        return result;
    });
}

}  // namespace

void RegisterAnimationCommands(EngineState& state) {
    state.commands.Register(CommandId::Anim, [&state](const CommandInvocation& call) {
        // The menus stay disabled while the animation plays.
        MenuLockScope lock(state.run, state.host);
        PlayFrameAnimation(state, ParseAnimation(state, call.argument, call.enlarged));
        return CommandResult::EndStep;
    });
    RegisterGraphics(state, CommandId::BgAnim, CommandBgAnim, CommandResult::Continue, true);
    RegisterGraphics(state, CommandId::Manpu, CommandManpu, CommandResult::Continue, false);
    RegisterGraphics(state, CommandId::Efxanim, CommandEfxanim, CommandResult::EndStep, false);
    RegisterGraphics(state, CommandId::Obj, CommandObj, CommandResult::Continue, false);
}

}  // namespace vellum
