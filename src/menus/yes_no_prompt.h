#pragma once
#include <cstdint>

#include <string_view>
#include "base/screen.h"

namespace vellum {

struct MenusContext;

// The modal yes/no question the quick load and the return to the title ask,
// drawn on the stage: the game's picture panel when it has one, else a
// darkened strip across the stage. While it is open the script waits
// (DialogState holds its kind), the menus are locked, and only the pointer
// (hover, click) reaches it.
enum PromptKind : int {
    kPromptNone = 0,
    kPromptQuickLoad = 1,
    kPromptReturnToTitle = 3,
};

// The questions (Shift-JIS).
inline constexpr std::string_view kQuickLoadQuestion =
    "\x83\x4E\x83\x43\x83\x62\x83\x4E\x83\x8D\x81\x5B\x83\x68\x82\xB5\x82\xDC\x82\xB7\x82\xA9\x81\x48";
inline constexpr std::string_view kQuickLoadButtonQuestion =
    "\x83\x8D\x81\x5B\x83\x68\x82\xB5\x82\xC4\x82\xE6\x82\xEB\x82\xB5\x82\xA2\x82\xC5\x82\xB7\x82\xA9\x81"
    "\x48";
inline constexpr std::string_view kReturnToTitleQuestion =
    "\x83\x5E\x83\x43\x83\x67\x83\x8B\x82\xD6\x96\xDF\x82\xE8\x82\xDC\x82\xB7\x82\xA9\x81\x48";

// The built-in strip: 800 x 88 from y = 150, "はい" answering where the
// pointer is inside x 300 ... 369, y 194 ... 223.
inline constexpr int kStripTop = 150;
inline constexpr int kStripHeight = 88;
inline constexpr int kStripYesLeft = 300, kStripYesRight = 370;
inline constexpr int kStripYesTop = 194, kStripYesBottom = 224;

void OpenYesNoPrompt(MenusContext& context, std::string_view message, int kind);
// The pointer moved to (x, y) on the stage.
void PromptHover(MenusContext& context, int x, int y);
// A click closes the prompt and puts back what lay under it. Returns the
// prompt's kind when the left button answered yes, else kPromptNone.
int PromptClick(MenusContext& context, bool leftButton);
// Closes an open prompt without an answer (the return to the title).
void ClosePrompt(MenusContext& context);

// The open prompt on the screen stack: the script waits, the pointer hovers
// and clicks the answer, and nothing else reaches the story.
class YesNoPromptScreen final : public Screen {
  public:
    explicit YesNoPromptScreen(MenusContext& context) : context_(context) {}
    const char* Name() const override { return "yes/no prompt"; }
    bool IsOpen() const override;
    bool LocksMenus() const override { return true; }
    bool RedrawsButtonsOnClose() const override { return true; }
    IdleOutcome IdlePass(std::uint64_t) override { return IdleOutcome::Taken; }
    bool ButtonDown(bool leftButton) override;
    bool PointerMoved(int x, int y) override;
    bool Wheel(int) override { return true; }
    bool KeyDown(int) override { return true; }
    bool KeyPress(char32_t) override { return true; }
    // The kind of the prompt the player last answered yes, taken once: its
    // action runs at the next idle pass, never inside a running effect.
    int TakeAnswer();

  private:
    MenusContext& context_;
    int answered_ = kPromptNone;
};

}  // namespace vellum
