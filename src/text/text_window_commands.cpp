#include "text/text_window_commands.h"

#include "core/engine_state.h"
#include "text/name_plate.h"
#include "text/text_flow.h"
#include "text/text_window.h"

namespace vellum {
namespace {

constexpr int kSpeakerColourValue = 37;  // S037
constexpr std::int32_t kWhite = 0xFFFFFF;

}  // namespace

void CommandWinOpen(EngineState& state, std::string_view) {
    OpenTextWindow(state);
}

// The full-screen layout keeps its page: the command only closes the window
// of the normal layout.
void CommandWinClose(EngineState& state, std::string_view) {
    if (FullScreenTextLayout(state)) return;
    CloseTextWindow(state);
}

// The first character of a page opens the window with a page clear.
void OpenTextWindowIfHidden(EngineState& state) {
    if (TextWindowShown(state)) return;
    ClearPage(state);
    state.vars.S(kSpeakerColourValue) = kWhite;
    ShowPage(state);
}

void SetTextWindowShownFlag(EngineState& state, bool shown) {
    state.textWindow.shown = shown;
}

void MarkTextWindowStale(EngineState& state) {
    InvalidateComposedWindow(state);
}

// The name line has cleared the page already; the plate needs the window under it.
void DrawNamePlate(EngineState& state, std::string_view name) {
    if (!TextWindowShown(state) && !FullScreenTextLayout(state)) ShowPage(state);
    SetSpeaker(state, name);
}

}  // namespace vellum
