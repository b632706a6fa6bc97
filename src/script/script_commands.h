#pragma once
#include <string_view>

#include "core/input.h"
#include "script/variable_banks.h"

namespace vellum {

struct EngineState;

// The commands the script engine carries out itself. Each returns its
// command result (0 continue, 1 end the step).

// A decision point: when `always` or the BreakonSelect setting holds, skip and
// auto mode stop.
void StopAtDecisionPoint(EngineState& state, bool always);

int CommandWaitVEnd(EngineState& state);
int CommandMode(EngineState& state, int layout);
int CommandGameinit(EngineState& state);
int CommandSpecial(EngineState& state, std::string_view args);
int CommandGameclr(EngineState& state);
int CommandMark(EngineState& state, int n);
int CommandSleep(EngineState& state, int milliseconds);
// `line` is the whole command line: the digit is at offset 8, the text at 10.
int CommandString(EngineState& state, std::string_view line);
int CommandBreak(EngineState& state);
int CommandTitle(EngineState& state, std::string_view args);
int CommandSetname(EngineState& state);
int CommandRec(EngineState& state);
int CommandTwSet(EngineState& state, int shown);
// `exit` and `vend`: end a scene or recollection replay if one runs.
int CommandEndReplay(EngineState& state);
int CommandWeb(EngineState& state, std::string_view args);
int CommandFadein(EngineState& state, int value);
int CommandFadeout(EngineState& state, int value);

// After a `gra` effect: a click that cut it short ends the step; a close
// request during it asks whether to quit. Returns the command result.
int FinishGraCommand(EngineState& state);

// The completion rate of `special` 6: the share of the 228 story E flags set, in percent.
int CompletionRatePercent(const VariableBanks& vars);

}  // namespace vellum
