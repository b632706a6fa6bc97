/*
 * Keeps the fixed table of every menu item and the window's copy of it, and sets each item's
 * enabled and visible flags from the run's conditions. InitialMenuState copies the table,
 * RefreshMenus rewrites the flags, and FindChoosableItem, ItemVisible and MenuBarShown read them,
 * following each item's parent to the heading or button above it. An item is found by indexing the
 * array with its id.
 */
#include "menus/menu_items.h"

#include <initializer_list>

namespace vellum {
namespace {

using enum MenuItemId;

// Rows must stay in MenuItemId order, because ItemOf indexes the array by the id's value and a row
// out of place would give every later id the wrong item. N12 is the only heading that just opens
// entries; N5, N13 and N17 follow a separator.
constexpr std::array<MenuItem, kMenuItemCount> kItems = {{
    {N12, "終了", MenuPlace::Bar, N12, false, true},
    {N14, "ゲーム終了", MenuPlace::Bar, N12},
    {N15, "タイトルへ", MenuPlace::Bar, N12},
    {N1, "次シーンへ", MenuPlace::Bar, N12},
    {N2, "回想終了", MenuPlace::Bar, N12},
    {N20, "ロード", MenuPlace::Bar, N20},
    {N21, "セーブ", MenuPlace::Bar, N21},
    {N26, "設定", MenuPlace::Bar, N26},
    {SM01, "自動送り", MenuPlace::Popup, SM01},
    {SM02, "スキップ", MenuPlace::Popup, SM02},
    {N4, "ログ", MenuPlace::Popup, N4},
    {SM04, "ウィンドウ消去", MenuPlace::Popup, SM04},
    {SM05, "直前の音声を再生", MenuPlace::Popup, SM05},
    {N5, "クイックロード", MenuPlace::Popup, N5, true},
    {N8, "クイックセーブ", MenuPlace::Popup, N8},
    {N9, "ロード", MenuPlace::Popup, N9},
    {N10, "セーブ", MenuPlace::Popup, N10},
    {N13, "設定", MenuPlace::Popup, N13, true},
    {N17, "タイトルへ戻る", MenuPlace::Popup, N17, true},
    {N18, "終了", MenuPlace::Popup, N18},
    {N6, "終了", MenuPlace::Buttons, SpeedButton1},
    {N7, "タイトルへ戻る", MenuPlace::Buttons, SpeedButton1},
    {N19, "回想終了", MenuPlace::Buttons, SpeedButton1},
    {SpeedButton1, "終了", MenuPlace::Buttons, SpeedButton1},
    {SpeedButton4, "ロード", MenuPlace::Buttons, SpeedButton4},
    {SpeedButton3, "セーブ", MenuPlace::Buttons, SpeedButton3},
    {SpeedButton2, "設定", MenuPlace::Buttons, SpeedButton2},
    {SpeedButton5, "Window モード", MenuPlace::Buttons, SpeedButton5},
}};

// Under the menu lock these are switched off. Items outside the list, such as the log N4 and the
// pop-up's N17 and N18, keep whatever flag they had.
constexpr std::initializer_list<MenuItemId> kLockedItems = {
    N12, N26, N21,          N20,          N5,           N8,           N9,
    N10, N13, SpeedButton1, SpeedButton4, SpeedButton3, SpeedButton2, SpeedButton5};
constexpr std::initializer_list<MenuItemId> kSaveItems = {N21, N8, N10, SpeedButton3};
constexpr std::initializer_list<MenuItemId> kLoadItems = {N20, N5, N9, SpeedButton4};
// While a background animation runs these are switched off too, the log N4 among them, while the
// bar's N12 keeps its flag.
constexpr std::initializer_list<MenuItemId> kAnimationLockedItems = {
    N26, N21, N20,          N4,           N5,           N8,           N9,
    N10, N13, SpeedButton1, SpeedButton4, SpeedButton3, SpeedButton2, SpeedButton5};

// The menu bar's four items that full screen hides together ("終了" with its
// entries, "ロード", "セーブ", "設定").
constexpr std::initializer_list<MenuItemId> kMainItems = {N12, N20, N21, N26};

void Enable(MenuState& menus, std::initializer_list<MenuItemId> ids, bool enabled) {
    for (MenuItemId id : ids) ItemOf(menus, id).enabled = enabled;
}

}  // namespace

MenuState InitialMenuState() {
    MenuState menus;
    menus.items = kItems;
    for (MenuItemId id : {N1, N2, N19}) ItemOf(menus, id).visible = false;
    return menus;
}

MenuItem& ItemOf(MenuState& menus, MenuItemId id) {
    return menus.items[std::size_t(id)];
}

const MenuItem& ItemOf(const MenuState& menus, MenuItemId id) {
    return menus.items[std::size_t(id)];
}

void RefreshMenus(MenuState& menus, const MenuConditions& conditions) {
    // Set before the lock test, so full screen hides the four bar items even while the menus are
    // locked.
    for (MenuItemId id : kMainItems) ItemOf(menus, id).visible = conditions.mainItemsVisible;
    if (conditions.menuLock) {
        Enable(menus, kLockedItems, false);
        return;
    }
    // The steps after this base set only switch items off, so they win over it. With S000 0 and
    // S028 0, both groups are enabled and then the four save items are turned off again, which
    // leaves loading only.
    Enable(menus, {N12, N26, N13, N4, SpeedButton1, SpeedButton2, SpeedButton5}, true);
    switch (conditions.savePermission) {
        case 0:
            Enable(menus, kSaveItems, true);
            Enable(menus, kLoadItems, true);
            break;
        case 1:
            Enable(menus, kLoadItems, true);
            Enable(menus, kSaveItems, false);
            break;
        case 2:
        case 3:
            Enable(menus, kSaveItems, false);
            Enable(menus, kLoadItems, false);
            break;
        default:
            break;
    }
    if (conditions.storyControls == 0) Enable(menus, kSaveItems, false);
    if (conditions.backgroundAnimation) Enable(menus, kAnimationLockedItems, false);
    // Only the quick and pop-up save and load items; the bar's N20 and N21 and the buttons keep
    // what the earlier steps gave them.
    if (conditions.sceneReplay) Enable(menus, {N5, N8, N9, N10}, false);
}

std::optional<MenuItemId> FindChoosableItem(const MenuState& menus, std::string_view caption) {
    // Example: for "ロード" in full screen, N20 is hidden, so the pop-up's N9 is returned if it is
    // enabled. An entry whose parent is disabled is skipped as well, as with N6, N7 and N19 under
    // SpeedButton1.
    for (MenuPlace place : {MenuPlace::Bar, MenuPlace::Popup, MenuPlace::Buttons})
        for (const MenuItem& item : menus.items)
            if (item.place == place && item.caption == caption && !item.opensSubmenu && item.enabled &&
                ItemVisible(menus, item) && ItemOf(menus, item.parent).enabled)
                return item.id;
    return std::nullopt;
}

bool ItemVisible(const MenuState& menus, const MenuItem& item) {
    return item.visible && ItemOf(menus, item.parent).visible;
}

bool MenuBarShown(const MenuState& menus) {
    for (const MenuItem& item : menus.items)
        if (item.place == MenuPlace::Bar && item.parent == item.id && item.visible) return true;
    return false;
}

std::string_view MenuPlaceName(MenuPlace place) {
    switch (place) {
        case MenuPlace::Bar:
            return "bar";
        case MenuPlace::Popup:
            return "popup";
        case MenuPlace::Buttons:
            return "buttons";
    }
    return "";
}

}  // namespace vellum
