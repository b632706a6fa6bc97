#pragma once

namespace vellum {

struct EngineState;

// Where the player's input and the timer meet the choice menu (InteractionKind
// 1 and 2) and the click map (4).

// A pointer move in play: the plate or the region under it lights up.
void ChoicePointerMoved(EngineState& state, int x, int y);
// A left click in play while an element is open and the click debounce has
// run out: the decision, then the quick buttons see the click too.
void ChoiceTakesLeftClick(EngineState& state);
// A right click in play: a click map takes it as its decision. True when taken.
bool ChoiceTakesRightClick(EngineState& state);
// Up and Down on the open choice menu move the pointer between the plates.
// True when taken.
bool ChoiceTakesKey(EngineState& state, int key);
// A timer tick while an element is open and no prompt is shown: a click
// map's time-out.
void ChoiceTimerTick(EngineState& state);
// Before the return to the title.
void CloseChoicesForTitle(EngineState& state);

}  // namespace vellum
