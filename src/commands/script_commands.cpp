/*
 * Registers the flow commands, the game commands that change variables, settings and the window,
 * and the inline tags for wait, delay, expressions and string variables. The game commands here
 * only change engine state and return Continue so the step goes on, unless they wait for time, a
 * voice or an effect, or open something, in which case they return EndStep. CompletionRatePercent
 * is the one function declared in the header and serves `special` 6.
 */
#include <string>

#include "base/game_text.h"
#include "base/log.h"
#include "base/shift_jis.h"
#include "commands/decision_point.h"
#include "commands/register_commands.h"
#include "commands/script_commands.h"
#include "core/engine_state.h"
#include "core/main_window.h"
#include "core/play_modes.h"
#include "extras/scene_replay.h"
#include "graphics/screen_effects.h"
#include "graphics/stage_operations.h"
#include "graphics/window_picture.h"
#include "platform/shell.h"
#include "resources/definition_entry.h"
#include "save/system_data.h"
#include "script/expression_evaluator.h"
#include "script/expressions.h"
#include "script/interpreter.h"
#include "script/script_flow.h"
#include "script/system_values.h"
#include "settings/script_settings_entry.h"
#include "settings/settings_store.h"
#include "text/plain_text.h"

namespace vellum {
namespace {

// String variable that `title` fills with the save title.
constexpr int kSaveTitleVariable = 9;
// E flag that `gameclr` sets.
constexpr int kClearedFlag = 999;
// Highest read mark `mark` accepts; numbers outside 0 to 80000 are ignored.
constexpr int kMaxReadMark = 80000;

// The longest prefix of `text` that fits in `bytes`, never splitting a
// two-byte character.
std::string_view FitCharacters(std::string_view text, std::size_t bytes) {
    std::size_t end = 0;
    while (end < text.size()) {
        // A lead byte counts two bytes with its trail byte: with 63 bytes allowed and a lead byte
        // at offset 62, the prefix ends at 62.
        const std::size_t width = IsLeadByte(std::uint8_t(text[end])) ? 2 : 1;
        if (end + width > bytes) break;
        end += width;
    }
    // A lead byte as the very last byte can push `end` one past the text's size; the min keeps
    // substr inside the text.
    return text.substr(0, std::min(end, text.size()));
}

void SetStringVariable(VariableBanks& vars, int n, std::string_view text) {
    SetName(vars.strings[std::size_t(n)], text);
}

CommandResult CommandWaitVEnd(EngineState& state) {
    // Without an audio device no voice wait is set and the step just ends.
    if (state.platform.audio->IsPresent()) state.run.WaitForVoice = true;
    return CommandResult::EndStep;
}

CommandResult CommandGameinit(EngineState& state) {
    VariableBanks& vars = state.vars;
    // F, T and the V bank are cleared, then V200 to V202 are copied from G6 to G8, so these three
    // start from global values; `sprmv INIT` follows.
    vars.F.clear();
    vars.T.clear();
    vars.ClearV();
    vars.V(200) = vars.G(6);
    vars.V(201) = vars.G(7);
    vars.V(202) = vars.G(8);
    CommandSprmv(state, "INIT");
    return CommandResult::Continue;
}

// The completion rate in white at the top of the screen, ending at x = 570;
// it stays until the window is next repainted.
void ShowCompletionRate(EngineState& state) {
    constexpr int kRight = 570, kTop = 12, kPixelHeight = 32;
    constexpr std::uint32_t kWhite = 0xFFFFFF;
    const std::string percent = std::to_string(CompletionRatePercent(state.vars));
    const PlainTextBox box = DrawPlainTextRightAligned(state, percent, kPixelHeight, kRight, kTop, kWhite,
                                                       state.stage.windowPicture);
    // Only the text's own box is presented, not the whole window.
    PresentWindowRect(state, box.left, box.top, box.width, box.height);
}

CommandResult CommandSpecial(EngineState& state, std::string_view args) {
    // With skip on and the effect-cut setting, every kind is dropped, the completion rate
    // included.
    if (state.run.SkipMode != 0 && EffectCutEnabled(state.settings)) return CommandResult::EndStep;
    const char kind = args.empty() ? 0 : args[0];
    // Kinds 0, 1, 3 and 4 run a screen effect and finish it like the other effects; 6 shows the
    // rate; any other kind, or an empty argument, only ends the step.
    switch (kind) {
        case '0':
        case '1':
        case '3':
        case '4':
            SpecialEffect(state, kind);
            FinishGraCommand(state);
            break;
        case '6':
            ShowCompletionRate(state);
            break;
        default:
            break;
    }
    return CommandResult::EndStep;
}

CommandResult CommandGameclr(EngineState& state) {
    // The raised clear count comes from the settings backend, the E flag marks the game as
    // cleared, and the system data is written at once with both.
    state.vars.S(kClearCountValue) = IncrementClearCounter(*state.platform.settingsBackend);
    state.vars.E.set(kClearedFlag, true);
    WriteSystemData(state);
    return CommandResult::Continue;
}

CommandResult CommandMark(EngineState& state, int n) {
    if (n < 0 || n > kMaxReadMark) return CommandResult::Continue;
    // A mark already set only flags the following text as already read.
    if (state.vars.readMarks.get(n)) {
        state.script.TextAlreadyRead = true;
        return CommandResult::Continue;
    }
    // A new mark is recorded; when the setting stops skip at unread text, skip mode and the skip
    // source value are reset and the quick buttons redrawn.
    state.vars.readMarks.set(n, true);
    if (SkipStopsAtUnreadText(state.settings)) {
        state.script.TextAlreadyRead = false;
        state.run.SkipMode = 0;
        state.vars.S(kSkipSourceValue) = 0;
        RedrawQuickButtons(state, kRedrawWindow);
    }
    return CommandResult::Continue;
}

CommandResult CommandSleep(EngineState& state, int milliseconds) {
    // In skip or auto mode the pause is ignored and the step goes on.
    if (state.run.SkipMode != 0 || state.run.AutoSpeed != 0) return CommandResult::Continue;
    // The pause is counted in passes of 30 ms: 100 ms gives 3 passes, and anything under 30 ms
    // gives -1 rather than 0.
    const int passes = milliseconds / 30;
    state.run.HoldTicks = passes == 0 ? -1 : passes;
    return CommandResult::EndStep;
}

// `line` is the whole command line: the digit is at offset 8, the text at 10.
CommandResult CommandString(EngineState& state, std::string_view line) {
    // The min keeps substr from throwing on a short line; past its end the digit and the text are
    // empty.
    const std::string_view digit = line.substr(std::min<std::size_t>(8, line.size()));
    const int n = DecimalValue(digit);
    const std::string_view text = line.substr(std::min<std::size_t>(10, line.size()));
    if (n < 0 || n >= kStringVariableCount) {
        LogDebug("string: variable " + std::to_string(n) + " does not exist; refused");
        return CommandResult::Continue;
    }
    // Too long a text is refused whole, not shortened, unlike `title`, which cuts its text to fit
    // one byte under the same limit.
    if (text.size() >= std::size_t(kStringVariableBytes)) {
        LogDebug("string: text of 64 bytes or more refused for variable " + std::to_string(n));
        return CommandResult::Continue;
    }
    SetStringVariable(state.vars, n, text);
    return CommandResult::Continue;
}

CommandResult CommandBreak(EngineState& state) {
    // Stops skip and auto mode whatever the BreakonSelect setting says, then ends the step.
    StopSkip(state);
    StopAtDecisionPoint(state, true);
    return CommandResult::EndStep;
}

CommandResult CommandTitle(EngineState& state, std::string_view args) {
    // The title is cut on a character boundary to kStringVariableBytes - 1 bytes instead of being
    // refused.
    SetStringVariable(state.vars, kSaveTitleVariable,
                      FitCharacters(args, std::size_t(kStringVariableBytes - 1)));
    return CommandResult::Continue;
}

CommandResult CommandRec(EngineState& state) {
    // `rec` clears F and V and records the loaded script as the recording's start; a recording
    // value of 2 only resets the choice value, while any other value starts a new recording with
    // step and choice at 0.
    state.vars.F.clear();
    state.vars.ClearV();
    state.script.recordingStartName = state.script.loadedName;
    if (state.vars.S(kRecordingValue) == 2) {
        state.vars.S(kRecordingChoiceValue) = 0;
    } else {
        state.vars.S(kRecordingValue) = 1;
        state.vars.S(kRecordingStepValue) = 0;
        state.vars.S(kRecordingChoiceValue) = 0;
    }
    return CommandResult::Continue;
}

CommandResult CommandWeb(EngineState& state, std::string_view args) {
    // The target goes to the opener as a single argument; one that starts
    // with '-' would be read as an option of the opener, so it is refused.
    if (args.empty() || args[0] == '-') {
        LogDebug("web: empty target or one starting with '-' refused");
        return CommandResult::EndStep;
    }
    // The target is converted from game text to UTF-8 for the shell; a failure to open is only
    // logged and the step ends either way.
    if (!state.platform.shell->open(GameTextToUtf8(state.platform, args)))
        LogDebug("web: the shell could not open the target");
    return CommandResult::EndStep;
}

void RegisterFlowCommands(EngineState& state) {
    CommandRegistry& r = state.commands;
    r.Register(CommandId::Go, [&state](const CommandInvocation& c) { return CommandGo(state, c.argument); });
    r.Register(CommandId::Chain,
               [&state](const CommandInvocation& c) { return CommandChain(state, c.argument); });
    r.Register(CommandId::Call,
               [&state](const CommandInvocation& c) { return CommandCall(state, c.argument); });
    r.Register(CommandId::End, [&state](const CommandInvocation&) {
        // At script depth 0, `end` first tries to end a replayed scene; only when none is ended
        // does the ordinary end run.
        if (state.script.depth == 0 && EndReplayedSceneByScript(state.sceneReplayContext))
            return CommandResult::EndStep;
        return CommandEnd(state);
    });
    r.Register(CommandId::If, [&state](const CommandInvocation& c) { return CommandIf(state, c.argument); });
    r.Register(CommandId::Cjmp,
               [&state](const CommandInvocation& c) { return CommandCjmp(state, c.argument); });
    r.Register(CommandId::Backto, [&state](const CommandInvocation&) { return CommandBackto(state); });
    // `exit` and `vend` end a scene or recollection replay; at other times they end the step.
    for (CommandId id : {CommandId::Exit, CommandId::Vend})
        r.Register(id, [&state](const CommandInvocation&) {
            // Whether a replay was ended does not matter here: the step ends in every case.
            EndReplayedSceneByScript(state.sceneReplayContext);
            return CommandResult::EndStep;
        });
    r.Register(CommandId::Calc, [&state](const CommandInvocation& c) {
        RunAssignments(state, c.argument);
        return CommandResult::Continue;
    });
}

void RegisterGameCommands(EngineState& state) {
    CommandRegistry& r = state.commands;
    r.Register(CommandId::WaitVEnd, [&state](const CommandInvocation&) { return CommandWaitVEnd(state); });
    r.Register(CommandId::Gameinit, [&state](const CommandInvocation&) { return CommandGameinit(state); });
    r.Register(CommandId::Special,
               [&state](const CommandInvocation& c) { return CommandSpecial(state, c.argument); });
    r.Register(CommandId::Gameclr, [&state](const CommandInvocation&) { return CommandGameclr(state); });
    r.Register(CommandId::Mark,
               [&state](const CommandInvocation& c) { return CommandMark(state, DecimalValue(c.argument)); });
    r.Register(CommandId::Sleep, [&state](const CommandInvocation& c) {
        return CommandSleep(state, DecimalValue(c.argument));
    });
    r.Register(CommandId::String,
               [&state](const CommandInvocation& c) { return CommandString(state, c.line); });
    r.Register(CommandId::Break, [&state](const CommandInvocation&) { return CommandBreak(state); });
    r.Register(CommandId::Title,
               [&state](const CommandInvocation& c) { return CommandTitle(state, c.argument); });
    r.Register(CommandId::Rec, [&state](const CommandInvocation&) { return CommandRec(state); });
    r.Register(CommandId::Web,
               [&state](const CommandInvocation& c) { return CommandWeb(state, c.argument); });
}

void RegisterScriptTags(EngineState& state) {
    CommandRegistry& r = state.commands;
    r.RegisterInlineTag(InlineTagId::Wait, [&state](std::string_view arg) {
        // During skip no wait is set; a negative count becomes 0, and the tag always ends the
        // step.
        if (state.run.SkipMode == 0) state.run.WaitTicks = std::max(0, DecimalValue(arg));
        return LineFlow::EndStep;
    });
    r.RegisterInlineTag(InlineTagId::Delay, [&state](std::string_view arg) {
        state.run.CharDelay = DecimalValue(arg);
        return LineFlow::NextLine;
    });
    r.RegisterInlineTag(InlineTagId::Expression, [&state](std::string_view arg) {
        // The expression's value stands in for the tag as decimal text.
        SetSubstitution(state.script, std::to_string(Evaluate(state, arg)));
        return LineFlow::NextLine;
    });
    r.RegisterInlineTag(InlineTagId::StringVariable, [&state](std::string_view arg) {
        const int n = DecimalValue(arg);
        // Only string variables 0 to 9 can be inserted; any other number leaves the substitution
        // unset.
        if (n >= 0 && n <= 9) SetSubstitution(state.script, NameView(state.vars.strings[std::size_t(n)]));
        return LineFlow::NextLine;
    });
}

}  // namespace

int CompletionRatePercent(const VariableBanks& vars) {
    struct Range {
        int first, last;
    };
    // Seven ranges of 38, 31, 50, 37, 44, 21 and 7 flags, 228 in all.
    static constexpr Range kStoryFlags[] = {{1, 38},    {101, 131}, {201, 250}, {301, 337},
                                            {401, 444}, {501, 521}, {601, 607}};
    int total = 0;
    int set = 0;
    for (const Range& range : kStoryFlags) {
        for (int n = range.first; n <= range.last; ++n) {
            ++total;
            if (vars.E.get(n)) ++set;
        }
    }
    // Integer division rounds down: 114 flags set give 50 and 227 give 99, so 100 means every flag
    // is set.
    return set * 100 / total;
}

void RegisterScriptCommands(EngineState& state) {
    // Flow commands, then game commands, then inline tags.
    RegisterFlowCommands(state);
    RegisterGameCommands(state);
    RegisterScriptTags(state);
}

}  // namespace vellum
