#pragma once
#include <string>
#include "base/screen.h"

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

// The panic picture on the screen stack: any button takes it away. It holds
// Busy while shown, so nothing else reaches the story.
class PanicScreen final : public Screen {
  public:
    PanicScreen(TextContext& context) : context_(context) {}
    const char* Name() const override { return "panic picture"; }
    bool IsOpen() const override { return PanicScreenShown(context_); }
    bool LocksMenus() const override { return true; }
    bool ButtonDown(bool) override;

  private:
    TextContext& context_;
};

}  // namespace vellum
