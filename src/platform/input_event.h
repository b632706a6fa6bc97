#pragma once
#include <cstdint>
#include <string>

#include "platform/dialog_host.h"

namespace vellum {

enum class MouseButton { None, Left, Right, Middle };

// Key codes: printable ASCII keys use their lower-case character; the rest
// are the named codes below.
enum Key : int {
    kKeyNone = 0,
    kKeyBackspace = 8,
    kKeyTab = 9,
    kKeyEnter = 13,
    kKeyEscape = 27,
    kKeySpace = 32,
    kKeyCtrl = 0x100,
    kKeyShift,
    kKeyUp,
    kKeyDown,
    kKeyLeft,
    kKeyRight,
    kKeyPageUp,
    kKeyPageDown,
    kKeyHome,
    kKeyEnd,
    kKeyF1,
    kKeyF12 = kKeyF1 + 11,
};

struct InputEvent {
    enum class Type {
        MouseMove,
        MouseLeave,  // the pointer left the stage (out of the window, or onto its menu bar)
        MouseDown,
        MouseUp,
        Wheel,
        KeyDown,
        KeyUp,
        Text,         // characters typed, UTF-8 in `text`
        Close,        // the window's close button
        Terminate,    // the system asks the engine to end (SIGTERM, SIGINT): no prompt
        FocusIn,      // the window became the active window
        FocusOut,     // another window became the active one
        Paint,        // the window must be repainted
        Resize,       // the window's size changed
        Screenshot,   // write the window picture to `text` (scripted input only)
        Dump,         // write the state dump to `text` (scripted input only)
        Menu,         // choose the menu item whose caption is `text` (UTF-8; scripted input)
        MenuChosen,   // the player chose the menu item whose id is `key` (see MenuHost)
        PopupClosed,  // the open pop-up menu closed without a choice
        Dialog,       // act on the open dialog: `text` is "<caption> [value]" (UTF-8; scripted input)
        DialogActed,  // the player acted on the open dialog: `dialogAction` (see DialogHost)
    };
    Type type = Type::MouseMove;
    int x = 0, y = 0;  // stage coordinates
    MouseButton button = MouseButton::None;
    int wheel = 0;  // +1 up, -1 down
    int key = kKeyNone;
    bool repeat = false;  // a held key's automatic repetition
    std::string text;
    DialogAction dialogAction;
};

// Every method is pure: a source that wraps another must hand each call on,
// and one it forgot would otherwise do nothing without a word.
class EventSource {
  public:
    virtual ~EventSource() = default;
    // The next event that is due, if any. Never blocks.
    virtual bool Poll(InputEvent& event) = 0;
    // Where the mouse is, in stage coordinates.
    virtual void MousePosition(int& x, int& y) = 0;
    // Drops the key presses and typed text that are due but not yet taken:
    // a dialog that opens takes the keyboard with nothing typed before it.
    virtual void DiscardPendingKeys() = 0;
    // Moves the pointer to a stage position, as the player would: the move
    // comes back as a MouseMove event, so the hover follows it.
    virtual void WarpPointer(int x, int y) = 0;
    // Sleeps until an event arrives or `timeoutMs` have passed, and says
    // true; false at once when the source cannot wait for its events (a
    // scripted source on the virtual clock: the engine then paces its passes
    // as it always does).
    virtual bool WaitForEvent(std::uint64_t timeoutMs) = 0;
};

}  // namespace vellum
