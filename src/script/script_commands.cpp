/*
 * Carries out the script commands the engine handles itself. Each takes the whole EngineState and
 * returns 0 to go on with the next line or 1 to end the current step. Most work by reading and
 * writing system values through state.vars.S and by calling the text, stage, menu and save layers;
 * each local S number here equals the one of the same meaning in system_values.h. Skip and auto
 * mode are stopped in one place, StopAtDecisionPoint, which `break` and `setname` share.
 * FinishGraCommand consumes and clears the effect interrupt a `gra` effect leaves, so it runs
 * after that effect, as in CommandFadeout.
 */
#include "script/script_commands.h"

#include <string>

#include "core/engine_state.h"
#include "core/game_text.h"
#include "core/log.h"
#include "core/main_window.h"
#include "extras/extras_commands.h"
#include "graphics/effect_commands.h"
#include "graphics/stage_commands.h"
#include "menus/menu_commands.h"
#include "menus/quick_buttons.h"
#include "platform/message_box.h"
#include "platform/shell.h"
#include "platform/text_codec.h"
#include "resources/definition_entry.h"
#include "save/system_data.h"
#include "script/script_buffer.h"
#include "script/script_text.h"
#include "settings/clear_counter_entry.h"
#include "settings/script_settings_entry.h"
#include "text/text_flow.h"
#include "text/text_window.h"
#include "text/text_window_commands.h"

namespace vellum {
namespace {

// System values the commands read and write.
constexpr int kNamesChanged = 6;
constexpr int kFadeValue = 16;
constexpr int kTextColour = 37;
constexpr int kSkipSource = 60;
constexpr int kClearCount = 100;
constexpr int kRecording = 161;
constexpr int kRecordingStep = 162;
constexpr int kRecordingChoice = 163;
constexpr int kTextLayout = 160;

// String variable 9 receives the `title` text, and E flag 999 is set by `gameclr`.
constexpr int kSaveTitleVariable = 9;
constexpr int kClearedFlag = 999;
constexpr int kMaxReadMark = 80000;
constexpr int kWhite = 0xFFFFFF;
constexpr int kFadeTransition = 3;
constexpr int kLayoutTransition = 6;
const char kClosePrompt[] = "ゲームを終了しますか？";
const char kCloseCaption[] = "確認";

// The longest prefix of `text` that fits in `bytes`, never splitting a
// two-byte character.
std::string_view fitCharacters(std::string_view text, std::size_t bytes) {
    // Each step adds the width of the character at `end`, where a lead byte counts two. With bytes
    // 3 and "ab" followed by a two-byte character, the loop stops at 2 because 2 + 2 > 3.
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t width = isLeadByte(std::uint8_t(text[end])) ? 2 : 1;
        if (end + width > bytes) break;
        end += width;
    }
    // A lead byte as the last byte gives a width that runs one past the text, so `end` is clamped
    // to the text size.
    return text.substr(0, std::min(end, text.size()));
}

void setStringVariable(VariableBanks& vars, int n, std::string_view text) {
    setName(vars.strings[std::size_t(n)], text);
}

}  // namespace

void StopAtDecisionPoint(EngineState& state, bool always) {
    // When neither `always` nor the setting holds, nothing changes.
    if (!always && !BreakOnSelectEnabled(state)) return;
    StopSkip(state);
    state.run.AutoSpeed = 0;
    // Auto speed 0 ends auto mode; the quick buttons are redrawn only while the run mode is
    // kRunScript.
    if (state.run.RunMode == kRunScript) RedrawQuickButtons(state, 1);
}

int CommandWaitVEnd(EngineState& state) {
    // Voice waiting is armed only when an audio service exists; the step ends either way.
    if (state.platform.audio != nullptr) state.run.WaitForVoice = true;
    return 1;
}

int CommandMode(EngineState& state, int layout) {
    MarkTextWindowStale(state);
    state.vars.S(kTextColour) = kWhite;
    SetTextColour(state, 0);
    const int current = state.vars.S(kTextLayout);
    // Any `layout` that differs from S160 flips S160 between 0 and 1 rather than storing `layout`.
    // With S160 at 0 and layout 5, S160 becomes 1 and the back buffer is rebuilt; from 1 it
    // becomes 0 and the quick buttons are redrawn. Either way a new page starts first, and the
    // stage is shown with the layout transition.
    if (layout != current) {
        StartNewPage(state);
        if (current == 0) {
            state.vars.S(kTextLayout) = 1;
            ScriptRebuildBackBuffer(state);
        } else {
            state.vars.S(kTextLayout) = 0;
            RedrawQuickButtons(state, 0);
        }
        ScriptShowStage(state, kLayoutTransition);
    }
    state.script.needLine = true;
    return 1;
}

