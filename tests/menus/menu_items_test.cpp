/*
 * Tests RefreshMenus, which sets each menu item's enabled flag from MenuConditions, and
 * FindChoosableItem, which maps a caption to an item that can be chosen. kSave and kLoad group the
 * item ids whose enabled state must agree. The parameterised cases pair conditions with the
 * expected state of those groups and of two further items, N26 and N13. Separate tests cover
 * unknown permission values, which keep the earlier state, and caption lookup across the menu bar,
 * the pop-up and the buttons.
 */
#include "menus/menu_items.h"

#include <gtest/gtest.h>

#include <vector>

namespace vellum {
namespace {

using enum MenuItemId;

// Every id in a list must end in the same enabled state after a refresh.
const std::vector<MenuItemId> kSave = {N21, N8, N10, SpeedButton3};
const std::vector<MenuItemId> kLoad = {N20, N5, N9, SpeedButton4};

struct EnablingCase {
    const char* name;
    MenuConditions conditions;
    bool saveEnabled, loadEnabled, settingsEnabled;
};

class MenuEnabling : public ::testing::TestWithParam<EnablingCase> {};

TEST_P(MenuEnabling, FollowsTheLockThePermissionAndTheStoryControls) {
    const EnablingCase& c = GetParam();
    // Each case starts from InitialMenuState, so no earlier refresh carries over; this matters
    // because an unknown permission keeps whatever came before.
    MenuState menus = InitialMenuState();
    RefreshMenus(menus, c.conditions);
    for (MenuItemId id : kSave)
        EXPECT_EQ(ItemOf(menus, id).enabled, c.saveEnabled) << ItemOf(menus, id).caption;
    for (MenuItemId id : kLoad)
        EXPECT_EQ(ItemOf(menus, id).enabled, c.loadEnabled) << ItemOf(menus, id).caption;
    EXPECT_EQ(ItemOf(menus, N26).enabled, c.settingsEnabled);
    EXPECT_EQ(ItemOf(menus, N13).enabled, c.settingsEnabled);
}

// Permission 0 allows both saving and loading, 1 allows loading only, and 2 and 3 allow neither.
// storyControls 0 removes saving only. A lock or a background animation disables the settings
// items too.
INSTANTIATE_TEST_SUITE_P(
    MenuItems, MenuEnabling,
    ::testing::Values(
        EnablingCase{
            "SaveAndLoad", {.menuLock = false, .savePermission = 0, .storyControls = 1}, true, true, true},
        EnablingCase{
            "LoadOnly", {.menuLock = false, .savePermission = 1, .storyControls = 1}, false, true, true},
        EnablingCase{
            "Neither", {.menuLock = false, .savePermission = 2, .storyControls = 1}, false, false, true},
        EnablingCase{"NeitherAtStart",
                     {.menuLock = false, .savePermission = 3, .storyControls = 1},
                     false,
                     false,
                     true},
        EnablingCase{"NoStoryControlsNoSaving",
                     {.menuLock = false, .savePermission = 0, .storyControls = 0},
                     false,
                     true,
                     true},
        EnablingCase{"LockedByAScreen",
                     {.menuLock = true, .savePermission = 0, .storyControls = 1},
                     false,
                     false,
                     false},
        EnablingCase{
            "BackgroundAnimation",
            {.menuLock = false, .savePermission = 0, .storyControls = 1, .backgroundAnimation = true},
            false,
            false,
            false}),
    [](const auto& info) { return std::string(info.param.name); });

// After permission 1, the unknown 7 leaves saving off and loading on, just as 1 set them.
TEST(MenuItems, AnUnknownPermissionLeavesSavingAndLoadingAsTheyWere) {
    MenuState menus = InitialMenuState();
    RefreshMenus(menus, {.menuLock = false, .savePermission = 1, .storyControls = 1});
    RefreshMenus(menus, {.menuLock = false, .savePermission = 7, .storyControls = 1});
    EXPECT_FALSE(ItemOf(menus, N21).enabled);
    EXPECT_TRUE(ItemOf(menus, N20).enabled);
    // After a lock, the save and load items stay locked until a known permission comes.
    RefreshMenus(menus, {.menuLock = true, .savePermission = 7, .storyControls = 1});
    RefreshMenus(menus, {.menuLock = false, .savePermission = 7, .storyControls = 1});
    EXPECT_FALSE(ItemOf(menus, N20).enabled);
    EXPECT_TRUE(ItemOf(menus, N12).enabled);
}

TEST(MenuItems, ACaptionIsLookedUpInTheBarThenThePopupThenTheButtons) {
    MenuState menus = InitialMenuState();
    RefreshMenus(menus, {.menuLock = false, .savePermission = 0, .storyControls = 1});
    // ロード resolves to N20 and クイックセーブ to N8.
    EXPECT_EQ(FindChoosableItem(menus, "ロード"), N20);
    EXPECT_EQ(FindChoosableItem(menus, "クイックセーブ"), N8);
    EXPECT_EQ(FindChoosableItem(menus, "Window モード"), SpeedButton5);
    // The bar's "終了" only opens its entries: the pop-up's item is chosen.
    EXPECT_EQ(FindChoosableItem(menus, "終了"), N18);
    // Hidden items and items under a disabled heading cannot be chosen.
    EXPECT_EQ(FindChoosableItem(menus, "次シーンへ"), std::nullopt);
    // Under a lock, ゲーム終了 and ロード cannot be chosen, but 自動送り still resolves to SM01.
    RefreshMenus(menus, {.menuLock = true, .savePermission = 0, .storyControls = 1});
    EXPECT_EQ(FindChoosableItem(menus, "ゲーム終了"), std::nullopt);
    EXPECT_EQ(FindChoosableItem(menus, "ロード"), std::nullopt);
    EXPECT_EQ(FindChoosableItem(menus, "自動送り"), SM01);
    EXPECT_EQ(FindChoosableItem(menus, "no such item"), std::nullopt);
}

}  // namespace
}  // namespace vellum
