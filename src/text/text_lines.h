#pragma once

#include "script/command_registry.h"

namespace vellum {

struct TextContext;

// Story text as the interpreter hands it over: the line kinds that belong to
// the text page and the typing of a text line, one character per pass.

// A line of story text starts: typing begins at its first byte.
LineFlow StartTextLine(TextContext& context);
// Types on in the current text line until a marker or pacing ends the step.
LineFlow TypeTextLine(TextContext& context);
// '>' lines: the speaker's name.
LineFlow SpeakerLine(TextContext& context);
// '\' and '~': the page goes to the page history, then a click starts a new one.
LineFlow ClickWaitNewPage(TextContext& context, int waitKind);
// '=': a click wait on the same page (none while skipping).
LineFlow ClickWaitSamePage(TextContext& context);
// '+': a click wait without the icon.
LineFlow ClickWaitNoIcon(TextContext& context);
// An empty line: the text goes on at the next row.
LineFlow EmptyTextLine(TextContext& context);

// The auto-mode countdown of a wait that starts now.
void ComputeWaitAutoTicks(TextContext& context);

// The auto speed a pass or a wait uses: a script may store any number in
// S026, but the pacing stays within the game's gauge, 1 ... SPD_MAX (1 ... 10
// for a game that names no gauge maximum).
int ClampAutoSpeed(int autoSpeed, int gaugeMaximum);

// Timer ticks an auto-mode wait lasts: C / (G + 12 - S) + 2 S + 2, with C the
// characters on the page, G the auto gauge maximum and S the auto speed.
int ComputeAutoTicks(int pageCharacters, int gaugeMaximum, int autoSpeed);

}  // namespace vellum
