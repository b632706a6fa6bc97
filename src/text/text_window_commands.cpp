#include "text/text_window_commands.h"

#include <string>

#include "core/engine_state.h"
#include "core/log.h"

namespace vellum {

void CommandWinOpen(EngineState&, std::string_view) {
    logDebug("win_open: text window not built yet");
}

void CommandWinClose(EngineState&, std::string_view) {
    logDebug("win_close: text window not built yet");
}

void OpenTextWindowIfHidden(EngineState&) {}

void SetTextWindowShownFlag(EngineState&, bool shown) {
    logDebug(std::string("tw_set: text window not built yet, shown ") + (shown ? "1" : "0"));
}

void MarkTextWindowStale(EngineState&) {}

void DrawNamePlate(EngineState&, std::string_view) {}

}  // namespace vellum
