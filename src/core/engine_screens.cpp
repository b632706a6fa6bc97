/*
 * Builds each screen of the engine from the contexts of one EngineState and puts them on the
 * screen stack. The constructor hands each screen the contexts it works on, and play and
 * hiddenWindow get the whole state. RegisterScreens then adds the screens with a layer each, top
 * first. It attaches the choice menu, click map and selection tree to the play screen as elements
 * instead of giving them entries of their own on the stack.
 */
#include "core/engine_screens.h"

#include "core/engine_state.h"
#include "core/screen_stack.h"

namespace vellum {

// This runs while EngineState is still being built. screens is its last member, so every context
// and host passed here already exists; declaring screens above them would hand out references to
// members not yet constructed.
EngineScreens::EngineScreens(EngineState& s)
    : dialog(s.menusContext),
      movie(s.movieContext),
      prompt(s.menusContext),
      panic(s.textContext),
      config(s.menusContext, s.configScreen, s.screenHost),
      backlog(s.textContext, s.screenHost),
      play(s),
      choiceMenu(s.choicesContext, s.screenHost),
      clickMap(s.choicesContext, s.screenHost),
      selectionTree(s.mapScreensContext, s.choicesContext),
      hiddenWindow(s),
      staffRoll(s.staffRollContext),
      mapControl(s.mapScreensContext, s.screenHost),
      viewer(s.viewerContext, s.screenHost),
      scrollEffect(s.graphicsContext),
      recollection(s.recollectionContext, s.menusContext, s.screenHost),
      pageReview(s.textContext, s.screenHost) {}

void RegisterScreens(EngineScreens& screens, ScreenStack& stack) {
    stack.Add(screens.dialog, ScreenLayer::Modal);
    stack.Add(screens.movie, ScreenLayer::Modal);
    stack.Add(screens.prompt, ScreenLayer::Question);
    stack.Add(screens.panic, ScreenLayer::Question);
    stack.Add(screens.config, ScreenLayer::Covering);
    stack.Add(screens.backlog, ScreenLayer::Overlay);
    stack.Add(screens.play, ScreenLayer::Base);
    stack.Add(screens.hiddenWindow, ScreenLayer::Base);
    stack.Add(screens.staffRoll, ScreenLayer::Base);
    stack.Add(screens.mapControl, ScreenLayer::Base);
    stack.Add(screens.viewer, ScreenLayer::Base);
    stack.Add(screens.scrollEffect, ScreenLayer::Base);
    stack.Add(screens.recollection, ScreenLayer::Base);
    stack.Add(screens.pageReview, ScreenLayer::Base);
    // These three get no layer: they are elements of play, not stack entries.
    screens.play.AddElement(screens.choiceMenu);
    screens.play.AddElement(screens.clickMap);
    screens.play.AddElement(screens.selectionTree);
}

}  // namespace vellum
