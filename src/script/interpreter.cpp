#include "script/interpreter.h"

#include <algorithm>
#include <string>

#include "core/engine_state.h"
#include "core/frame_loop.h"
#include "core/log.h"
#include "graphics/stage_commands.h"
#include "script/command_table.h"
#include "script/expression_evaluator.h"
#include "script/expressions.h"
#include "script/script_commands.h"
#include "script/script_flow.h"
#include "script/script_text.h"
#include "settings/script_settings_entry.h"
#include "sound/sound_commands.h"
#include "text/backlog_commands.h"
#include "text/backlog_lines.h"
#include "text/text_flow.h"
#include "text/text_window.h"
#include "text/text_window_commands.h"

namespace vellum {
namespace {

// A script that jumps in a circle through control lines would never end its
// step; after this many lines the step yields to the frame loop and the next
// one goes on where it stopped.
constexpr int kMaxLinesPerStep = 100000;
constexpr int kMaxRedispatches = 16;

enum class Flow { NextLine, EndStep, TypeText };

std::uint8_t lineByte(const ScriptBuffer& script, std::int32_t i) {
    return (i >= 0 && i < kLineBufferBytes) ? std::uint8_t(script.line[std::size_t(i)]) : 0;
}

// The current line from byte i to its terminator.
std::string_view lineFrom(const ScriptBuffer& script, std::int32_t i) {
    if (i < 0 || i >= kLineBufferBytes) return {};
    return untilTerminator(std::string_view(script.line.data() + i, std::size_t(kLineBufferBytes - i)));
}

// The script's end: its length, never past the buffer.
std::int32_t scriptEnd(const ScriptBuffer& script) {
    return std::clamp(script.length, 0, std::int32_t(script.main.size()));
}

// Copies the line at the read position into the line buffer and moves past
// it. A line of 2048 bytes or more is refused: skipped whole, with a log.
bool fetchLine(EngineState& state) {
    ScriptBuffer& script = state.script;
    const auto* begin = script.main.data() + script.readPosition;
    const auto* end = script.main.data() + scriptEnd(script);
    const auto* terminator = std::find(begin, end, std::uint8_t(0));
    const auto size = std::int32_t(terminator - begin);
    script.readPosition += size + (terminator == end ? 0 : 1);
    if (size >= kLineBufferBytes) {
        logDebug("script " + std::string(nameView(script.currentName)) + ": line at offset " +
                 std::to_string(script.lineStart) + " is longer than 2047 bytes; skipped");
        return false;
    }
    std::copy(begin, terminator, reinterpret_cast<std::uint8_t*>(script.line.data()));
    script.line[std::size_t(size)] = 0;
    return true;
}

Flow enterWait(EngineState& state, int waitKind) {
    state.run.WaitKind = waitKind;
    ComputeWaitAutoTicks(state);
    state.script.needLine = true;
    state.run.InstantText = false;
    return Flow::EndStep;
}

// '\' and '~': the page goes to the page history, then a click starts a new one.
Flow clickWaitNewPage(EngineState& state, int waitKind) {
    CloseBacklogLine(state);
    enterWait(state, waitKind);
    RecordPage(state, false);
    return Flow::EndStep;
}

Flow speakerLine(EngineState& state) {
    ScriptBuffer& script = state.script;
    const bool fullScreen = FullScreenTextLayout(state);
    if (!fullScreen && !TextWindowShown(state)) StartNewPage(state);
    if (fullScreen) {
        script.lineIndex = 1;
        script.nameInline = true;
        script.needLine = false;
        return Flow::TypeText;
    }
    std::string_view name = lineFrom(script, 1);
    if (name.size() >= 4 && std::uint8_t(name[0]) == 0x81 && std::uint8_t(name[1]) == 0x90) {
        const auto digit = std::uint8_t(name[3]);
        if (digit >= 0x4F && digit <= 0x58) name = nameView(state.vars.strings[digit - 0x4F]);
    }
    setName(script.speakerName, name);
    name = nameView(script.speakerName);
    AppendBacklogText(state, name);
    CloseBacklogLine(state);
    WriteSpeakerRow(state, name);
    DrawNamePlate(state, name);
    return Flow::NextLine;
}

Flow dispatchLine(EngineState& state) {
    ScriptBuffer& script = state.script;
    for (int redispatch = 0; redispatch < kMaxRedispatches; ++redispatch) {
        switch (script.line[0]) {
            case 0:
                AdvanceTextRow(state);
                return Flow::NextLine;
            case '!':
                RunAssignments(state, lineFrom(script, 1));
                return Flow::NextLine;
            case '+':
                CloseBacklogLine(state);
                return enterWait(state, kWaitClickNoIcon);
            case ':':
            case ';':
            case '}':
                return Flow::NextLine;
            case '=':
                if (state.run.SkipMode != 0) return Flow::NextLine;
                enterWait(state, kWaitClickSamePage);
                RecordPage(state, true);
                return Flow::EndStep;
            case '>':
                return speakerLine(state);
            case '\\':
                return clickWaitNewPage(state, kWaitClickNewPage);
            case '~':
                return clickWaitNewPage(state, kWaitClickKeepVoice);
            case '{':
                SkipBlock(state);
                return Flow::NextLine;
            case '@':
            case '*': {
                const int result = DispatchCommand(state);
                if (result == kCommandRedispatch) continue;
                return result == kCommandContinue ? Flow::NextLine : Flow::EndStep;
            }
            default:
                script.needLine = false;
                script.lineIndex = 0;
                // A text line on a hidden window starts a new page before its tags apply.
                if (!FullScreenTextLayout(state)) OpenTextWindowIfHidden(state);
                return Flow::TypeText;
        }
    }
    return Flow::EndStep;
}

void substitute(ScriptBuffer& script, std::string_view text) {
    setName(script.substitution, text);
    script.substitutionCursor = 0;
}

constexpr std::string_view kStoryTagNames[] = {"gra",  "1",     "2", "col", "wait", "cv ",
                                               "clrb", "delay", "?", "$",   "spr",  "bg"};
constexpr std::size_t kStoryTagArgument[] = {4, 0, 0, 4, 5, 3, 5, 6, 1, 1, 4, 3};

// The inline tag at `tagStart` (the byte after '['). The index then moves
// past the next ']', or to the line's end.
Flow inlineTag(EngineState& state, std::int32_t tagStart) {
    ScriptBuffer& script = state.script;
    RunState& run = state.run;
    const std::string_view tag = lineFrom(script, tagStart);
    const std::size_t close = tag.find(']');
    const std::size_t bodyEnd = close == std::string_view::npos ? tag.size() : close;
    script.lineIndex = tagStart + std::int32_t(close == std::string_view::npos ? tag.size() : close + 1);

    std::size_t k = 0;
    while (k < std::size(kStoryTagNames) && !startsWithIgnoreCase(tag, kStoryTagNames[k])) ++k;
    if (k == std::size(kStoryTagNames)) return Flow::NextLine;
    const std::size_t argStart = std::min(kStoryTagArgument[k], bodyEnd);
    const std::string_view arg = tag.substr(argStart, bodyEnd - argStart);
    switch (k) {
        case 0:   // gra
        case 10:  // spr
            CommandGra(state, arg);
            FinishGraCommand(state);
            break;
        case 1:
            SetWideSpacing(state, false);
            break;
        case 2:
            SetWideSpacing(state, true);
            break;
        case 3:
            state.page.colourIndex = decimalValue(arg);
            SetTextColour(state, state.page.colourIndex);
            break;
        case 4:
            if (run.SkipMode == 0) run.WaitTicks = std::max(0, decimalValue(arg));
            return Flow::EndStep;
        case 5:
            InlineVoiceTag(state, arg);
            break;
        case 6:
            InlineTagClrb(state, arg);
            break;
        case 7:
            run.CharDelay = decimalValue(arg);
            break;
        case 8:
            substitute(script, std::to_string(Evaluate(state, arg)));
            break;
        case 9: {
            const int n = decimalValue(arg);
            if (n >= 0 && n <= 9) substitute(script, nameView(state.vars.strings[std::size_t(n)]));
            break;
        }
        case 11:
            CommandBg(state, arg);
            break;
    }
    return Flow::NextLine;
}

enum class Marker { Character, Continue, EndStep, LineDone };

// Reads the next character of the line (or handles the marker there).
Marker nextFromLine(EngineState& state, std::string& character, bool& logged) {
    ScriptBuffer& script = state.script;
    RunState& run = state.run;
    const std::int32_t i = script.lineIndex;
    const std::uint8_t b = lineByte(script, i);
    const std::uint8_t b2 = b == 0 ? 0 : lineByte(script, i + 1);
    if (b == '%') {
        std::size_t consumed = 0;
        std::int32_t n = decimalValue(lineFrom(script, i + 1), &consumed);
        script.lineIndex = i + 1 + (n != 0 ? std::int32_t(consumed) : 0);
        if (n == 0) n = 10;
        if (run.SkipMode == 0) run.WaitTicks = std::max(0, n);
        return Marker::EndStep;
    }
    if (b == '\\') {
        clickWaitNewPage(state, kWaitClickNewPage);
        return Marker::EndStep;
    }
    if (b == '[') return inlineTag(state, i + 1) == Flow::EndStep ? Marker::EndStep : Marker::Continue;
    if (b == '<') {
        const std::string_view rest = lineFrom(script, i + 1);
        const std::size_t close = rest.find('>');
        PutRuby(state, rest.substr(0, close));
        script.lineIndex = i + 1 + std::int32_t(close == std::string_view::npos ? rest.size() : close + 1);
        return Marker::Continue;
    }
    if (b == 0) {
        EndTextLine(state);
        script.needLine = true;
        script.nameInline = false;
        return run.SkipMode != 0 ? Marker::LineDone : Marker::EndStep;
    }
    if (b == 0x81 && b2 == 0xA5) {  // ▼
        CloseBacklogLine(state);
        enterWait(state, kWaitClickNewPage);
        return Marker::EndStep;
    }
    if (b == 0x81 && b2 == 0xA4) {  // ▽
        CloseBacklogLine(state);
        StartNewPage(state);
        script.needLine = true;
        return Marker::EndStep;
    }
    if (b == 0x81 && b2 == 0xAC) {  // 〓: the line goes on after the click
        run.WaitKind = kWaitClickSamePage;
        ComputeWaitAutoTicks(state);
        run.InstantText = false;
        if (i == 0)
            script.needLine = true;
        else
            script.lineIndex = i + 2;
        return Marker::EndStep;
    }
    if (b == 0x81 && b2 == 0x90) {  // ＄ and a full-width digit: a string variable
        const std::uint8_t lead = lineByte(script, i + 2);
        const std::uint8_t digit = lead == 0 ? 0 : lineByte(script, i + 3);
        if (digit >= 0x4F && digit <= 0x58) {
            substitute(script, nameView(state.vars.strings[digit - 0x4F]));
            script.lineIndex = i + 4;
        } else {
            // Any other character after ＄ is dropped with it.
            std::int32_t j = i + 2;
            if (lead != 0) j += (isLeadByte(lead) && digit != 0) ? 2 : 1;
            script.lineIndex = j;
        }
        return Marker::Continue;
    }
    const int width = (isLeadByte(b) && b2 != 0) ? 2 : 1;
    character.assign(script.line.data() + i, std::size_t(width));
    const int code = width == 2 ? (b << 8) | b2 : b;
    logged = code != 0x819F && code != 0x8198 && code != 0x81E3;  // ◆ § √ are drawn only
    script.lineIndex = i + width;
    return Marker::Character;
}

// After a character: end the step when typed text paces it.
bool pacingEndsStep(EngineState& state) {
    RunState& run = state.run;
    if (state.script.nameInline || run.CharDelay <= 0) return false;
    if (run.InstantText || run.SkipMode != 0) return false;
    if (!TypedTextEnabled(state) && run.AutoSpeed == 0) return false;
    run.WaitTicks = run.CharDelay == 1 ? 0 : run.CharDelay - 1;
    return true;
}

// The text loop: one character per pass until a marker or pacing ends it.
Flow typeText(EngineState& state) {
    ScriptBuffer& script = state.script;
    std::string character;
    for (int guard = 0; guard < 2 * kLineBufferBytes + 2 * int(kSubstitutionBytes); ++guard) {
        bool logged = true;
        const std::int32_t cursor = script.substitutionCursor;
        if (cursor >= 0 && cursor < std::int32_t(kSubstitutionBytes) &&
            script.substitution[std::size_t(cursor)] != 0) {
            const auto lead = std::uint8_t(script.substitution[std::size_t(cursor)]);
            const bool pair = isLeadByte(lead) && cursor + 1 < std::int32_t(kSubstitutionBytes) &&
                              script.substitution[std::size_t(cursor) + 1] != 0;
            character.assign(script.substitution.data() + cursor, pair ? 2 : 1);
            script.substitutionCursor += pair ? 2 : 1;
        } else {
            switch (nextFromLine(state, character, logged)) {
                case Marker::Character:
                    break;
                case Marker::Continue:
                    continue;
                case Marker::EndStep:
                    return Flow::EndStep;
                case Marker::LineDone:
                    return Flow::NextLine;
            }
        }
        if (logged) AppendBacklogText(state, character);
        PutCharacter(state, character);
        if (pacingEndsStep(state)) return Flow::EndStep;
    }
    return Flow::EndStep;
}

}  // namespace

void RunInterpreterStep(EngineState& state) {
    ScriptBuffer& script = state.script;
    for (int lines = 0; lines < kMaxLinesPerStep; ++lines) {
        if (!script.needLine) {
            if (typeText(state) == Flow::EndStep) return;
            continue;
        }
        script.nameInline = false;
        script.lineStart = script.readPosition;
        script.lineIndex = 0;
        if (script.readPosition < 0 || script.readPosition >= scriptEnd(script)) {
            ReturnFromScript(state);
            return;
        }
        if (!fetchLine(state)) continue;
        const Flow flow = dispatchLine(state);
        if (flow == Flow::EndStep) return;
        if (flow == Flow::TypeText && typeText(state) == Flow::EndStep) return;
    }
}

void ResetTextFlow(EngineState& state) {
    RunState& run = state.run;
    run.CharDelay = 1;
    run.InstantText = false;
    run.WaitKind = kWaitNone;
    run.WaitTicks = 0;
    run.InteractionKind = kInteractionNone;
    state.page.column = 0;
    state.page.row = 0;
}

void ComputeWaitAutoTicks(EngineState& state) {
    state.run.AutoTicks =
        ComputeAutoTicks(PageCharacterCount(state), state.definition.SPD_MAX, state.run.AutoSpeed);
}

}  // namespace vellum
