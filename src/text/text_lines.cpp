/*
 * Types story text: TypeTextLine loops one character per pass, taking characters first from a
 * pending substitution and then from the script line at script.lineIndex. TextMarker handles the
 * bytes that are not characters (waits, tags, ruby, the line end, page and click markers, string
 * variables) and answers whether the loop goes on, ends the step or moves to the next line.
 * StartTextLine must run first to reset the index. The click-wait handlers share EnterWait, which
 * sets the wait kind and its auto-mode countdown and asks for a new line after the wait.
 * ComputeAutoTicks derives that countdown from the page's character count.
 */
#include "text/text_lines.h"

#include <algorithm>
#include <string>

#include "base/shift_jis.h"
#include "script/interpreter.h"
#include "script/system_values.h"
#include "settings/script_settings_entry.h"
#include "text/backlog_commands.h"
#include "text/backlog_lines.h"
#include "text/text_context.h"
#include "text/text_flow.h"
#include "text/text_window.h"
#include "text/text_window_commands.h"

namespace vellum {
namespace {

std::uint8_t LineByte(const ScriptBuffer& script, std::int32_t i) {
    // Bytes outside the buffer read as 0, which TextMarker treats as the line's end, so typing
    // stops at the buffer's end.
    return (i >= 0 && i < kLineBufferBytes) ? std::uint8_t(script.line[std::size_t(i)]) : 0;
}

LineFlow EnterWait(TextContext& context, int waitKind) {
    context.run.WaitKind = waitKind;
    ComputeWaitAutoTicks(context);
    // After the wait the interpreter fetches the next line instead of resuming this one.
    context.script.needLine = true;
    context.run.InstantText = false;
    return LineFlow::EndStep;
}

// The inline tag at `tagStart` (the byte after '['). The index then moves
// past the next ']', or to the line's end.
LineFlow InlineTag(TextContext& context, std::int32_t tagStart) {
    ScriptBuffer& script = context.script;
    const std::string_view tag = LineFrom(script, tagStart);
    const std::size_t close = tag.find(']');
    const std::size_t bodyEnd = close == std::string_view::npos ? tag.size() : close;
    // The index passes the ']' (or reaches the line end) before the tag runs, so a tag that ends
    // the step resumes after itself.
    script.lineIndex = tagStart + std::int32_t(close == std::string_view::npos ? tag.size() : close + 1);

    const auto id = MatchInlineTag(tag);
    // An unknown tag is skipped; in TextMarker any result but EndStep lets typing go on.
    if (!id) return LineFlow::NextLine;
    // The argument offset is clamped to the body, so a tag shorter than its offset gets an empty
    // argument rather than an out-of-range substring.
    const std::size_t argStart = std::min(InlineTagTable[std::size_t(*id)].argumentOffset, bodyEnd);
    return context.commands.RunInlineTag(*id, tag.substr(argStart, bodyEnd - argStart));
}

enum class Marker { Character, Continue, EndStep, LineDone };

// ＄ and a full-width digit: a string variable. Any other character after ＄
// is dropped with it.
void StringVariableMarker(TextContext& context, std::int32_t i) {
    ScriptBuffer& script = context.script;
    // `i` is the ＄'s lead byte, so the digit's lead byte is at i + 2 and its second byte at i + 3;
    // a match maps second bytes 0x4F ... 0x58 to strings[0] ... strings[9].
    const std::uint8_t lead = LineByte(script, i + 2);
    const std::uint8_t digit = lead == 0 ? 0 : LineByte(script, i + 3);
    if (digit >= 0x4F && digit <= 0x58) {
        SetSubstitution(script, NameView(context.vars.strings[digit - 0x4F]));
        script.lineIndex = i + 4;
        return;
    }
    std::int32_t j = i + 2;
    // Skips the following character, two bytes if it is a lead byte with a partner; at a line end
    // nothing more is skipped, so the 0 ends the line next.
    if (lead != 0) j += (IsLeadByte(lead) && digit != 0) ? 2 : 1;
    script.lineIndex = j;
}

// The markers of a text line that are not characters; nullopt when the byte
// at `i` starts a character.
std::optional<Marker> TextMarker(TextContext& context, std::int32_t i) {
    ScriptBuffer& script = context.script;
    RunState& run = context.run;
    const std::uint8_t b = LineByte(script, i);
    const std::uint8_t b2 = b == 0 ? 0 : LineByte(script, i + 1);
    if (b == '%') {
        std::size_t consumed = 0;
        std::int32_t n = DecimalValue(LineFrom(script, i + 1), &consumed);
        // The digits are consumed only when they give a nonzero value, and a missing or zero value
        // waits 10 ticks; "%25" waits 25. While skipping no wait is set, but the step still ends.
        script.lineIndex = i + 1 + (n != 0 ? std::int32_t(consumed) : 0);
        if (n == 0) n = 10;
        if (run.SkipMode == 0) run.WaitTicks = std::max(0, n);
        return Marker::EndStep;
    }
    if (b == '\\') {
        ClickWaitNewPage(context, kWaitClickNewPage);
        return Marker::EndStep;
    }
    if (b == '[') return InlineTag(context, i + 1) == LineFlow::EndStep ? Marker::EndStep : Marker::Continue;
    if (b == '<') {
        const std::string_view rest = LineFrom(script, i + 1);
        const std::size_t close = rest.find('>');
        PutRuby(context, rest.substr(0, close));
        // The ruby is the text up to '>', drawn over the cursor; the index moves past the '>', or
        // to the line end if there is none.
        script.lineIndex = i + 1 + std::int32_t(close == std::string_view::npos ? rest.size() : close + 1);
        return Marker::Continue;
    }
    if (b == 0) {
        EndTextLine(context);
        context.vars.S(kLineEndClearedValue) = 0;
        script.needLine = true;
        // Ends an inline full-screen speaker name, so pacing applies again on the next line.
        script.nameInline = false;
        // While skipping the next line is read in the same step.
        return run.SkipMode != 0 ? Marker::LineDone : Marker::EndStep;
    }
    if (b == 0x81 && b2 == 0xA5) {  // ▼
        CloseBacklogLine(context);
        EnterWait(context, kWaitClickNewPage);
        return Marker::EndStep;
    }
    if (b == 0x81 && b2 == 0xA4) {  // ▽
        CloseBacklogLine(context);
        StartNewPage(context);
        script.needLine = true;
        return Marker::EndStep;
    }
    if (b == 0x81 && b2 == 0xAC) {  // 〓: the line goes on after the click
        run.WaitKind = kWaitClickSamePage;
        ComputeWaitAutoTicks(context);
        run.InstantText = false;
        // On a line that starts with the marker the next line is fetched; elsewhere typing resumes
        // just after its two bytes.
        if (i == 0)
            script.needLine = true;
        else
            script.lineIndex = i + 2;
        return Marker::EndStep;
    }
    if (b == 0x81 && b2 == 0x90) {  // ＄
        StringVariableMarker(context, i);
        return Marker::Continue;
    }
    return std::nullopt;
}

// Reads the next character of the line (or handles the marker there).
Marker NextFromLine(TextContext& context, std::string& character, bool& logged) {
    ScriptBuffer& script = context.script;
    const std::int32_t i = script.lineIndex;
    if (const auto marker = TextMarker(context, i)) return *marker;
    const std::uint8_t b = LineByte(script, i);
    const std::uint8_t b2 = LineByte(script, i + 1);
    // A lead byte directly before a 0 is taken alone, so the line end is never swallowed.
    const int width = (IsLeadByte(b) && b2 != 0) ? 2 : 1;
    character.assign(script.line.data() + i, std::size_t(width));
    const int code = width == 2 ? (b << 8) | b2 : b;
    logged = code != 0x819F && code != 0x8198 && code != 0x81E3;  // ◆ § √ are drawn only
    script.lineIndex = i + width;
    return Marker::Character;
}

// The next character of a pending substitution; false when there is none.
bool NextFromSubstitution(ScriptBuffer& script, std::string& character) {
    // An out-of-range cursor or a 0 byte means the substitution is used up; TypeTextLine then
    // reads the line again.
    const std::int32_t cursor = script.substitutionCursor;
    if (cursor < 0 || cursor >= std::int32_t(kSubstitutionBytes) ||
        script.substitution[std::size_t(cursor)] == 0)
        return false;
    const auto lead = std::uint8_t(script.substitution[std::size_t(cursor)]);
    const bool pair = IsLeadByte(lead) && cursor + 1 < std::int32_t(kSubstitutionBytes) &&
                      script.substitution[std::size_t(cursor) + 1] != 0;
    character.assign(script.substitution.data() + cursor, pair ? 2 : 1);
    script.substitutionCursor += pair ? 2 : 1;
    return true;
}

// After a character: end the step when typed text paces it.
bool PacingEndsStep(TextContext& context) {
    RunState& run = context.run;
    // A name typed inline, a zero delay, instant text and skipping never pause.
    if (context.script.nameInline || run.CharDelay <= 0) return false;
    if (run.InstantText || run.SkipMode != 0) return false;
    if (!TypedTextEnabled(context.settings) && run.AutoSpeed == 0) return false;
    // The pause is one tick shorter than the delay: a delay of 4 waits 3 ticks.
    run.WaitTicks = run.CharDelay == 1 ? 0 : run.CharDelay - 1;
    return true;
}

}  // namespace

LineFlow StartTextLine(TextContext& context) {
    context.script.needLine = false;
    context.script.lineIndex = 0;
    // A text line on a hidden window starts a new page before its tags apply.
    if (!FullScreenTextLayout(context.vars)) OpenTextWindowIfHidden(context);
    return LineFlow::TypeText;
}

LineFlow TypeTextLine(TextContext& context) {
    ScriptBuffer& script = context.script;
    std::string character;
    // Bounds one step to twice the line and substitution bytes; if the guard runs out the step
    // ends and the next call resumes at script.lineIndex.
    for (int guard = 0; guard < 2 * kLineBufferBytes + 2 * int(kSubstitutionBytes); ++guard) {
        bool logged = true;
        if (!NextFromSubstitution(script, character)) {
            switch (NextFromLine(context, character, logged)) {
                case Marker::Character:
                    break;
                case Marker::Continue:
                    continue;
                case Marker::EndStep:
                    return LineFlow::EndStep;
                case Marker::LineDone:
                    return LineFlow::NextLine;
            }
        }
        // Substituted characters are always logged, and each logged character reaches the backlog
        // before it is placed on the page.
        if (logged) AppendBacklogText(context, character);
        PutCharacter(context, character);
        if (PacingEndsStep(context)) return LineFlow::EndStep;
    }
    return LineFlow::EndStep;
}

LineFlow SpeakerLine(TextContext& context) {
    ScriptBuffer& script = context.script;
    const bool fullScreen = FullScreenTextLayout(context.vars);
    // In the normal layout a hidden window gets a fresh page, which also shows it.
    if (!fullScreen && !TextWindowShown(context)) StartNewPage(context);
    if (fullScreen) {
        // In the full-screen layout the name is typed as text from byte 1, and nameInline keeps it
        // unpaced.
        script.lineIndex = 1;
        script.nameInline = true;
        script.needLine = false;
        return LineFlow::TypeText;
    }
    std::string_view name = LineFrom(script, 1);
    // A name that starts with ＄ and has at least four bytes is replaced by the string variable its
    // digit selects.
    if (name.size() >= 4 && std::uint8_t(name[0]) == 0x81 && std::uint8_t(name[1]) == 0x90) {
        const auto digit = std::uint8_t(name[3]);
        if (digit >= 0x4F && digit <= 0x58) name = NameView(context.vars.strings[digit - 0x4F]);
    }
    SetName(script.speakerName, name);
    // Re-read from the stored copy, so the backlog, the page row and the name plate all get the
    // same text.
    name = NameView(script.speakerName);
    AppendBacklogText(context, name);
    CloseBacklogLine(context);
    WriteSpeakerRow(context, name);
    DrawNamePlate(context, name);
    return LineFlow::NextLine;
}

LineFlow ClickWaitNewPage(TextContext& context, int waitKind) {
    CloseBacklogLine(context);
    EnterWait(context, waitKind);
    // RecordPage gets false here and true for the same-page wait below.
    RecordPage(context, false);
    return LineFlow::EndStep;
}

LineFlow ClickWaitSamePage(TextContext& context) {
    // While skipping no wait is made and the script goes on with the next line.
    if (context.run.SkipMode != 0) return LineFlow::NextLine;
    EnterWait(context, kWaitClickSamePage);
    RecordPage(context, true);
    return LineFlow::EndStep;
}

LineFlow ClickWaitNoIcon(TextContext& context) {
    CloseBacklogLine(context);
    return EnterWait(context, kWaitClickNoIcon);
}

LineFlow EmptyTextLine(TextContext& context) {
    AdvanceTextRow(context);
    return LineFlow::NextLine;
}

void ComputeWaitAutoTicks(TextContext& context) {
    context.run.AutoTicks =
        ComputeAutoTicks(PageCharacterCount(context), context.definition.SPD_MAX, context.run.AutoSpeed);
}

int ClampAutoSpeed(int autoSpeed, int gaugeMaximum) {
    constexpr int kCommonGaugeMaximum = 10;
    // A gauge maximum below 1 falls back to 10: a speed of 15 becomes 10 in either case, and 0
    // becomes 1.
    return std::clamp(autoSpeed, 1, gaugeMaximum >= 1 ? gaugeMaximum : kCommonGaugeMaximum);
}

int ComputeAutoTicks(int pageCharacters, int gaugeMaximum, int autoSpeed) {
    autoSpeed = ClampAutoSpeed(autoSpeed, gaugeMaximum);
    int divisor = gaugeMaximum + 12 - autoSpeed;
    if (divisor <= 0) divisor = 1;  // a speed beyond the gauge must not divide by zero
    // With 120 characters, G 10 and S 5 the divisor is 17, so the wait is 120 / 17 + 10 + 2 = 19
    // ticks.
    return pageCharacters / divisor + 2 * autoSpeed + 2;
}

}  // namespace vellum
