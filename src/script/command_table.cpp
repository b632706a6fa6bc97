/*
 * Decides what each script command line does: the line held in state.script.line is matched
 * against a keyword table, and the resulting command id picks the engine function to run.
 * DispatchCommand runs the flow commands itself and passes every other id to
 * dispatchSubsystemCommand. Both return one of the kCommandContinue, kCommandEndStep or
 * kCommandRedispatch values. Each case either fixes that value at 0 or 1 or passes on what the
 * called function returns. Arguments are views into state.script.line, so the called functions
 * read the buffer in place.
 */
#include "script/command_table.h"

#include <string>

#include "choices/choice_commands.h"
#include "core/engine_state.h"
#include "core/log.h"
#include "core/main_window.h"
#include "extras/extras_commands.h"
#include "graphics/effect_commands.h"
#include "graphics/picture_marks.h"
#include "graphics/stage_commands.h"
#include "menus/menu_commands.h"
#include "save/save_commands.h"
#include "script/expressions.h"
#include "script/script_commands.h"
#include "script/script_flow.h"
#include "script/script_text.h"
#include "sound/sound_commands.h"
#include "text/text_window_commands.h"

namespace vellum {

// Order decides between shared prefixes: "exitgame" sits before "exit", so "@exitgame" is not
// taken as Exit. The blank in "se " and "spr " keeps "@seloop 1" and "@sprmv 1" from matching
// them, while "anim" has no blank so that "animq" still reaches it.
const std::array<CommandKeyword, kCommandCount> CommandTable = {{
    {"gra ", 5},       {"music ", 7},     {"cv ", 4},     {"go ", 4},         {"clrb", 6},
    {"select", 8},     {"clickmap ", 10}, {"switch", 8},  {"chain ", 7},      {"wait_v_end", 11},
    {"spr ", 5},       {"calc ", 6},      {"if ", 4},     {"ptset ", 7},      {"call ", 6},
    {"end", 4},        {"mode ", 6},      {"load", 5},    {"gameinit", 9},    {"grb ", 5},
    {"win_close", 10}, {"special ", 9},   {"gameclr", 8}, {"partsload ", 11}, {"movie ", 7},
    {"mark ", 6},      {"bg ", 4},        {"fix", 4},     {"sleep ", 7},      {"seltree", 9},
    {"string ", 8},    {"direct ", 8},    {"save", 5},    {"break", 6},       {"win_open", 9},
    {"title ", 7},     {"backto", 7},     {"map", 5},     {"bg_anim", 9},     {"roll ", 6},
    {"anim", 6},       {"shake", 7},      {"cjmp", 6},    {"setname", 8},     {"ovr", 5},
    {"viewer", 8},     {"se ", 4},        {"seloop ", 8}, {"seoff", 6},       {"exitgame", 9},
    {"rec", 4},        {"tw_set ", 8},    {"exit", 5},    {"obj_", 5},        {"sroll", 7},
    {"scroll ", 8},    {"kaisou", 7},     {"chgprm", 7},  {"cgfull", 7},      {"effect", 8},
    {"vend", 5},       {"manpu ", 7},     {"sprmv ", 7},  {"efxanim ", 9},    {"wipeset ", 9},
    {"config", 7},     {"web ", 5},       {"char ", 6},   {"fadein", 8},      {"fadeout", 8},
}};

std::optional<MatchedCommand> MatchCommand(std::string_view line) {
    // A line that is empty up to its terminator matches nothing and is treated as an unknown
    // command by DispatchCommand.
    line = untilTerminator(line);
    if (line.empty()) return std::nullopt;
    const std::string_view text = line.substr(1);
    for (int i = 0; i < kCommandCount; ++i) {
        const CommandKeyword& entry = CommandTable[std::size_t(i)];
        if (!startsWithIgnoreCase(text, entry.keyword)) continue;
        MatchedCommand matched{CommandId(i), {}};
        std::size_t start = std::size_t(entry.argumentOffset);
        // Only Anim looks at a fifth byte: "@animq 3" sets enlarged and starts the argument at 7,
        // giving "3", while "@anim 3" uses offset 6 and gives "3" as well.
        if (matched.id == CommandId::Anim && text.size() > 4 && asciiUpper(text[4]) == 'Q') {
            matched.enlarged = true;
            start = 7;
        }
        // The argument is cut from line rather than text, so offsets count the first byte. A line
        // shorter than its offset, such as "@clrb", gets an empty argument instead of an
        // out_of_range throw.
        matched.argument = line.substr(std::min(start, line.size()));
        return matched;
    }
    return std::nullopt;
}

namespace {

int number(std::string_view args) {
    return decimalValue(args);
}

// Commands whose effect belongs to the stage, sound and other subsystems.
int dispatchSubsystemCommand(EngineState& state, const MatchedCommand& command) {
    // Most cases return a fixed 0 (continue with the next line) or 1 (end the step). Gra, Fadein
    // and Fadeout instead return whatever their called function returns, and the default case
    // continues.
    const std::string_view args = command.argument;
    switch (command.id) {
        case CommandId::Gra:
            CommandGra(state, args);
            return FinishGraCommand(state);
        case CommandId::Music:
            CommandMusic(state, number(args));
            return 0;
        case CommandId::Cv:
            CommandCv(state, args);
            return 0;
        case CommandId::Clrb:
            CommandClrb(state, args);
            return 0;
        case CommandId::Select:
            // needLine is set before CommandSelect runs, so the handler already sees it set; the
            // step then ends.
            state.script.needLine = true;
            CommandSelect(state, args);
            return 1;
        case CommandId::Clickmap:
            // StopAtDecisionPoint runs before the command for Clickmap, Load, Seltree and Save
            // (with false) and for Roll and Viewer (with true). Map is the only case that calls it
            // after its command.
            StopAtDecisionPoint(state, false);
            CommandClickmap(state, args);
            return 1;
        case CommandId::Switch:
            CommandSwitch(state, args);
            return 1;
        case CommandId::Spr:
        // Char has no function of its own: "@char x" runs CommandSpr exactly as "@spr x" does.
        case CommandId::Char:
            CommandSpr(state, args);
            return 0;
        case CommandId::Ptset:
            CommandPtset(state, args);
            return 0;
        case CommandId::Load:
            StopAtDecisionPoint(state, false);
            CommandLoad(state, args);
            return 1;
        case CommandId::Grb:
            CommandGrb(state, args);
            return 0;
        case CommandId::WinClose:
            CommandWinClose(state, args);
            return 0;
        case CommandId::Partsload:
            CommandPartsload(state, args);
            return 0;
        case CommandId::Movie:
            CommandMovie(state, args);
            return 0;
        case CommandId::Bg:
            CommandBg(state, args);
            return 0;
        case CommandId::Fix:
            CommandFix(state, args);
            return 0;
        case CommandId::Seltree:
            StopAtDecisionPoint(state, false);
            CommandSeltree(state, number(args));
            return 1;
        case CommandId::Direct:
            CommandDirect(state, args);
            return 0;
        case CommandId::Save:
            StopAtDecisionPoint(state, false);
            CommandSave(state, args);
            return 1;
        case CommandId::WinOpen:
            CommandWinOpen(state, args);
            return 0;
        case CommandId::Map:
            CommandMap(state, args);
            StopAtDecisionPoint(state, false);
            return 1;
        case CommandId::BgAnim:
            CommandBgAnim(state, args);
            return 0;
        case CommandId::Roll:
            StopAtDecisionPoint(state, true);
            CommandRoll(state, args);
            return 1;
        case CommandId::Anim:
            // The animq flag from MatchCommand is passed on here; no other command reads it.
            CommandAnim(state, args, command.enlarged);
            return 1;
        case CommandId::Shake:
            CommandShake(state, args);
            return 1;
        case CommandId::Ovr:
            CommandOvr(state, args);
            return 1;
        case CommandId::Viewer:
            StopAtDecisionPoint(state, true);
            CommandViewer(state, args);
            return 1;
        case CommandId::Se:
            CommandSe(state, args);
            return 0;
        case CommandId::Seloop:
            CommandSeloop(state, args);
            return 0;
        case CommandId::Seoff:
            CommandSeoff(state, args);
            return 0;
        case CommandId::Exitgame:
            // The argument is ignored; the close request is made and the step ends.
            RequestClose(state);
            return 1;
        case CommandId::Obj:
            CommandObj(state, args);
            return 0;
        case CommandId::Sroll:
            CommandSroll(state, args);
            return 1;
        case CommandId::Scroll:
            CommandScroll(state, args);
            return 1;
        case CommandId::Kaisou:
            CommandKaisou(state, args);
            return 1;
        case CommandId::Chgprm:
            CommandChgprm(state, args);
            return 1;
        case CommandId::Cgfull:
            // The argument is ignored; every picture is marked seen and the step ends.
            MarkAllPicturesSeen(state);
            return 1;
        case CommandId::Effect:
            CommandEffect(state, args);
            return 1;
        case CommandId::Manpu:
            CommandManpu(state, args);
            return 0;
        case CommandId::Sprmv:
            CommandSprmv(state, args);
            return 1;
        case CommandId::Efxanim:
            CommandEfxanim(state, args);
            return 1;
        case CommandId::Wipeset:
            CommandWipeset(state, args);
            return 1;
        case CommandId::Config:
            CommandConfig(state, args);
            return 1;
        case CommandId::Fadein:
            // The fades take the argument as a number and choose the result themselves, so their
            // value is not limited to 0 or 1.
            return CommandFadein(state, number(args));
        case CommandId::Fadeout:
            return CommandFadeout(state, number(args));
        default:
            return 0;
    }
}

}  // namespace

// The flow commands handled here mostly return their function's int unchanged, so those functions
// choose between continuing, ending the step and redispatching. Calc always continues.
int DispatchCommand(EngineState& state) {
    ScriptBuffer& script = state.script;
    // line, args and every view passed on point into script.line's buffer, so they stay valid only
    // while that buffer is not changed or reallocated.
    const std::string_view line(script.line.data(), script.line.size());
    const auto command = MatchCommand(line);
    if (!command) {
        // Only the text up to the terminator is logged, and the unknown line continues with result
        // 0.
        logDebug("unknown command ignored: " + std::string(untilTerminator(line)));
        return 0;
    }
    const std::string_view args = command->argument;
    switch (command->id) {
        case CommandId::Go:
            return CommandGo(state, args);
        case CommandId::Chain:
            return CommandChain(state, args);
        case CommandId::WaitVEnd:
            return CommandWaitVEnd(state);
        case CommandId::Calc:
            // The assignments run and the result is always continue, whatever they contain.
            RunAssignments(state, args);
            return 0;
        case CommandId::If:
            return CommandIf(state, args);
        case CommandId::Call:
            return CommandCall(state, args);
        case CommandId::End:
            return CommandEnd(state);
        case CommandId::Mode:
            return CommandMode(state, number(args));
        case CommandId::Gameinit:
            return CommandGameinit(state);
        case CommandId::Special:
            return CommandSpecial(state, args);
        case CommandId::Gameclr:
            return CommandGameclr(state);
        case CommandId::Mark:
            return CommandMark(state, number(args));
        case CommandId::Sleep:
            return CommandSleep(state, number(args));
        case CommandId::String:
            // String receives the whole trimmed line, keyword included, rather than the argument
            // after its offset.
            return CommandString(state, untilTerminator(line));
        case CommandId::Break:
            return CommandBreak(state);
        case CommandId::Title:
            return CommandTitle(state, args);
        case CommandId::Backto:
            return CommandBackto(state);
        case CommandId::Cjmp:
            return CommandCjmp(state, args);
        case CommandId::Setname:
            return CommandSetname(state);
        case CommandId::Rec:
            return CommandRec(state);
        case CommandId::TwSet:
            return CommandTwSet(state, number(args));
        case CommandId::Exit:
        // Exit and Vend share one function and its result.
        case CommandId::Vend:
            return CommandEndReplay(state);
        case CommandId::Web:
            return CommandWeb(state, args);
        default:
            // Every id not listed above goes on to dispatchSubsystemCommand, which holds the
            // remaining cases.
            return dispatchSubsystemCommand(state, *command);
    }
}

}  // namespace vellum
