#pragma once
#include <string_view>

namespace vellum {

struct EngineState;

// What the script engine asks of the text window.

// `win_open` and `win_close`.
void CommandWinOpen(EngineState& state, std::string_view args);
void CommandWinClose(EngineState& state, std::string_view args);
// Before a character is placed: open the window, with a page clear, when it is not shown.
void OpenTextWindowIfHidden(EngineState& state);
// `tw_set`: the window counts as shown or hidden; nothing is drawn.
void SetTextWindowShownFlag(EngineState& state, bool shown);
// `mode`: compose the window picture again before it is next shown.
void MarkTextWindowStale(EngineState& state);
// The speaker line: draw the name plate with the name.
void DrawNamePlate(EngineState& state, std::string_view name);

}  // namespace vellum
