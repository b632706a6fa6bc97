#pragma once
#include <string>

#include "graphics/surface.h"
#include "menus/menu_items.h"
#include "resources/game_definition.h"
#include "save/save_context.h"

namespace vellum {

// The yes/no prompt while it is open: its kind is the run state's
// DialogState; here are the pictures it draws with.
struct DialogSlot;

struct PromptState {
    int answer = 0;      // 0 none, 1 yes, 2 no (only the picture panel highlights "no")
    bool panel = false;  // the game's picture panel, else the built-in strip
    int x = 0, y = 0;    // where the prompt lies on the stage
    Surface working;     // the prompt as shown
    Surface saved;       // the stage under it
    Surface yesHighlighted, noHighlighted;
    Point yesAt{}, noAt{};  // the buttons' places inside the panel
    std::string message;    // Shift-JIS
};

// What the menus, the prompt and the return to the title work on: the
// saving layer's context (and through it the text, graphics, sound and
// script layers) with the menus' and the prompt's own state.
struct MenusContext {
    SaveContext& save;
    MenuState& menus;
    PromptState& prompt;
    DialogSlot& dialogs;

    operator SaveContext&() const { return save; }
    operator TextContext&() const { return save.text; }
    operator GraphicsContext&() const { return save.text.graphicsContext; }
    operator SoundContext&() const { return save.text.graphicsContext.soundContext; }
    operator ScriptContext&() const { return save.text.graphicsContext.scriptContext; }
};

}  // namespace vellum
