#pragma once
#include <array>
#include <optional>
#include <string_view>

namespace vellum {

struct EngineState;

// The command keywords in their fixed order; the number is the position in
// CommandTable.
// clang-format off
enum class CommandId : int {
    Gra, Music, Cv, Go, Clrb, Select, Clickmap, Switch, Chain, WaitVEnd,
    Spr, Calc, If, Ptset, Call, End, Mode, Load, Gameinit, Grb,
    WinClose, Special, Gameclr, Partsload, Movie, Mark, Bg, Fix, Sleep, Seltree,
    String, Direct, Save, Break, WinOpen, Title, Backto, Map, BgAnim, Roll,
    Anim, Shake, Cjmp, Setname, Ovr, Viewer, Se, Seloop, Seoff, Exitgame,
    Rec, TwSet, Exit, Obj, Sroll, Scroll, Kaisou, Chgprm, Cgfull, Effect,
    Vend, Manpu, Sprmv, Efxanim, Wipeset, Config, Web, Char, Fadein, Fadeout,
};
// clang-format on

// A keyword (a trailing blank is part of it and must be present in the
// script) and where its argument starts, counted from the '@' or '*'.
struct CommandKeyword {
    std::string_view keyword;
    int argumentOffset;
};

constexpr int kCommandCount = 70;
extern const std::array<CommandKeyword, kCommandCount> CommandTable;

// What a command line is: the first keyword that matches (ASCII case
// ignored) and its argument, up to the line's end.
struct MatchedCommand {
    CommandId id;
    std::string_view argument;
    bool enlarged = false;  // "animq"
};
std::optional<MatchedCommand> MatchCommand(std::string_view line);

// Command results.
constexpr int kCommandContinue = 0;    // fetch the next line in this step
constexpr int kCommandEndStep = 1;     // return to the frame loop
constexpr int kCommandRedispatch = 2;  // the line buffer holds a new line to run now

// Runs the command on the current line; an unknown keyword is ignored.
int DispatchCommand(EngineState& state);

}  // namespace vellum
