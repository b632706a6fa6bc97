#pragma once
#include <span>
#include <vector>

#include "platform/display.h"

namespace vellum {

struct GraphicsContext;

// Screen modes (SMode): 0 window, 1 exclusive 800x600 full screen, 2 a
// borderless window at the desktop's top-left corner.
enum ScreenModeCode : int { kScreenWindow = 0, kScreenExclusive = 1, kScreenBorderless = 2 };

struct ScreenModeState {
    int SMode = kScreenWindow;    // the mode in effect for this run
    int GMode = 0;                // non-zero: every transition is a cut
    bool FullScreenMode = false;  // on only while the display mode is changed
    WindowGeometry savedGeometry;
    bool menuItemsVisible = true;  // "終了", "ロード", "セーブ", "設定"
};

// One way to full screen: an exclusive mode of the display at 800x600 and a
// colour depth, or a full screen at the desktop's resolution.
enum class FullScreenKind { Exclusive, Desktop };
struct FullScreenAttempt {
    FullScreenKind kind = FullScreenKind::Exclusive;
    int bitsPerPixel = 0;  // of an exclusive mode
    bool operator==(const FullScreenAttempt&) const = default;
};
// The order full screen is tried in, given the colour depths of the 800x600
// modes the display offers: its exclusive modes of 24, 32 and 16 bits in
// that order, then the desktop-sized full screen. When none can be entered
// the game stays in a sizeable window.
std::vector<FullScreenAttempt> FullScreenAttempts(std::span<const int> offeredDepths);

void EnterFullScreen(GraphicsContext& context);
void LeaveFullScreen(GraphicsContext& context);
// The window was resized while in full screen: back to a window, SMode 0.
void DropFullScreen(GraphicsContext& context);
void SetMenuItemsVisible(GraphicsContext& context, bool visible);
bool IsFullScreen(GraphicsContext& context);
// The first idle pass: full screen when the mode asks for it.
void EnterFullScreenIfSet(GraphicsContext& context);
// The settings now ask for screen mode `sMode`: leave and enter full screen
// as needed (with a short pause around each switch) and store the mode.
void ApplyScreenModeSetting(GraphicsContext& context, int sMode);

}  // namespace vellum
