/*
 * Registers the stage commands and the inline stage tags in the engine's command registry. Each
 * handler hands its argument to a graphics function and returns a CommandResult, which says
 * whether the script step goes on or ends. Gra and its inline tags run the picture command and
 * then finish its transition. Fadein and fadeout first write the fade value into a system variable
 * and then show or draw the stage. Every handler captures the EngineState by reference, so that
 * state must outlive the registry.
 */
#include "base/shift_jis.h"
#include "commands/register_commands.h"
#include "core/engine_state.h"
#include "graphics/picture_marks.h"
#include "graphics/presentation.h"
#include "graphics/stage_operations.h"
#include "script/system_values.h"

namespace vellum {
namespace {

// The transition number that fadein passes to ShowStage.
constexpr int kFadeTransition = 3;

// A stage command that returns `result` when it is done.
void RegisterStageCommand(EngineState& state, CommandId id,
                          void (*command)(GraphicsContext&, std::string_view), CommandResult result) {
    // The function pointer and the result are captured by value and the state by reference, so
    // each of these commands ends with the fixed result chosen at registration, whatever the
    // graphics call did.
    state.commands.Register(id, [&state, command, result](const CommandInvocation& call) {
        command(state, call.argument);
        return result;
    });
}

// Unlike the other stage commands, gra's result comes from FinishGraCommand, so whether the step
// continues or ends is decided after the picture command has run.
CommandResult GraWithTransition(EngineState& state, std::string_view args) {
    CommandGra(state, args);
    return FinishGraCommand(state);
}

CommandResult CommandFadein(EngineState& state, int value) {
    // The fade value is written before the stage is shown, so ShowStage and anything it calls read
    // the new value.
    state.vars.S(kFadeValue) = value;
    ShowStage(state, kFadeTransition);
    return CommandResult::Continue;
}

CommandResult CommandFadeout(EngineState& state, int value) {
    state.vars.S(kFadeValue) = value;
    // Fadeout goes through the gra command with a fixed argument string; FinishGraCommand's result
    // is dropped, so fadeout always returns Continue.
    CommandGra(state, "S000,3");
    FinishGraCommand(state);
    return CommandResult::Continue;
}

void RegisterStageTags(EngineState& state) {
    CommandRegistry& r = state.commands;
    // An inline spr tag runs the same path as gra, not CommandSpr; the command result is discarded
    // and the line always moves on.
    for (InlineTagId id : {InlineTagId::Gra, InlineTagId::Spr}) {
        r.RegisterInlineTag(id, [&state](std::string_view arg) {
            GraWithTransition(state, arg);
            return LineFlow::NextLine;
        });
    }
    r.RegisterInlineTag(InlineTagId::Clrb, [&state](std::string_view arg) {
        InlineTagClrb(state, arg);
        return LineFlow::NextLine;
    });
    r.RegisterInlineTag(InlineTagId::Bg, [&state](std::string_view arg) {
        CommandBg(state, arg);
        return LineFlow::NextLine;
    });
}

}  // namespace

void RegisterStageCommands(EngineState& state) {
    CommandRegistry& r = state.commands;
    r.Register(CommandId::Gra,
               [&state](const CommandInvocation& c) { return GraWithTransition(state, c.argument); });
    RegisterStageCommand(state, CommandId::Grb, CommandGrb, CommandResult::Continue);
    RegisterStageCommand(state, CommandId::Clrb, CommandClrb, CommandResult::Continue);
    RegisterStageCommand(state, CommandId::Spr, CommandSpr, CommandResult::Continue);
    // Char and spr share CommandSpr.
    RegisterStageCommand(state, CommandId::Char, CommandSpr, CommandResult::Continue);
    RegisterStageCommand(state, CommandId::Ptset, CommandPtset, CommandResult::Continue);
    RegisterStageCommand(state, CommandId::Partsload, CommandPartsload, CommandResult::Continue);
    RegisterStageCommand(state, CommandId::Bg, CommandBg, CommandResult::Continue);
    RegisterStageCommand(state, CommandId::Fix, CommandFix, CommandResult::Continue);
    RegisterStageCommand(state, CommandId::Direct, CommandDirect, CommandResult::Continue);
    // Ovr, sprmv and wipeset end the step after running, while the commands above continue.
    RegisterStageCommand(state, CommandId::Ovr, CommandOvr, CommandResult::EndStep);
    RegisterStageCommand(state, CommandId::Sprmv, CommandSprmv, CommandResult::EndStep);
    RegisterStageCommand(state, CommandId::Wipeset, CommandWipeset, CommandResult::EndStep);
    // Cgfull ignores its argument, marks every picture seen and ends the step.
    r.Register(CommandId::Cgfull, [&state](const CommandInvocation&) {
        MarkAllPicturesSeen(state);
        return CommandResult::EndStep;
    });
    r.Register(CommandId::Fadein, [&state](const CommandInvocation& c) {
        return CommandFadein(state, DecimalValue(c.argument));
    });
    r.Register(CommandId::Fadeout, [&state](const CommandInvocation& c) {
        return CommandFadeout(state, DecimalValue(c.argument));
    });
    RegisterStageTags(state);
}

}  // namespace vellum