int CommandGameinit(EngineState& state) {
    VariableBanks& vars = state.vars;
    vars.F.clear();
    vars.T.clear();
    vars.clearV();
    // V200 to V202 are copied from G6 to G8 after V is cleared, so they start the game with those
    // values.
    vars.V(200) = vars.G(6);
    vars.V(201) = vars.G(7);
    vars.V(202) = vars.G(8);
    CommandSprmv(state, "INIT");
    return 0;
}

int CompletionRatePercent(const VariableBanks& vars) {
    struct Range {
        int first, last;
    };
    // 228 flags in all (38 + 31 + 50 + 37 + 44 + 21 + 7). Integer division rounds down, so 114 set
    // gives 50 and 227 set gives 99.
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
    return set * 100 / total;
}

int CommandSpecial(EngineState& state, std::string_view args) {
    // While skipping with effect cutting enabled, the whole command is dropped, so neither an
    // effect nor the completion rate is drawn.
    if (state.run.SkipMode != 0 && EffectCutEnabled(state)) return 1;
    // Empty arguments give the 0 byte, which falls to the default and does nothing.
    const char kind = args.empty() ? 0 : args[0];
    switch (kind) {
        case '0':
        case '1':
        case '3':
        case '4':
            CommandSpecialEffect(state, kind);
            break;
        case '6':
            DrawCompletionRate(state, CompletionRatePercent(state.vars));
            break;
        default:
            break;
    }
    return 1;
}

int CommandGameclr(EngineState& state) {
    // S100 takes the count IncrementClearCounter returns; the count and the flag are then written
    // to system data at once.
    state.vars.S(kClearCount) = IncrementClearCounter(state);
    state.vars.E.set(kClearedFlag, true);
    WriteSystemData(state);
    return 0;
}

int CommandMark(EngineState& state, int n) {
    // Marks outside 0 to kMaxReadMark are ignored.
    if (n < 0 || n > kMaxReadMark) return 0;
    // A mark already set only records that the text was read; once set, a mark stays set.
    if (state.vars.readMarks.get(n)) {
        state.script.TextAlreadyRead = true;
        return 0;
    }
    state.vars.readMarks.set(n, true);
    // First reaching an unread mark stops skip mode when the setting asks for it, clearing S060
    // and redrawing the quick buttons.
    if (SkipStopsAtUnreadText(state)) {
        state.script.TextAlreadyRead = false;
        state.run.SkipMode = 0;
        state.vars.S(kSkipSource) = 0;
        RedrawQuickButtons(state, 1);
    }
    return 0;
}

int CommandSleep(EngineState& state, int milliseconds) {
    // While skipping or in auto mode, the pause is dropped and the step continues.
    if (state.run.SkipMode != 0 || state.run.AutoSpeed != 0) return 0;
    // Holds count in passes of 30 ms, rounded down: 100 ms gives 3, and anything under 30 ms gives
    // 0, which is stored as -1.
    const int passes = milliseconds / 30;
    state.run.HoldTicks = passes == 0 ? -1 : passes;
    return 1;
}

int CommandString(EngineState& state, std::string_view line) {
    // Offsets past the end of the line clamp to its size, so a short line yields an empty digit
    // and an empty text instead of an out-of-range substr.
    const std::string_view digit = line.substr(std::min<std::size_t>(8, line.size()));
    const int n = decimalValue(digit);
    const std::string_view text = line.substr(std::min<std::size_t>(10, line.size()));
    if (n < 0 || n >= kStringVariableCount) {
        logDebug("string: variable " + std::to_string(n) + " does not exist; refused");
        return 0;
    }
    // The text must fit the fixed variable size; an equal or longer text is refused whole instead
    // of cut.
    if (text.size() >= std::size_t(kStringVariableBytes)) {
        logDebug("string: text of 64 bytes or more refused for variable " + std::to_string(n));
        return 0;
    }
    setStringVariable(state.vars, n, text);
    return 0;
}

