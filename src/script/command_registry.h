#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellum {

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

// What the interpreter does after a command.
enum class CommandResult {
    Continue,    // fetch the next line in this step
    EndStep,     // return to the frame loop
    Redispatch,  // the line buffer holds a new line to run now
};

// What the interpreter does after a line, a marker or an inline tag.
enum class LineFlow {
    NextLine,  // fetch the next line in this step
    EndStep,   // return to the frame loop
    TypeText,  // type the text of the current line from its line index
};

// The inline tags of story text ("[gra ...]" and the others), in the order
// they are matched; the number is the position in InlineTagTable.
enum class InlineTagId : int {
    Gra,
    Narrow,
    Wide,
    Col,
    Wait,
    Cv,
    Clrb,
    Delay,
    Expression,
    StringVariable,
    Spr,
    Bg
};

struct InlineTagKeyword {
    std::string_view name;
    std::size_t argumentOffset;
};

constexpr int kInlineTagCount = 12;
extern const std::array<InlineTagKeyword, kInlineTagCount> InlineTagTable;

// The inline tag whose name starts `tag` (ASCII case ignored), first in table order.
std::optional<InlineTagId> MatchInlineTag(std::string_view tag);

// A command line as its handler receives it.
struct CommandInvocation {
    std::string_view argument;
    std::string_view line;  // the whole line up to its terminator
    bool enlarged = false;  // "animq"
};

using CommandHandler = std::function<CommandResult(const CommandInvocation&)>;
using LineHandler = std::function<LineFlow()>;
using InlineTagHandler = std::function<LineFlow(std::string_view argument)>;

// Where every script command, inline tag and line kind gets its meaning. Each
// subsystem registers its own at start-up; the interpreter only reads lines
// and asks the registry what they do.
class CommandRegistry {
  public:
    void Register(CommandId id, CommandHandler handler);
    void RegisterInlineTag(InlineTagId id, InlineTagHandler handler);
    // A line whose first byte is `firstByte`.
    void RegisterLineKind(char firstByte, LineHandler handler);
    // A line no other kind claims: story text.
    void RegisterTextLine(LineHandler handler);
    // Types on in the current text line, from its line index.
    void RegisterTextTyping(LineHandler handler);
    // Puts the text cursor back at the page's start when a script is entered.
    void RegisterTextCursorReset(std::function<void()> reset);

    // Runs the command on `line`; an unknown keyword or an unregistered command is ignored.
    CommandResult Dispatch(std::string_view line) const;
    LineFlow RunInlineTag(InlineTagId id, std::string_view argument) const;
    // The handler of a line kind, or of story text when no kind claims the byte.
    const LineHandler* LineKind(char firstByte) const;
    const LineHandler* TextTyping() const { return textTyping_ ? &textTyping_ : nullptr; }
    void ResetTextCursor() const {
        if (textCursorReset_) textCursorReset_();
    }

  private:
    std::array<CommandHandler, kCommandCount> commands_;
    std::array<InlineTagHandler, kInlineTagCount> inlineTags_;
    std::array<LineHandler, 256> lineKinds_;
    LineHandler textLine_;
    LineHandler textTyping_;
    std::function<void()> textCursorReset_;
};

}  // namespace vellum
