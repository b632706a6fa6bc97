#pragma once
#include <string_view>

namespace vellum {

struct TextContext;

// What the script engine asks of the text window.

// `win_open` and `win_close`.
void CommandWinOpen(TextContext& context, std::string_view args);
void CommandWinClose(TextContext& context, std::string_view args);
// Before a character is placed: open the window, with a page clear, when it is not shown.
void OpenTextWindowIfHidden(TextContext& context);
// `tw_set`: the window counts as shown or hidden; nothing is drawn.
void SetTextWindowShownFlag(TextContext& context, bool shown);
// `mode`: compose the window picture again before it is next shown.
void MarkTextWindowStale(TextContext& context);
// The speaker line: draw the name plate with the name.
void DrawNamePlate(TextContext& context, std::string_view name);

}  // namespace vellum