int CommandBreak(EngineState& state) {
    // Auto mode is ended here without consulting the BreakonSelect setting.
    StopSkip(state);
    StopAtDecisionPoint(state, true);
    return 1;
}

int CommandTitle(EngineState& state, std::string_view args) {
    // Cut to one byte under the variable size, at a character boundary, so the title never keeps
    // half of a two-byte character.
    setStringVariable(state.vars, kSaveTitleVariable,
                      fitCharacters(args, std::size_t(kStringVariableBytes - 1)));
    return 0;
}

int CommandSetname(EngineState& state) {
    // Busy stays set for the whole name entry.
    state.run.Busy = true;
    StopAtDecisionPoint(state, false);
    ShowNameEntry(state);
    // S006 is 0 only when both names still equal their definition defaults; changing either one
    // gives 1.
    const bool defaults = nameView(state.vars.strings[0]) == DefinitionDefaultName(state, 0) &&
                          nameView(state.vars.strings[1]) == DefinitionDefaultName(state, 1);
    state.vars.S(kNamesChanged) = defaults ? 0 : 1;
    state.run.Busy = false;
    return 1;
}

int CommandRec(EngineState& state) {
    // F and V start empty, and the loaded script's name is kept as the point where the recording
    // started.
    state.vars.F.clear();
    state.vars.clearV();
    state.script.recordingStartName = state.script.loadedName;
    // At S161 2, only the replayed choice resets to 0 and the step is kept; any other value starts
    // a new recording at step 0.
    if (state.vars.S(kRecording) == 2) {
        state.vars.S(kRecordingChoice) = 0;
    } else {
        state.vars.S(kRecording) = 1;
        state.vars.S(kRecordingStep) = 0;
        state.vars.S(kRecordingChoice) = 0;
    }
    return 0;
}

int CommandTwSet(EngineState& state, int shown) {
    // The page is cleared before the shown flag changes.
    ClearPage(state);
    SetTextWindowShownFlag(state, shown != 0);
    return 0;
}

int CommandEndReplay(EngineState& state) {
    // Context 1 ends a scene replay and 2 moves to the next recollection scene; any other value
    // does nothing.
    if (state.script.ReplayContext == 1)
        EndSceneReplay(state);
    else if (state.script.ReplayContext == 2)
        NextRecollectionScene(state);
    return 1;
}

int CommandWeb(EngineState& state, std::string_view args) {
    // The target goes to the opener as a single argument; one that starts
    // with '-' would be read as an option of the opener, so it is refused.
    if (args.empty() || args[0] == '-') {
        logDebug("web: empty target or one starting with '-' refused");
        return 1;
    }
    // Without a shell service the target is dropped silently; otherwise it is converted from game
    // text to UTF-8 before opening.
    if (!state.platform.shell) return 1;
    if (!state.platform.shell->open(GameTextToUtf8(state.platform, args)))
        logDebug("web: the shell could not open the target");
    return 1;
}

int CommandFadein(EngineState& state, int value) {
    state.vars.S(kFadeValue) = value;
    ScriptShowStage(state, kFadeTransition);
    return 0;
}

int CommandFadeout(EngineState& state, int value) {
    state.vars.S(kFadeValue) = value;
    // The string goes to `gra` as it is. The interrupt is then consumed and its result dropped, so
    // `fadeout` always continues.
    CommandGra(state, "S000,3");
    FinishGraCommand(state);
    return 0;
}

int FinishGraCommand(EngineState& state) {
    RunState& run = state.run;
    int result = 0;
    // A click during the effect ends the step.
    if (run.EffectInterrupt == kInterruptClick) {
        result = 1;
    } else if (run.EffectInterrupt == kInterruptClose) {
        // ScriptRunning is false while the prompt is open; with no message box, the answer counts
        // as Cancel.
        run.ScriptRunning = false;
        const MessageAnswer answer =
            state.platform.messageBox
                ? state.platform.messageBox->ask(kClosePrompt, kCloseCaption, MessageButtons::OkCancel)
                : MessageAnswer::Cancel;
        if (answer == MessageAnswer::Ok) run.QuitRequested = true;
        // The prompt may have drawn over the window: show the picture again.
        CopyToWindow(state, state.surfaces.BackBuffer);
        run.ScriptRunning = true;
        result = 1;
    }
    // The interrupt is reset on every path, so each one is handled once.
    run.EffectInterrupt = kInterruptNone;
    return result;
}

}  // namespace vellum
