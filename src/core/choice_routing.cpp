/*
 * Sends pointer, click, key and timer input to the choice menu or the click map, chosen by
 * state.run.InteractionKind. Other kinds are ignored by most of these handlers.
 */
#include "core/choice_routing.h"

#include "choices/choice_decision.h"
#include "choices/choice_menu.h"
#include "choices/click_map.h"
#include "core/engine_state.h"
#include "core/quick_button_routing.h"
#include "platform/input_event.h"

namespace vellum {

void ChoicePointerMoved(EngineState& state, int x, int y) {
    // Both choice kinds share one hover handler; the click map has its own.
    switch (state.run.InteractionKind) {
        case kInteractionChoice:
        case kInteractionChoiceFullText:
            ChoiceHoverAt(state, x, y);
            break;
        case kInteractionClickMap:
            ClickMapHover(state, x, y);
            break;
        default:
            break;
    }
}

void ChoiceTakesLeftClick(EngineState& state) {
    const int kind = state.run.InteractionKind;
    if (kind != kInteractionChoice && kind != kInteractionChoiceFullText && kind != kInteractionClickMap)
        return;
    // The decision is made before the quick buttons see the same click.
    Decide(state);
    // A click on a quick button over a menu runs the button as well (the
    // buttons refuse it while a click map is open).
    QuickButtonsTakeClick(state);
}

bool ChoiceTakesRightClick(EngineState& state) {
    // Only a click map decides on a right click; false leaves the click to the caller.
    if (state.run.InteractionKind != kInteractionClickMap) return false;
    Decide(state);
    return true;
}

bool ChoiceTakesKey(EngineState& state, int key) {
    // Only the plain choice kind takes arrow keys, not the full-text kind.
    if (state.run.InteractionKind != kInteractionChoice || (key != kKeyUp && key != kKeyDown)) return false;
    ChoiceKeyMove(state, key == kKeyUp);
    return true;
}

void ChoiceTimerTick(EngineState& state) {
    ClickMapTick(state);
}

void CloseChoicesForTitle(EngineState& state) {
    // Forwards to the overload that takes the choices context.
    CloseChoicesForTitle(state.choicesContext);
}

}  // namespace vellum
