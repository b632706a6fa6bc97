#include "base/shift_jis.h"
#include "commands/register_commands.h"
#include "core/engine_state.h"
#include "graphics/picture_marks.h"
#include "graphics/presentation.h"
#include "graphics/stage_commands.h"
#include "script/system_values.h"

namespace vellum {
namespace {

constexpr int kFadeTransition = 3;

// A stage command that returns `result` when it is done.
void add(EngineState& state, CommandId id, void (*command)(GraphicsContext&, std::string_view),
         CommandResult result) {
    state.commands.Register(id, [&state, command, result](const CommandInvocation& call) {
        command(state, call.argument);
        return result;
    });
}

CommandResult commandGra(EngineState& state, std::string_view args) {
    CommandGra(state, args);
    return FinishGraCommand(state);
}

CommandResult commandFadein(EngineState& state, int value) {
    state.vars.S(kFadeValue) = value;
    ShowStage(state, kFadeTransition);
    return CommandResult::Continue;
}

CommandResult commandFadeout(EngineState& state, int value) {
    state.vars.S(kFadeValue) = value;
    CommandGra(state, "S000,3");
    FinishGraCommand(state);
    return CommandResult::Continue;
}

void registerStageTags(EngineState& state) {
    CommandRegistry& r = state.commands;
    for (InlineTagId id : {InlineTagId::Gra, InlineTagId::Spr}) {
        r.RegisterInlineTag(id, [&state](std::string_view arg) {
            commandGra(state, arg);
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
    r.Register(CommandId::Gra, [&state](const CommandInvocation& c) { return commandGra(state, c.argument); });
    add(state, CommandId::Grb, CommandGrb, CommandResult::Continue);
    add(state, CommandId::Clrb, CommandClrb, CommandResult::Continue);
    add(state, CommandId::Spr, CommandSpr, CommandResult::Continue);
    add(state, CommandId::Char, CommandSpr, CommandResult::Continue);
    add(state, CommandId::Ptset, CommandPtset, CommandResult::Continue);
    add(state, CommandId::Partsload, CommandPartsload, CommandResult::Continue);
    add(state, CommandId::Bg, CommandBg, CommandResult::Continue);
    add(state, CommandId::Fix, CommandFix, CommandResult::Continue);
    add(state, CommandId::Direct, CommandDirect, CommandResult::Continue);
    add(state, CommandId::Ovr, CommandOvr, CommandResult::EndStep);
    add(state, CommandId::Sprmv, CommandSprmv, CommandResult::EndStep);
    add(state, CommandId::Wipeset, CommandWipeset, CommandResult::EndStep);
    r.Register(CommandId::Cgfull, [&state](const CommandInvocation&) {
        MarkAllPicturesSeen(state);
        return CommandResult::EndStep;
    });
    r.Register(CommandId::Fadein,
               [&state](const CommandInvocation& c) { return commandFadein(state, decimalValue(c.argument)); });
    r.Register(CommandId::Fadeout,
               [&state](const CommandInvocation& c) { return commandFadeout(state, decimalValue(c.argument)); });
    registerStageTags(state);
}

}  // namespace vellum
