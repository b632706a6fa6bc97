/*
 * Registers the text-window commands, the inline text tags and the handlers for each kind of
 * script line, each capturing the EngineState by reference. The registry picks a line handler by
 * the line's first character; plain text lines go to StartTextLine and their typing to
 * TypeTextLine. CommandMode resets the speaker and text colours and, when the layout changes,
 * flips the stored layout, starts a new page and redraws the stage. CommandTwSet clears the page
 * and only records whether the window is shown.
 */
#include "commands/text_commands.h"

#include "base/shift_jis.h"
#include "commands/register_commands.h"
#include "core/engine_state.h"
#include "core/play_modes.h"
#include "graphics/presentation.h"
#include "script/system_values.h"
#include "text/text_flow.h"
#include "text/text_lines.h"
#include "text/text_window_commands.h"

namespace vellum {
namespace {

constexpr int kWhite = 0xFFFFFF;
constexpr int kLayoutTransition = 6;

void RegisterTextTags(EngineState& state) {
    CommandRegistry& r = state.commands;
    r.RegisterInlineTag(InlineTagId::Narrow, [&state](std::string_view) {
        SetWideSpacing(state, false);
        return LineFlow::NextLine;
    });
    r.RegisterInlineTag(InlineTagId::Wide, [&state](std::string_view) {
        SetWideSpacing(state, true);
        return LineFlow::NextLine;
    });
    r.RegisterInlineTag(InlineTagId::Col, [&state](std::string_view arg) {
        // The index is kept on the page before the colour is applied, so the page remembers the
        // colour in use.
        state.page.colourIndex = DecimalValue(arg);
        SetTextColour(state, state.page.colourIndex);
        return LineFlow::NextLine;
    });
}

void RegisterTextLines(EngineState& state) {
    CommandRegistry& r = state.commands;
    // A line whose first character is '\0' is an empty line.
    r.RegisterLineKind('\0', [&state] { return EmptyTextLine(state); });
    r.RegisterLineKind('+', [&state] { return ClickWaitNoIcon(state); });
    r.RegisterLineKind('=', [&state] { return ClickWaitSamePage(state); });
    r.RegisterLineKind('>', [&state] { return SpeakerLine(state); });
    // Both kinds start a new page after a click and differ only in the wait value they pass.
    r.RegisterLineKind('\\', [&state] { return ClickWaitNewPage(state, kWaitClickNewPage); });
    r.RegisterLineKind('~', [&state] { return ClickWaitNewPage(state, kWaitClickKeepVoice); });
    r.RegisterTextLine([&state] { return StartTextLine(state); });
    r.RegisterTextTyping([&state] { return TypeTextLine(state); });
    r.RegisterTextCursorReset([&state] {
        state.page.column = 0;
        state.page.row = 0;
    });
}

}  // namespace

void CommandMode(EngineState& state, int layout) {
    MarkTextWindowStale(state);
    state.vars.S(kSpeakerColourValue) = kWhite;
    state.page.colourIndex = 0;
    SetTextColour(state, 0);
    // The stored layout is toggled rather than copied: when `layout` differs from the current
    // value, it flips between 0 and 1. For example, current 0 with mode 1 stores 1 and rebuilds
    // the back buffer.
    const int current = state.vars.S(kTextLayoutValue);
    if (layout != current) {
        StartNewPage(state);
        state.vars.S(kTextLayoutValue) = current == 0 ? 1 : 0;
        // The redraw depends on the layout being left: leaving 0 rebuilds the back buffer, and
        // leaving any other value redraws the quick buttons into the back buffer.
        if (current == 0)
            RebuildBackBuffer(state);
        else
            RedrawQuickButtons(state, kRedrawBackBuffer);
        ShowStage(state, kLayoutTransition);
    }
    // Set whether or not the layout changed, so the script always asks for its next line.
    state.script.needLine = true;
}

void CommandTwSet(EngineState& state, int shown) {
    // The page is cleared before the flag is set, and nothing is drawn here.
    ClearPage(state);
    SetTextWindowShownFlag(state, shown != 0);
}

void RegisterTextCommands(EngineState& state) {
    CommandRegistry& r = state.commands;
    r.Register(CommandId::Mode, [&state](const CommandInvocation& c) {
        CommandMode(state, DecimalValue(c.argument));
        // Mode ends the step; the window commands below let the script continue.
        return CommandResult::EndStep;
    });
    r.Register(CommandId::TwSet, [&state](const CommandInvocation& c) {
        CommandTwSet(state, DecimalValue(c.argument));
        return CommandResult::Continue;
    });
    r.Register(CommandId::WinOpen, [&state](const CommandInvocation& c) {
        CommandWinOpen(state, c.argument);
        return CommandResult::Continue;
    });
    r.Register(CommandId::WinClose, [&state](const CommandInvocation& c) {
        CommandWinClose(state, c.argument);
        return CommandResult::Continue;
    });
    RegisterTextTags(state);
    RegisterTextLines(state);
}

}  // namespace vellum
