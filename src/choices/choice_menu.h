#pragma once

namespace vellum {

struct ChoicesContext;

// The choice menu: `select` offers the '{' lines of the block after it as
// a stack of plates, and the decision moves the script to the chosen line's
// branch.

// Loads the plate pictures ("sys_sw", "sys_sw2", and with SELECT_EXPAND the
// wide "sys_sww", "sys_sww2"), once at start-up.
void LoadChoicePlates(ChoicesContext& context);

// `select`: opens the menu of the block at the script's read position and
// highlights the plate under the pointer at (pointerX, pointerY). A preset
// (non-zero) answers it at once, unseen. A menu nobody could answer (no
// choice offered, a preset that names none, no plate picture to show) is
// not opened: the script goes on after the block.
void OpenChoiceMenu(ChoicesContext& context, int preset, int pointerX, int pointerY);

// The pointer moved over the open menu; nothing while Busy.
void ChoiceHoverAt(ChoicesContext& context, int x, int y);

// Up and Down on the standard layout: the pointer moves onto the previous
// or next plate (from no plate, Up goes to the first and Down to the last),
// and the pointer's move then does the highlighting.
void ChoiceKeyMove(ChoicesContext& context, bool up);

// The decision on the open menu (Decide() for InteractionKind 1 and 2).
void DecideChoice(ChoicesContext& context);

// The return to the title closes an open standard-layout menu: the screen
// before the menu comes back. A replay stops there too.
void CloseChoiceMenuForTitle(ChoicesContext& context);

}  // namespace vellum
