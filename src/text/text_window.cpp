#include "text/text_window.h"

#include "core/engine_state.h"

namespace vellum {

void AnimateClickWaitIcon(EngineState&) {}

bool TextWindowShown(const EngineState&) { return false; }

void ComposeTextWindow(EngineState&) {}

void EndSamePageWait(EngineState&) {}

void InvalidateComposedWindow(EngineState&) {}

void DrawComposedWindow(EngineState&) {}

void RedrawPage(EngineState&) {}

void LoadTextWindowPictures(EngineState&) {}

void ResetTextWindow(EngineState&) {}

}  // namespace vellum
