#pragma once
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
