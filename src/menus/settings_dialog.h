#pragma once
#include <memory>
#include <string>
#include <vector>

#include "menus/dialog.h"

namespace vellum {

struct MenusContext;

// The settings dialog's tab pages, in their order.
enum SettingsPage : int {
    kSystemSettingsPage = 0,
    kSoundSettingsPage,
    kTextSettingsPage,
    kCopyrightPage,
    kSceneOptionsPage,
};

// The settings dialog's controls.
enum SettingsControlId : int {
    // System settings.
    kScreenModeGroup = 1,
    kGraphicsSpeedGroup,
    kTextSpeedGroup,
    kRightClickGroup,
    kWheelGroup,
    kCtrlShiftGroup,
    kStopAtUnreadBox,
    kBreakOnSelectBox,
    kEffectCutBox,
    kConfigModeBox,
    kMemorySaveBox,
    // Sound settings.
    kSoundOutputLabel,
    kMusicBox,
    kVoiceBox,
    kSecondVoiceBox,
    kEffectBox,
    kVolumeLabel,
    kQuietEndLabel,
    kLoudEndLabel,
    kMasterSlider,
    kMusicSlider,
    kVoiceSlider,
    kSampleVoiceButton,
    kEffectSlider,
    kEffectDetailLabel,
    kEffectCategoryBox0,  // SE0; the four others follow
    kClickKeepsVoiceBox = kEffectCategoryBox0 + 5,
    // Text settings.
    kTextDisplayLabel,
    kFontList,
    kBoldBox,
    kFontSizeField,
    kFontDrawingGroup,
    kFontNote,
    kTextBackgroundLabel,
    kColourSliderLabel,
    kRedSlider,
    kGreenSlider,
    kBlueSlider,
    kOpacitySlider,
    kColourSwatch,
    kDefaultColourButton,
    kDimmingLabel,
    kDimmingSlider,
    // Copyright notices.
    kCopyrightHeading,
    kLibraryNotice0,  // one label per library follows
    // Scene options: three groups, G6 ... G8.
    kSceneOptionGroup0 = 200,
    kCloseButton = 300,
};

// The font sizes the dialog offers.
inline constexpr int kSmallestFontSize = 18;
inline constexpr int kLargestFontSize = 23;

// The settings dialog ("設定"): each control writes its setting the moment
// the player changes it and changes the engine at once; what needs a rebuild
// is applied by Finish(). `fontFamilies` are the installed Japanese
// families (UTF-8); those the game's code page cannot name are left out.
// The "簡易設定を使わない" box shows only with `hasConfigScreen`, the
// game's own configuration screen.
std::unique_ptr<Dialog> MakeSettingsDialog(MenusContext& context, std::vector<std::string> fontFamilies,
                                           bool hasConfigScreen);

// After a settings screen closed: the text window picture and the glyphs
// again when the font or the window's look changed (and the stage redrawn
// while the story runs), then Delay, GMode and SMode read again from the
// store; the display switches only when SMode is no longer
// `storedScreenModeBefore`, the mode the store held when the screen opened.
// Copying Delay into the input's typed-text flag is the caller's part.
void ApplySettingsAfterClose(MenusContext& context, int storedScreenModeBefore);

}  // namespace vellum
