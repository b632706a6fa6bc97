#include "text/text_window_commands.h"

#include "script/system_values.h"
#include "text/name_plate.h"
#include "text/text_context.h"
#include "text/text_flow.h"
#include "text/text_window.h"

namespace vellum {
namespace {

constexpr std::int32_t kWhite = 0xFFFFFF;

}  // namespace

void CommandWinOpen(TextContext& context, std::string_view) {
    OpenTextWindow(context);
}

// The full-screen layout keeps its page: the command only closes the window
// of the normal layout.
void CommandWinClose(TextContext& context, std::string_view) {
    if (FullScreenTextLayout(context.vars)) return;
    CloseTextWindow(context);
}

// The first character of a page opens the window with a page clear.
void OpenTextWindowIfHidden(TextContext& context) {
    if (TextWindowShown(context)) return;
    ClearPage(context);
    context.vars.S(kSpeakerColourValue) = kWhite;
    ShowPage(context);
}

void SetTextWindowShownFlag(TextContext& context, bool shown) {
    context.textWindow.shown = shown;
}

void MarkTextWindowStale(TextContext& context) {
    InvalidateComposedWindow(context);
}

// The name line has cleared the page already; the plate needs the window under it.
void DrawNamePlate(TextContext& context, std::string_view name) {
    if (!TextWindowShown(context) && !FullScreenTextLayout(context.vars)) ShowPage(context);
    SetSpeaker(context, name);
}

}  // namespace vellum
