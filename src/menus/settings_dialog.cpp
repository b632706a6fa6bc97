/*
 * Builds and runs the settings dialog: five pages of radio groups, check boxes, sliders, a font
 * list, a number field and labels, each filled from the stored settings section or, where that
 * lacks a key, from the engine's value. The constructor reads the section once, the page builders
 * fill the controls and record in stored_ what the store holds for each one, and then the section
 * copy is dropped. Act sends presses and value changes through two lookup tables (integer settings
 * and sliders) or the font and scene handlers; each change sets the engine's value at once, and
 * Commit writes the store only when the settled value differs from stored_. Closing runs Finish,
 * which rebuilds the text window if its look changed, rereads a few keys and switches the screen
 * mode only when the player changed it.
 */
#include "menus/settings_dialog.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>

#include "base/game_text.h"
#include "base/log.h"
#include "graphics/presentation.h"
#include "graphics/screen_mode.h"
#include "menus/menus_context.h"
#include "platform/settings_backend.h"
#include "settings/settings_store.h"
#include "sound/sound_channels.h"
#include "sound/sound_playback.h"
#include "text/glyph_setup.h"
#include "text/text_window.h"
#include "text/window_pictures.h"

namespace vellum {
namespace {

constexpr int kClientWidth = 396;
constexpr int kClientHeight = 324;
constexpr int kVolumeFloor = -3000;  // the volume sliders' left end, in the store's unit
constexpr int kColourFloor = -255;   // the colour sliders stand upright, 0 at the top
// Group g edits G(6 + g), V(200 + g) and GV[6 + g] under the key "GV0" followed by 6 + g; for
// example group 2 edits G8, V202 and GV[8], stored as GV08.
constexpr int kSceneOptionGroups = 3;
constexpr int kFirstSceneGlobal = 6;    // G6 ... G8, stored as GV06 ... GV08
constexpr int kFirstSceneValue = 200;   // V200 ... V202 follow them
constexpr int kRestagedTransition = 4;  // the stage redrawn after the window's look changed
// The name PlayByName receives when the sample voice button is pressed.
constexpr std::string_view kSampleVoiceName = "SAMPLECV";

// What a change does besides writing the setting and setting the engine's
// value.
enum class Then { Nothing, RestartMusic, RebuildGlyphs };

// A radio group, check box or number field that edits one integer setting.
struct IntegerSetting {
    // The control's id; FindById matches on it and stored_ is keyed by it.
    int id;
    // The store key; SETTING stringizes the member, so the key is spelled like the SettingsStore
    // field.
    std::string_view name;
    // Returns a reference into the store, so one entry both reads the engine's value and writes
    // it.
    int& (*member)(SettingsStore&);
    // Run by AfterChange, and only when the engine's value actually changed.
    Then then;
};

// clang-format off
#define SETTING(id, member, then) \
    IntegerSetting{id, #member, [](SettingsStore& s) -> int& { return s.member; }, Then::then}
// Effect category box n edits SE[n] under the key "SEn"; CATEGORY(3), for example, gives id
// kEffectCategoryBox0 + 3 and key "SE3".
#define CATEGORY(digit) \
    IntegerSetting{kEffectCategoryBox0 + digit, "SE" #digit, \
                   [](SettingsStore& s) -> int& { return s.SE[digit]; }, Then::Nothing}
// The page builders pick entries by id range (the system page takes ids up to kMemorySaveBox, the
// sound page kMusicBox ... kClickKeepsVoiceBox), and the text page reads its three entries itself,
// so a new entry's id must fall where its page looks.
const IntegerSetting kIntegerSettings[] = {
    SETTING(kScreenModeGroup, SMode, Nothing),
    SETTING(kGraphicsSpeedGroup, GMode, Nothing),
    SETTING(kTextSpeedGroup, Delay, Nothing),
    SETTING(kRightClickGroup, RC_MODE, Nothing),
    SETTING(kWheelGroup, WHEEL_MODE, Nothing),
    SETTING(kCtrlShiftGroup, CS_SWAP, Nothing),
    SETTING(kStopAtUnreadBox, Seen, Nothing),
    SETTING(kBreakOnSelectBox, BreakonSelect, Nothing),
    SETTING(kEffectCutBox, EFX_CUT, Nothing),
    SETTING(kConfigModeBox, CONFIG_MODE, Nothing),
    SETTING(kMemorySaveBox, MemorySaveMode, Nothing),
    SETTING(kMusicBox, BGM_ENA, RestartMusic),
    SETTING(kVoiceBox, CV1, Nothing),
    SETTING(kSecondVoiceBox, CV2, Nothing),
    SETTING(kEffectBox, SE_ENA, Nothing),
    CATEGORY(0), CATEGORY(1), CATEGORY(2), CATEGORY(3), CATEGORY(4),
    SETTING(kClickKeepsVoiceBox, CV_THROUGH, Nothing),
    SETTING(kBoldBox, FONTBold, RebuildGlyphs),
    SETTING(kFontSizeField, FONTSIZE, RebuildGlyphs),
    SETTING(kFontDrawingGroup, FONTAA, RebuildGlyphs),
};
#undef SETTING
#undef CATEGORY
// clang-format on

enum class SliderKind {
    Master,  // the mixer's master volume, not stored
    Volume,  // stores the position; the engine takes 2.5 times it
    Colour,  // stores -position, the window body's colour shown in the swatch
    Look,    // stores -position, another value of the window's look
};

// kind decides what MoveSlider writes into the engine and what number Commit stores.
struct SliderSetting {
    int id;
    std::string_view name;
    SliderKind kind;
    // Null for the master slider; ChangeSlider returns before Commit for it and MoveSlider never
    // calls member in that case.
    int& (*member)(SettingsStore&);
};

// clang-format off
#define SLIDER(id, member, kind) \
    SliderSetting{id, #member, SliderKind::kind, [](SettingsStore& s) -> int& { return s.member; }}
// Change tries this table only after kIntegerSettings found no entry for the control.
const SliderSetting kSliderSettings[] = {
    SliderSetting{kMasterSlider, "", SliderKind::Master, nullptr},
    SLIDER(kMusicSlider, Vol3, Volume),
    SLIDER(kVoiceSlider, Vol1, Volume),
    SLIDER(kEffectSlider, Vol2, Volume),
    SLIDER(kRedSlider, TXBG_R, Colour),
    SLIDER(kGreenSlider, TXBG_G, Colour),
    SLIDER(kBlueSlider, TXBG_B, Colour),
    SLIDER(kOpacitySlider, TXBG_A, Look),
    SLIDER(kDimmingSlider, TXBG_A2, Look),
};
#undef SLIDER
// clang-format on

template <typename T, std::size_t N>
const T* FindById(const T (&table)[N], int id) {
    // Linear search; the first entry with the id wins, and nullptr tells Change to try its next
    // case. The page builders dereference the result without a check, since they only ask for ids
    // the table holds.
    for (const T& entry : table)
        if (entry.id == id) return &entry;
    return nullptr;
}

// The libraries the engine is built with, each with its copyright holders
// and licence. Only characters the dialog's Japanese font covers: "(C)".
constexpr const char* kLibraryNotices[] = {
    "SDL2 - Copyright (C) 1997-2023 Sam Lantinga - zlib License",
    "FreeType - Portions of this software are copyright (C) 1996-2022 The FreeType Project "
    "(www.freetype.org). All rights reserved. - FreeType License",
    "fontconfig - Copyright (C) 2000-2007 Keith Packard and others - MIT License",
    "libjpeg-turbo - Copyright (C) 2009-2020 D. R. Commander; based in part on the work of the Independent "
    "JPEG Group, Copyright (C) 1991-1998 Thomas G. Lane - IJG License, BSD 3-Clause License, zlib License",
    "libpng - Copyright (C) 1995-2022 The PNG Reference Library Authors - PNG Reference Library License v2",
    "zlib - Copyright (C) 1995-2022 Jean-loup Gailly and Mark Adler - zlib License",
    "libogg / libvorbis - Copyright (C) 1994-2020 Xiph.Org Foundation - BSD 3-Clause License",
    "FFmpeg - Copyright (C) 2000-2023 the FFmpeg developers - GNU LGPL 2.1 or later",
    "Dear ImGui - Copyright (C) 2014-2021 Omar Cornut - MIT License",
    "inih - Copyright (C) 2009-2020 Ben Hoyt - BSD 3-Clause License",
};

DialogControl NewRadioGroup(int id, std::string caption, int page, std::vector<std::string> options,
                            int columns = 1) {
    DialogControl control = DialogControl::Make(id, ControlKind::RadioGroup, std::move(caption), page);
    control.options = std::move(options);
    control.optionColumns = columns;
    return control;
}

// Every slider runs from minimum up to 0, so a volume slider spans -3000 ... 0 and a colour slider
// -255 ... 0.
DialogControl NewSlider(int id, std::string caption, int page, int minimum, bool vertical = false) {
    DialogControl control = DialogControl::Make(id, ControlKind::Slider, std::move(caption), page);
    control.minimum = minimum;
    control.maximum = 0;
    control.vertical = vertical;
    return control;
}

// Packs the three channels, each clamped to 0 ... 255, into 0xRRGGBB; R 300, G 16, B -5 give 255,
// 16, 0 and so 0xFF1000.
std::uint32_t SwatchColour(const SettingsStore& s) {
    auto channel = [](int v) { return std::uint32_t(std::clamp(v, 0, 255)); };
    return channel(s.TXBG_R) << 16 | channel(s.TXBG_G) << 8 | channel(s.TXBG_B);
}

class SettingsDialog : public Dialog {
  public:
    SettingsDialog(MenusContext& context, std::vector<std::string> fontFamilies, bool hasConfigScreen);
    void Act(const DialogAction& action) override;
    void Finish() override;

  private:
    SettingsStore& settings() { return context_.save.text.settings; }
    SettingsBackend& backend() { return *context_.save.text.platform.settingsBackend; }
    // An empty result means the codec could not convert the name; FontChoices and ChangeFont drop
    // such names.
    std::optional<std::string> ToGameText(std::string_view utf8);

    void ReadStore();
    int StoredOr(std::string_view name, int engineValue) const;
    void BuildSystemPage(bool hasConfigScreen);
    void BuildSoundPage();
    void BuildTextPage(std::vector<std::string> fontFamilies);
    void BuildCopyrightPage();
    void BuildScenePage();
    std::vector<std::string> FontChoices(std::vector<std::string> families, const std::string& current);

    void Press(int id);
    void Change(const DialogAction& action);
    void ChangeInteger(const IntegerSetting& setting, const DialogAction& action);
    void ChangeSlider(const SliderSetting& setting, int position, bool ongoing);
    void MoveSlider(const SliderSetting& setting, int position);
    void ChangeFont(const DialogAction& action);
    void ChangeSceneOption(int group, const DialogAction& action);
    void AfterChange(Then then);
    // Writes the setting when the player settled on a value the store does
    // not hold yet; a drag writes once, when it ends.
    void Commit(int id, std::string_view name, int value, bool ongoing);
    void RepaintSwatch();

    // Gives access to the engine's settings store, the settings backend, the sound state and the
    // script variables that changes write into.
    MenusContext& context_;
    // Filled only while the constructor runs and cleared at its end, so StoredOr gives meaningful
    // results only while the pages are built.
    std::vector<SettingsValue> storedValues_;  // the section as the dialog opened
    // Commit compares each settled value with this and updates it after writing, so a value is
    // written once; an id it lacks would read as 0 through operator[].
    std::map<int, int> stored_;                // what the store holds for each control
    // In the game's text encoding, as stored; ChangeFont writes only a name that differs from it.
    std::string storedFontName_;
    // Taken from the store, not the engine, and handed to ApplySettingsAfterClose by Finish.
    int storedScreenMode_ = 0;  // SMode as the dialog opened
};

SettingsDialog::SettingsDialog(MenusContext& context, std::vector<std::string> fontFamilies,
                               bool hasConfigScreen)
    : context_(context) {
    view_.open = true;
    view_.caption = "設定";
    view_.width = kClientWidth;
    view_.height = kClientHeight;
    view_.pages = {"システム設定", "音設定", "テキスト設定", "著作権表示", "シーン設定"};
    // Must come before the builders, which look their keys up in storedValues_ through StoredOr.
    ReadStore();
    BuildSystemPage(hasConfigScreen);
    BuildSoundPage();
    BuildTextPage(std::move(fontFamilies));
    BuildCopyrightPage();
    BuildScenePage();
    DialogControl close = DialogControl::Make(kCloseButton, ControlKind::Button, "閉じる", -1);
    close.isDefault = true;
    view_.controls.push_back(close);
    // The page builders are done with the section, so the copy is dropped.
    storedValues_.clear();
    // Cleared so that only changes made while this dialog is open make ApplySettingsAfterClose
    // rebuild the window.
    settings().textStyleChanged = false;
}

std::optional<std::string> SettingsDialog::ToGameText(std::string_view utf8) {
    return context_.save.text.platform.textCodec->FromUtf8(utf8);
}

void SettingsDialog::ReadStore() {
    const SettingsStore& s = settings();
    storedValues_ = backend().ReadSection(s.keyPath, s.section);
}

// Falls back to the engine's value when the key is missing or its text does not parse; a FONTSIZE
// stored as letters, for example, yields the engine's FONTSIZE.
int SettingsDialog::StoredOr(std::string_view name, int engineValue) const {
    const auto text = SettingsBackend::FindValue(storedValues_, name);
    return text ? SettingsBackend::ParseStoredInteger(*text).value_or(engineValue) : engineValue;
}

void SettingsDialog::BuildSystemPage(bool hasConfigScreen) {
    const int page = kSystemSettingsPage;
    auto& c = view_.controls;
    c.push_back(NewRadioGroup(kScreenModeGroup, "スクリーンモード", page, {"ウィンドウ", "全画面"}));
    c.push_back(NewRadioGroup(kGraphicsSpeedGroup, "グラフィック表示", page, {"通常", "高速"}));
    c.push_back(NewRadioGroup(kTextSpeedGroup, "文字表示速度", page, {"通常", "高速"}));
    c.push_back(NewRadioGroup(kRightClickGroup, "右クリック割り当て", page,
                              {"メニュー", "枠消し", "スキップ", "オート", "パニック"}));
    c.push_back(NewRadioGroup(kWheelGroup, "ホイール割り当て", page, {"シーン巻き戻し", "バックログ"}, 2));
    c.push_back(NewRadioGroup(kCtrlShiftGroup, "Ctrl Shift", page,
                              {"Ctrl-スキップ Shift-オート", "Ctrl-オート Shift-スキップ"}));
    c.push_back(
        DialogControl::Make(kStopAtUnreadBox, ControlKind::CheckBox, "未読でスキップ等を止める", page));
    c.push_back(
        DialogControl::Make(kBreakOnSelectBox, ControlKind::CheckBox, "選択時にスキップ等を解除", page));
    c.push_back(
        DialogControl::Make(kEffectCutBox, ControlKind::CheckBox, "スキップ時、揺らし等を抑制", page));
    c.push_back(DialogControl::Make(kConfigModeBox, ControlKind::CheckBox, "簡易設定を使わない", page));
    // Hidden when there is no config screen; Change then rejects any action aimed at the box.
    c.back().visible = hasConfigScreen;
    c.push_back(DialogControl::Make(kMemorySaveBox, ControlKind::CheckBox,
                                    "メモリ使用を節約する（推奨しません）", page));
    // The radio groups and check boxes show what the store holds.
    for (const IntegerSetting& setting : kIntegerSettings) {
        // Entries above kMemorySaveBox belong to the other pages.
        if (setting.id > kMemorySaveBox) continue;
        DialogControl& control = Control(setting.id);
        const int value = StoredOr(setting.name, setting.member(settings()));
        stored_[setting.id] = value;
        if (control.kind == ControlKind::CheckBox)
            control.checked = value != 0;
        else
            control.value = value >= 0 && value < int(control.options.size()) ? value : -1;
    }
    // Compared with the store's SMode after the dialog closes, to tell whether the player changed
    // the mode.
    storedScreenMode_ = stored_[kScreenModeGroup];
}

void SettingsDialog::BuildSoundPage() {
    const int page = kSoundSettingsPage;
    auto& c = view_.controls;
    auto box = [&](int id, std::string caption, bool sameLine) {
        c.push_back(DialogControl::Make(id, ControlKind::CheckBox, std::move(caption), page));
        c.back().sameLine = sameLine;
    };
    c.push_back(DialogControl::Make(kSoundOutputLabel, ControlKind::Label, "音声出力", page));
    box(kMusicBox, "BGM", false);
    box(kVoiceBox, "ボイス", true);
    box(kSecondVoiceBox, "男声", true);
    // Hidden, so Change ignores actions on it even though kIntegerSettings maps it to CV2.
    c.back().visible = false;
    box(kEffectBox, "効果音", true);
    c.push_back(DialogControl::Make(kVolumeLabel, ControlKind::Label, "ボリューム", page));
    c.push_back(DialogControl::Make(kQuietEndLabel, ControlKind::Label, "-", page));
    c.push_back(DialogControl::Make(kLoudEndLabel, ControlKind::Label, "+", page));
    c.back().sameLine = true;
    c.push_back(NewSlider(kMasterSlider, "全体音量", page, kVolumeFloor));
    c.push_back(NewSlider(kMusicSlider, "BGM", page, kVolumeFloor));
    // The voice slider goes before its button: a scripted "ボイス" with a
    // number moves the slider, without one it presses the button.
    c.push_back(NewSlider(kVoiceSlider, "ボイス", page, kVolumeFloor));
    c.push_back(DialogControl::Make(kSampleVoiceButton, ControlKind::Button, "ボイス", page));
    c.back().sameLine = true;
    c.push_back(NewSlider(kEffectSlider, "効果音等", page, kVolumeFloor));
    c.push_back(DialogControl::Make(kEffectDetailLabel, ControlKind::Label, "効果音詳細設定", page));
    // Five boxes labelled 効果音1 ... 効果音5; the first starts a new line and the rest share it.
    for (int i = 0; i < 5; ++i) box(kEffectCategoryBox0 + i, "効果音" + std::to_string(i + 1), i > 0);
    box(kClickKeepsVoiceBox, "クリックで音声再生を止めない", false);

    for (const IntegerSetting& setting : kIntegerSettings) {
        if (setting.id < kMusicBox || setting.id > kClickKeepsVoiceBox) continue;
        const int value = StoredOr(setting.name, setting.member(settings()));
        stored_[setting.id] = value;
        Control(setting.id).checked = value != 0;
    }
    // Starts from the mixer's current volume rather than the store, and gets no stored_ entry,
    // since ChangeSlider never commits the master slider.
    Control(kMasterSlider).value = std::clamp(
        StoredVolume(context_.save.text.graphicsContext.soundContext.sound.masterVolume), kVolumeFloor, 0);
    for (int id : {kMusicSlider, kVoiceSlider, kEffectSlider}) {
        const SliderSetting& setting = *FindById(kSliderSettings, id);
        // The store's number when it parses, else the engine's volume converted to a slider
        // position; the shown value is that number clamped to the slider's range.
        stored_[id] = StoredOr(setting.name, StoredVolume(setting.member(settings())));
        Control(id).value = std::clamp(stored_[id], kVolumeFloor, 0);
    }
}

// Keeps names that are not empty, do not start with '@' and convert to game text, then puts the
// current face first when the list lacks it: families {"@X", "A", "B"} with current "C" give {"C",
// "A", "B"}.
std::vector<std::string> SettingsDialog::FontChoices(std::vector<std::string> families,
                                                     const std::string& current) {
    std::vector<std::string> choices;
    for (std::string& family : families)
        if (!family.empty() && family[0] != '@' && ToGameText(family)) choices.push_back(std::move(family));
    // A face the game names but the system lacks is drawn by a stand-in;
    // the list still shows it as the one in use.
    if (!current.empty() && std::find(choices.begin(), choices.end(), current) == choices.end())
        choices.insert(choices.begin(), current);
    return choices;
}

void SettingsDialog::BuildTextPage(std::vector<std::string> fontFamilies) {
    const int page = kTextSettingsPage;
    SettingsStore& s = settings();
    auto& c = view_.controls;
    c.push_back(DialogControl::Make(kTextDisplayLabel, ControlKind::Label, "テキスト表示", page));

    // The store's FontName when present, else the engine's; it is converted to UTF-8 below so it
    // can match the list entries.
    storedFontName_ = SettingsBackend::FindValue(storedValues_, "FontName").value_or(s.FontName);
    const std::string current = GameTextToUtf8(context_.save.text.platform, storedFontName_);
    DialogControl fonts = DialogControl::Make(kFontList, ControlKind::DropDown, "フォント指定(※)", page);
    fonts.options = FontChoices(std::move(fontFamilies), current);
    const auto selected = std::find(fonts.options.begin(), fonts.options.end(), current);
    // Stays -1 only when current is empty, because FontChoices adds any other current name to the
    // list.
    fonts.value = selected == fonts.options.end() ? -1 : int(selected - fonts.options.begin());
    c.push_back(std::move(fonts));

    c.push_back(DialogControl::Make(kBoldBox, ControlKind::CheckBox, "太字", page));
    stored_[kBoldBox] = StoredOr("FONTBold", s.FONTBold);
    c.back().checked = stored_[kBoldBox] != 0;
    c.push_back(DialogControl::Make(kFontSizeField, ControlKind::NumberField, "フォントサイズ", page));
    c.back().minimum = kSmallestFontSize;
    c.back().maximum = kLargestFontSize;
    stored_[kFontSizeField] = StoredOr("FONTSIZE", s.FONTSIZE);
    // Only the shown value is clamped; stored_ keeps the raw number, so a stored size outside the
    // range differs from anything the field can send and the first change writes it.
    c.back().value = std::clamp(stored_[kFontSizeField], kSmallestFontSize, kLargestFontSize);
    c.push_back(NewRadioGroup(kFontDrawingGroup, "フォント描画方法", page,
                              {"アンチ処理あり（※）", "アンチ処理なし"}, 2));
    stored_[kFontDrawingGroup] = StoredOr("FONTAA", s.FONTAA);
    // Only 0 and 1 name an option; any other stored number selects neither.
    c.back().value =
        stored_[kFontDrawingGroup] == 0 || stored_[kFontDrawingGroup] == 1 ? stored_[kFontDrawingGroup] : -1;
    c.push_back(DialogControl::Make(kFontNote, ControlKind::Label,
                                    "※. 問題が生ずる場合、readme.txt をご確認ください。", page));

    c.push_back(DialogControl::Make(kTextBackgroundLabel, ControlKind::Label, "テキスト背景", page));
    c.push_back(
        DialogControl::Make(kColourSliderLabel, ControlKind::Label, "R       G       B        透過", page));
    const std::pair<int, const char*> colourSliders[] = {
        {kRedSlider, "R"}, {kGreenSlider, "G"}, {kBlueSlider, "B"}, {kOpacitySlider, "透過"}};
    for (const auto& [id, caption] : colourSliders) {
        c.push_back(NewSlider(id, caption, page, kColourFloor, true));
        // The red slider starts a line; green, blue and opacity follow on it.
        c.back().sameLine = id != kRedSlider;
    }
    c.push_back(DialogControl::Make(kColourSwatch, ControlKind::Swatch, "", page));
    c.back().sameLine = true;
    c.push_back(DialogControl::Make(kDefaultColourButton, ControlKind::Button, "Default", page));
    c.push_back(DialogControl::Make(kDimmingLabel, ControlKind::Label, "ノベルモード透過", page));
    c.back().visible = false;
    c.push_back(NewSlider(kDimmingSlider, "透過→", page, kColourFloor));
    // The dimming label and slider are built but hidden, so Change rejects actions on them.
    c.back().visible = false;
    // The colours show the engine's values; the store's are what a write
    // compares with.
    for (int id : {kRedSlider, kGreenSlider, kBlueSlider, kOpacitySlider, kDimmingSlider}) {
        const SliderSetting& setting = *FindById(kSliderSettings, id);
        const int engineValue = setting.member(s);
        stored_[id] = StoredOr(setting.name, engineValue);
        // A slider's position is the negated engine value, clamped: TXBG_A 200 sits at -200, and
        // 300 is shown at -255.
        Control(id).value = std::clamp(-engineValue, kColourFloor, 0);
    }
    RepaintSwatch();
}

void SettingsDialog::BuildCopyrightPage() {
    auto& c = view_.controls;
    c.push_back(DialogControl::Make(kCopyrightHeading, ControlKind::Label,
                                    "本製品は以下の技術及び著作物を利用しております", kCopyrightPage));
    // The notices take consecutive ids from kLibraryNotice0, one per entry of kLibraryNotices.
    int id = kLibraryNotice0;
    for (const char* notice : kLibraryNotices)
        c.push_back(DialogControl::Make(id++, ControlKind::Label, notice, kCopyrightPage));
}

void SettingsDialog::BuildScenePage() {
    for (int group = 0; group < kSceneOptionGroups; ++group) {
        const int id = kSceneOptionGroup0 + group;
        const std::string number = std::to_string(group + 1);
        view_.controls.push_back(NewRadioGroup(id, "シーン選択" + number, kSceneOptionsPage,
                                               {"選択肢を表示", "１番目を選ぶ", "２番目を選ぶ"}, 3));
        const int global = context_.save.text.vars.G(kFirstSceneGlobal + group);
        stored_[id] = StoredOr("GV0" + std::to_string(kFirstSceneGlobal + group), global);
        // The control shows the live global, while stored_ holds the store's GV06 ... GV08, so
        // Commit compares with what the store has.
        Control(id).value = global >= 0 && global < 3 ? global : -1;
    }
}

void SettingsDialog::Act(const DialogAction& action) {
    using K = DialogAction::Kind;
    switch (action.kind) {
        case K::Close:
            Close();
            return;
        case K::Page:
            // A page number outside the page list is ignored.
            if (action.number >= 0 && action.number < int(view_.pages.size())) view_.page = action.number;
            return;
        case K::Press:
            Press(action.control);
            return;
        case K::Check:
        case K::Option:
        case K::Number:
            Change(action);
            return;
        // These kinds have no control on this dialog to act on.
        case K::Text:
        case K::Row:
        case K::ActivateRow:
        case K::SortBy:
            return;
    }
}

void SettingsDialog::Press(int id) {
    if (id == kCloseButton) {
        Close();
    } else if (id == kSampleVoiceButton) {
        // It plays although the dialog, not the game, has the focus.
        PlayByName(context_, kSampleVoiceName);
    } else if (id == kDefaultColourButton) {
        // Default moves the red, green, blue and opacity sliders to the game definition's window
        // colour and alpha; the dimming slider is left as it is.
        const GameDefinition& d = context_.save.text.definition;
        const std::pair<int, int> defaults[] = {{kRedSlider, d.TXW_COLOR_R},
                                                {kGreenSlider, d.TXW_COLOR_G},
                                                {kBlueSlider, d.TXW_COLOR_B},
                                                {kOpacitySlider, d.TXW_ALPHA}};
        // Each value is negated into a slider position and passed as settled, so ChangeSlider
        // commits all four at once.
        for (const auto& [slider, value] : defaults)
            ChangeSlider(*FindById(kSliderSettings, slider), -value, false);
    }
}

void SettingsDialog::Change(const DialogAction& action) {
    const auto shown = std::find_if(view_.controls.begin(), view_.controls.end(),
                                    [&](const DialogControl& c) { return c.id == action.control; });
    // Hidden or disabled controls are refused, so a scripted action cannot reach them.
    if (shown == view_.controls.end() || !shown->visible || !shown->enabled) {
        LogDebug("settings dialog: no shown control " + std::to_string(action.control));
        return;
    }
    // The integer table is tried first, then the sliders, the font list and the scene groups; an
    // id that none of them matches does nothing.
    if (const IntegerSetting* setting = FindById(kIntegerSettings, action.control))
        ChangeInteger(*setting, action);
    else if (const SliderSetting* slider = FindById(kSliderSettings, action.control))
        ChangeSlider(*slider, action.number, action.ongoing);
    else if (action.control == kFontList)
        ChangeFont(action);
    else if (action.control >= kSceneOptionGroup0 && action.control < kSceneOptionGroup0 + kSceneOptionGroups)
        ChangeSceneOption(action.control - kSceneOptionGroup0, action);
}

void SettingsDialog::ChangeInteger(const IntegerSetting& setting, const DialogAction& action) {
    DialogControl& control = Control(setting.id);
    int value = action.number;
    bool changed = false;
    switch (control.kind) {
        case ControlKind::CheckBox:
            // Any nonzero number checks the box and is stored as 1, so 5 becomes 1.
            value = value != 0 ? 1 : 0;
            changed = control.checked != (value != 0);
            control.checked = value != 0;
            break;
        case ControlKind::RadioGroup:
            // An option number outside the group returns before Commit, so nothing is written.
            if (value < 0 || value >= int(control.options.size())) return;
            changed = control.value != value;
            control.value = value;
            break;
        default:
            // A font size typed outside the offered sizes is pulled back first.
            value = std::clamp(value, control.minimum, control.maximum);
            // Also compares with the engine, so an engine value that differs from the field is
            // overwritten even when the field shows the same number.
            changed = control.value != value || setting.member(settings()) != value;
            control.value = value;
            break;
    }
    if (changed) {
        setting.member(settings()) = value;
        AfterChange(setting.then);
    }
    // Runs even when nothing changed, because the store can still hold a different value than the
    // control.
    Commit(setting.id, setting.name, value, action.ongoing);
}

void SettingsDialog::AfterChange(Then then) {
    switch (then) {
        case Then::Nothing:
            break;
        case Then::RestartMusic:
            RestartMusic(context_);
            break;
        case Then::RebuildGlyphs:
            RebuildGlyphCache(context_);
            // Marks the window's look as changed, so ApplySettingsAfterClose rebuilds the text
            // window picture.
            settings().textStyleChanged = true;
            break;
    }
}

void SettingsDialog::ChangeSlider(const SliderSetting& setting, int position, bool ongoing) {
    DialogControl& control = Control(setting.id);
    // Clamped to minimum ... 0; MoveSlider runs only when the position really moved.
    position = std::clamp(position, control.minimum, control.maximum);
    if (position != control.value) {
        control.value = position;
        MoveSlider(setting, position);
    }
    if (setting.kind == SliderKind::Master) return;
    // Volume sliders store their position; colour and look sliders store the negated position, so
    // a red slider at -128 is stored as 128.
    Commit(setting.id, setting.name, setting.kind == SliderKind::Volume ? position : -position, ongoing);
}

void SettingsDialog::MoveSlider(const SliderSetting& setting, int position) {
    SoundState& sound = context_.save.text.graphicsContext.soundContext.sound;
    switch (setting.kind) {
        case SliderKind::Master:
            sound.masterVolume = EngineVolume(position);
            ApplySoundVolumes(sound);
            break;
        case SliderKind::Volume:
            // The engine member holds the converted volume, while Commit stores the slider's
            // position.
            setting.member(settings()) = EngineVolume(position);
            SyncSoundVolumes(context_);
            ApplySoundVolumes(sound);
            break;
        case SliderKind::Colour:
            // The negated position is the channel or alpha value, e.g. position -200 sets 200.
            setting.member(settings()) = -position;
            RepaintSwatch();
            settings().textStyleChanged = true;
            break;
        case SliderKind::Look:
            setting.member(settings()) = -position;
            settings().textStyleChanged = true;
            break;
    }
}

void SettingsDialog::ChangeFont(const DialogAction& action) {
    DialogControl& control = Control(kFontList);
    // A number outside the list, or a name the codec cannot convert, leaves the control and the
    // engine unchanged.
    if (action.number < 0 || action.number >= int(control.options.size())) return;
    const std::optional<std::string> name = ToGameText(control.options[std::size_t(action.number)]);
    if (!name) return;
    control.value = action.number;
    if (*name != settings().FontName) {
        settings().FontName = *name;
        AfterChange(Then::RebuildGlyphs);
    }
    // Written as soon as it differs from the stored name, without waiting for a settled action.
    if (*name == storedFontName_) return;
    WriteSettings(settings(), backend(), {"FontName"});
    storedFontName_ = *name;
}

void SettingsDialog::ChangeSceneOption(int group, const DialogAction& action) {
    const int id = kSceneOptionGroup0 + group;
    DialogControl& control = Control(id);
    const int option = action.number;
    if (option < 0 || option >= int(control.options.size())) return;
    control.value = option;
    const int global = kFirstSceneGlobal + group;
    // The same option goes into the global, the script value V(200 + group) and the store's GV
    // array, so group 1 with option 2 sets G7, V201 and GV[7] to 2 under the key GV07.
    context_.save.text.vars.G(global) = option;
    context_.save.text.vars.V(kFirstSceneValue + group) = option;
    settings().GV[std::size_t(global)] = option;
    Commit(id, "GV0" + std::to_string(global), option, action.ongoing);
}

void SettingsDialog::Commit(int id, std::string_view name, int value, bool ongoing) {
    // Nothing is written while a drag goes on or when the store already holds the value.
    if (ongoing || stored_[id] == value) return;
    const SettingsStore& s = settings();
    // Written as the control's own number: a volume keeps the slider's
    // position exactly, which the engine's unit would round.
    if (!backend().WriteInteger(s.keyPath, s.section, name, value))
        LogDebug("settings dialog: " + std::string(name) + " could not be stored");
    // Updated even when the write failed, so the same value is not tried again.
    stored_[id] = value;
}

void SettingsDialog::RepaintSwatch() {
    // Taken from the engine's current colour values, not the stored ones.
    Control(kColourSwatch).colour = SwatchColour(settings());
}

void SettingsDialog::Finish() {
    // Hands over the SMode the dialog opened with, so only a mode chosen here switches the
    // display.
    ApplySettingsAfterClose(context_, storedScreenMode_);
}

}  // namespace

std::unique_ptr<Dialog> MakeSettingsDialog(MenusContext& context, std::vector<std::string> fontFamilies,
                                           bool hasConfigScreen) {
    return std::make_unique<SettingsDialog>(context, std::move(fontFamilies), hasConfigScreen);
}

// The same MenusContext serves as both the text and the graphics context.
void ApplySettingsAfterClose(MenusContext& context, int storedScreenModeBefore) {
    TextContext& text = context;
    GraphicsContext& graphics = context;
    SettingsStore& settings = text.settings;
    if (settings.textStyleChanged) {
        // Cleared before the rebuild, so the next close rebuilds only after new changes.
        settings.textStyleChanged = false;
        // The window picture is built before the composed window is invalidated and composed
        // again, and the glyph cache is rebuilt after that.
        BuildTextWindowPicture(text);
        InvalidateComposedWindow(text);
        ComposeTextWindow(text);
        RebuildGlyphCache(text);
        // The stage is shown again only while a script runs with no interaction open.
        if (text.run.RunMode == kRunScript && text.run.InteractionKind == kInteractionNone)
            ShowStage(graphics, kRestagedTransition);
    }
    // Reads Delay, GMode and SMode back from the store, so the engine takes what the dialog wrote
    // there.
    RereadSettings(settings, *text.platform.settingsBackend, {"Delay", "GMode", "SMode"});
    graphics.screen.GMode = settings.GMode;
    // Only a mode the player chose switches the display: a mode this run
    // took instead (--window, a small desktop) stays while the store's
    // mode is the one it held before.
    if (settings.SMode != storedScreenModeBefore) ApplyScreenModeSetting(graphics, settings.SMode);
}

}  // namespace vellum
