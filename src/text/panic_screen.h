#pragma once
#include <string>

namespace vellum {

struct TextContext;

// The panic picture: a plain bitmap from the game folder covers the story
// and every sound is silent until the player clicks. It sets the menu lock
// and the busy mark; the caller refreshes the menus.

// Shows "panic.bmp" (any letter case) from `gameFolder`. A game without a
// readable picture shows nothing and keeps playing: false.
bool ShowPanicScreen(TextContext& context, const std::string& gameFolder);
// Puts the story and its sound back.
void LeavePanicScreen(TextContext& context);
bool PanicScreenShown(const TextContext& context);

}  // namespace vellum
