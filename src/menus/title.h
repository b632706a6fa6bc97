#pragma once

namespace vellum {

struct MenusContext;

// Back to the title script from anywhere in the game: whatever runs (a
// prompt, the story's waits, skip and auto, the voice and the looping
// effect, the hidden window) is dropped, the text window closes, the call
// stack empties and "STITLE" starts from its first line in play.
void ReturnToTitle(MenusContext& context);

}  // namespace vellum
