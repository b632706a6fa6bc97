#pragma once
#include <string>
#include <vector>

namespace vellum {

// One item of the window's menus as the engine has it now.
struct MenuEntryView {
    int id = 0;           // handed back in a MenuChosen event when the player chooses it
    std::string caption;  // UTF-8
    enum class Menu { Bar, Popup, Buttons } menu = Menu::Bar;
    // The bar heading or bar button it sits under (its entries open from
    // there), or its own id for a top-level item.
    int parent = 0;
    bool separatorBefore = false;
    bool opensSubmenu = false;  // a bar heading: it only opens its entries
    bool enabled = true;
    bool visible = true;
    bool operator==(const MenuEntryView&) const = default;
};

// Everything the window draws over the stage for the menus: the menu bar
// (in a window), the right-click pop-up where it opened, and in full screen
// the button bar while the pointer is at the top, with the pop-up of its
// first button.
struct MenuView {
    std::vector<MenuEntryView> entries;  // in each menu's order
    bool menuBarShown = true;
    bool popupOpen = false;
    int popupX = 0, popupY = 0;  // stage coordinates
    bool buttonBarShown = false;
    bool buttonPopupOpen = false;
    int buttonPopupX = 0, buttonPopupY = 0;
    bool operator==(const MenuView&) const = default;
};

// The window's menus. The engine hands over what to show whenever it
// changes; the host draws it (over the stage, never blocking the engine)
// and reports the player's choices as MenuChosen events, and the closing of
// a pop-up without a choice as PopupClosed, through the event source.
class MenuHost {
  public:
    virtual ~MenuHost() = default;
    virtual void ShowMenus(const MenuView& view) = 0;
    // False only for the null host: nobody draws the menus, so the engine
    // builds no view for them and keeps none as shown. A host bound later
    // then gets the menus as they are at its first chance.
    virtual bool DrawsMenus() const { return true; }
};

// The host of a run without a window: the menus work (through the `menu`
// input lines) but nothing draws them.
class NullMenuHost final : public MenuHost {
  public:
    static NullMenuHost& Instance() {
        static NullMenuHost instance;
        return instance;
    }
    void ShowMenus(const MenuView&) override {}
    bool DrawsMenus() const override { return false; }
};

}  // namespace vellum
