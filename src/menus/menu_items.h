#pragma once
#include <array>
#include <optional>
#include <string_view>

#include "platform/menu_host.h"

namespace vellum {

// Every item of the window's menus, under the names the games' menus give
// them: the menu bar (N12 "終了" and its four entries, N20, N21, N26), the
// right-click pop-up (SM01 ... N18), the full-screen button bar's pop-up
// (N6, N7, N19) and the bar's five buttons.
enum class MenuItemId {
    N12,           // "終了" (menu bar)
    N14,           // "ゲーム終了" (menu bar)
    N15,           // "タイトルへ" (menu bar)
    N1,            // "次シーンへ" (menu bar)
    N2,            // "回想終了" (menu bar)
    N20,           // "ロード" (menu bar)
    N21,           // "セーブ" (menu bar)
    N26,           // "設定" (menu bar)
    SM01,          // "自動送り" (pop-up)
    SM02,          // "スキップ" (pop-up)
    N4,            // "ログ" (pop-up)
    SM04,          // "ウィンドウ消去" (pop-up)
    SM05,          // "直前の音声を再生" (pop-up)
    N5,            // "クイックロード" (pop-up)
    N8,            // "クイックセーブ" (pop-up)
    N9,            // "ロード" (pop-up)
    N10,           // "セーブ" (pop-up)
    N13,           // "設定" (pop-up)
    N17,           // "タイトルへ戻る" (pop-up)
    N18,           // "終了" (pop-up)
    N6,            // "終了" (button bar)
    N7,            // "タイトルへ戻る" (button bar)
    N19,           // "回想終了" (button bar)
    SpeedButton1,  // "終了" (button bar)
    SpeedButton4,  // "ロード" (button bar)
    SpeedButton3,  // "セーブ" (button bar)
    SpeedButton2,  // "設定" (button bar)
    SpeedButton5,  // "Window モード" (button bar)
};
inline constexpr std::size_t kMenuItemCount = std::size_t(MenuItemId::SpeedButton5) + 1;

// Where an item is shown; the order in which a caption is looked up.
enum class MenuPlace { Bar, Popup, Buttons };

struct MenuItem {
    MenuItemId id;
    std::string_view caption;  // UTF-8, exactly as the menus show it
    MenuPlace place;
    // The bar's top-level item it sits under (N14 ... N2 under N12), the
    // button that opens its pop-up (N6, N7, N19 under SpeedButton1), or
    // itself for a top-level item.
    MenuItemId parent;
    bool separatorBefore = false;
    bool opensSubmenu = false;  // only shows its entries; choosing it does nothing
    bool enabled = true;
    bool visible = true;
};

struct MenuState {
    std::array<MenuItem, kMenuItemCount> items;
    // The right-button pop-up is open (opened by the right button or Tab):
    // a second right click closes it instead of acting again.
    bool popupOpen = false;
    int popupX = 0, popupY = 0;  // where it opened, in stage coordinates
    // The button bar's own pop-up (SpeedButton1 "終了").
    bool buttonPopupOpen = false;
    int buttonPopupX = 0, buttonPopupY = 0;
    // The full-screen button bar shows while the pointer is in the top rows.
    bool buttonBarShown = false;
    // What the window's menus were last given to show.
    std::optional<MenuView> published;
};

// The menus as the window starts: every item enabled, "次シーンへ" and the
// two "回想終了" hidden.
MenuState InitialMenuState();

MenuItem& ItemOf(MenuState& menus, MenuItemId id);
const MenuItem& ItemOf(const MenuState& menus, MenuItemId id);

// What decides which items may be chosen.
struct MenuConditions {
    bool menuLock = false;             // a screen of the engine's own covers the story
    int savePermission = 0;            // S000: 0 save and load, 1 load only, 2 and 3 neither
    int storyControls = 0;             // S028: 0 forbids saving
    bool backgroundAnimation = false;  // an animation runs behind the story
    bool sceneReplay = false;          // a scene replays: nothing of it may be saved or loaded
    bool mainItemsVisible = true;      // false in full screen: the bar's four items are hidden
};

// Enables and disables the items by the menus' rules. An S000 outside 0 ...
// 3 leaves the save and load items as they were.
void RefreshMenus(MenuState& menus, const MenuConditions& conditions);

// The first enabled, visible item with this caption that does something,
// looked up in the menu bar, then the right-click pop-up, then the button
// bar; nothing otherwise.
std::optional<MenuItemId> FindChoosableItem(const MenuState& menus, std::string_view caption);

// Whether the item shows: it and the bar heading or button it sits under.
bool ItemVisible(const MenuState& menus, const MenuItem& item);
// Whether the menu bar has an item to show; without one the window shows
// no bar at all.
bool MenuBarShown(const MenuState& menus);

// "bar", "popup" or "buttons", as the state dump names them.
std::string_view MenuPlaceName(MenuPlace place);

}  // namespace vellum
