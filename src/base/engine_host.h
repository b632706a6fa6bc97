#pragma once
#include <string>

namespace vellum {

// What the layers below the core need from the top of the engine. The core
// registers its implementation at start-up; lower code calls through it and
// never names the core.
class EngineHost {
  public:
    virtual ~EngineHost() = default;
    // Delivers due input events and timer ticks and presents the window
    // picture. Long effects call it between their steps, so clicks and the
    // close request reach them.
    virtual void Pump() = 0;
    // Asks the window to close, as the close button does; the player may be
    // asked first.
    virtual void RequestClose() = 0;
    // Ends skip mode, as the player's click does.
    virtual void StopSkip() = 0;
    // Something the menus depend on changed (the menu lock, S000, a screen
    // opened): the menus are recomputed and the window shows them now, not
    // at the next idle pass.
    virtual void MenusChanged() = 0;
    // A screen opened or closed (the backlog, a prompt, the page review):
    // the screen stack follows at once, locking or unlocking the menus.
    virtual void ScreensChanged() = 0;
    // The player changed settings (a dialog, the configuration screen): what
    // input works with (the right button, the wheel, Ctrl and Shift) follows.
    virtual void SettingsChanged() = 0;
    // Whether the window has closed: waits and effects end at once.
    virtual bool WindowClosed() const = 0;
    // The folder the engine writes saves, system data and debug output into.
    virtual std::string SaveDirectory() const = 0;
};

}  // namespace vellum
