/*
 * Runs the configuration screen. Opening loads a base picture and a lit picture and draws the base
 * into the back buffer. Lit looks are copied over the items that show the settings in effect, then
 * the slider knobs are added, and the result slides in over the previous picture. Pointer handlers
 * light hovered buttons, drag the volume and auto sliders, and change settings at once with a full
 * redraw. Closing slides back, restores the back buffer kept at opening, writes the settings,
 * switches screen mode if it changed and frees the pictures. Busy is held during both slides.
 */
#include "menus/config_screen.h"

#include <algorithm>
#include <optional>

#include "base/log.h"
#include "graphics/blend.h"
#include "graphics/frame_pacer.h"
#include "graphics/picture_loader.h"
#include "graphics/screen_mode.h"
#include "graphics/window_picture.h"
#include "menus/menus_context.h"
#include "script/system_values.h"
#include "settings/settings_store.h"
#include "sound/sound_channels.h"
#include "sound/sound_playback.h"

namespace vellum {
namespace {

// Each frame of a slide adds or removes this many rows for every elapsed period.
constexpr int kSlideStep = 32;  // rows per 10 ms tick
constexpr int kSlidePeriodMs = 10;
// The slide out starts one step short of a full screen, mirroring the slide in, which starts at
// one step.
constexpr int kSlideOutStart = kStageHeight - kSlideStep;
// BuildSlideFrame walks source rows in 1/256 steps, so a squeezed picture keeps its proportions
// without floating point.
constexpr int kScaledHeight = kStageHeight << 8;  // row positions in 1/256 rows
constexpr int kVolumeFloor = -3000;               // a slider's left end, in the store's unit
constexpr int kSliders = 4;
// A drag marker past slider numbers 1 ... 4, so `dragged` can tell the auto bar from a volume
// slider.
constexpr int kAutoBarDrag = kSliders + 1;
constexpr int kDefaultAutoSpeed = 5;
constexpr int kFirstSceneValue = 200;  // V200 ... V202
constexpr int kSceneGroups = 3;
constexpr int kButtonsPerSceneGroup = 3;
constexpr int kRightClickModes = 5;
constexpr int kEffectCategories = 5;
constexpr std::string_view kSampleVoiceName = "SAMPLECV";

// The buttons that light up under the pointer.
constexpr int kHoverLitItems[] = {kConfigDetail, kConfigClose, kConfigVoiceTest, kConfigVolumeDefaults,
                                  kConfigAllDefaults};

// The order the hit test tries the items in.
constexpr int kHitOrder[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 15, 16, 43, 17, 18,
                             11, 12, 13, 14, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29,
                             30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42};

// Areas are {left, top, right, bottom} with right and bottom exclusive.
bool Empty(const Area& a) {
    return a[2] <= a[0] || a[3] <= a[1];
}

bool Inside(const Area& a, int x, int y) {
    return x >= a[0] && x < a[2] && y >= a[1] && y < a[3];
}

// A button of `width` x `height` at the n-th point of a list that starts
// with the size; a point left at zero leaves it out.
template <std::size_t N>
Area PointButton(const std::array<int, N>& sizeAndPoints, int n) {
    // The layout is {width, height, x0, y0, x1, y1, ...}, so point n starts at index 2 + 2n. A
    // point past the array gives an empty area.
    const std::size_t at = 2 + 2 * std::size_t(n);
    if (at + 1 >= N) return {};
    const int x = sizeAndPoints[at], y = sizeAndPoints[at + 1];
    if (x == 0 && y == 0) return {};
    return {x, y, x + sizeAndPoints[0], y + sizeAndPoints[1]};
}

// A precondition is index 0 ... 8. For example, index 5 selects the second group and its third
// point, at indices 4 and 5.
Area SceneOptionButton(const GameDefinition& d, int index) {
    const std::array<int, 6>* groups[] = {&d.CFG_SHASEL1, &d.CFG_SHASEL2, &d.CFG_SHASEL3};
    const std::array<int, 6>& points = *groups[index / kButtonsPerSceneGroup];
    const int at = 2 * (index % kButtonsPerSceneGroup);
    const int x = points[std::size_t(at)], y = points[std::size_t(at) + 1];
    if (x == 0 && y == 0) return {};
    return {x, y, x + d.CFG_SHASEL_SIZE[0], y + d.CFG_SHASEL_SIZE[1]};
}

// A precondition is slider 1 ... 4.
const Point& SliderPoint(const GameDefinition& d, int slider) {
    const Point* points[] = {&d.CFG_VOL1, &d.CFG_VOL2, &d.CFG_VOL3, &d.CFG_VOL4};
    return *points[slider - 1];
}

Area SliderTrack(const GameDefinition& d, int slider) {
    const Point& p = SliderPoint(d, slider);
    if (p[0] == 0 && p[1] == 0) return {};
    return {p[0], p[1], p[0] + d.CFG_VOL_BAR[0], p[1] + d.CFG_VOL_BAR[1]};
}

// The fixed table is indexed by the item number itself, so slot 0 is never read. Items without a
// definition come back as empty areas and are skipped by drawing and hit testing.
Area ItemArea(const GameDefinition& d, int item) {
    const Area* fixed[] = {nullptr,        &d.CFG_WM_WIN,    &d.CFG_WM_FULL, &d.CFG_GM_NORMAL,
                           &d.CFG_GM_FAST, &d.CFG_TM_NORMAL, &d.CFG_TM_FAST, &d.CFG_MS_STOP,
                           &d.CFG_MS_NONE, &d.CFG_DETAIL,    &d.CFG_CLOSE};
    if (item >= kConfigWindowMode && item <= kConfigClose) return *fixed[item];
    if (item >= kConfigFirstSlider && item < kConfigFirstSlider + kSliders)
        return SliderTrack(d, item - kConfigFirstSlider + 1);
    switch (item) {
        case kConfigVoiceTest:
            return d.CFG_VOL_CVTEST;
        case kConfigVolumeDefaults:
            return d.CFG_VOL_DEFAULT;
        case kConfigWheelReview:
            return d.CFG_MW_SCENE;
        case kConfigWheelBacklog:
            return d.CFG_MW_LOG;
        case kConfigAutoBar:
            return d.CFG_AUTO;
        case kConfigAllDefaults:
            return d.CFG_DEFAULT;
        default:
            break;
    }
    if (item >= kConfigFirstRightClick && item < kConfigFirstCategory)
        return PointButton(d.CFG_RIGHT_CLICK, item - kConfigFirstRightClick);
    if (item >= kConfigFirstCategory && item < kConfigMusicSwitch)
        return PointButton(d.CFG_HSE, item - kConfigFirstCategory);
    if (item >= kConfigMusicSwitch && item < kConfigFirstSceneOption)
        return PointButton(d.CFG_SOUND, item - kConfigMusicSwitch);
    if (item >= kConfigFirstSceneOption && item < kConfigAllDefaults)
        return SceneOptionButton(d, item - kConfigFirstSceneOption);
    return {};
}

GraphicsContext& Graphics(MenusContext& context) {
    return context;
}
SoundContext& Sound(MenusContext& context) {
    return context;
}
SettingsStore& Settings(MenusContext& context) {
    return context.save.text.settings;
}
const GameDefinition& Definition(MenusContext& context) {
    return context.save.text.definition;
}
Surface& BackBuffer(MenusContext& context) {
    return Graphics(context).surfaces.BackBuffer;
}
int& ResumedAutoSpeed(MenusContext& context) {
    return context.save.text.vars.S(kPreferredAutoSpeedValue);
}

// Copies an item's area from `picture` into the back buffer.
void CopyItemLook(MenusContext& context, const Surface& picture, int item) {
    // Only copies into the back buffer; the caller presents.
    const Area a = ItemArea(Definition(context), item);
    if (Empty(a)) return;
    CopyRect(picture, a[0], a[1], a[2] - a[0], a[3] - a[1], BackBuffer(context), a[0], a[1]);
}

void ShowItem(MenusContext& context, const Surface& picture, int item) {
    const Area a = ItemArea(Definition(context), item);
    if (Empty(a)) return;
    CopyItemLook(context, picture, item);
    ShowRectOnWindow(Graphics(context), BackBuffer(context), a[0], a[1], a[2] - a[0], a[3] - a[1]);
}

// Slider 1 is the master volume held by the sound context. Sliders 2 ... 4 are stored settings,
// and any other number reads Vol3.
int EngineVolumeOf(MenusContext& context, int slider) {
    SettingsStore& s = Settings(context);
    switch (slider) {
        case 1:
            return Sound(context).sound.masterVolume;
        case 2:
            return s.Vol1;
        case 3:
            return s.Vol2;
        default:
            return s.Vol3;
    }
}

void SetEngineVolume(MenusContext& context, int slider, int engineVolume) {
    SettingsStore& s = Settings(context);
    SoundContext& sound = Sound(context);
    int* volumes[] = {&sound.sound.masterVolume, &s.Vol1, &s.Vol2, &s.Vol3};
    *volumes[slider - 1] = engineVolume;
    // The value is written first and then pushed to the sound channels, so the new level is heard
    // while dragging.
    SyncSoundVolumes(sound);
    ApplySoundVolumes(sound.sound);
}

void DrawSliders(MenusContext& context, const ConfigScreenState& screen) {
    const GameDefinition& d = Definition(context);
    if (screen.volumeKnob.empty()) return;
    for (int n = 1; n <= kSliders; ++n) {
        const Point& p = SliderPoint(d, n);
        if (p[0] == 0 && p[1] == 0) continue;
        // Maps an engine volume to a share of the track: 0 gives share 1 (right end). For a
        // 200-pixel track with a 20-pixel knob, -3750 gives share 0.5 and x = p[0] + 90.
        const double share = (EngineVolumeOf(context, n) * 0.4 + 3000) / 3000;
        const int x = p[0] + int((d.CFG_VOL_BAR[0] - screen.knobWidth) * share);
        PlaceMaskedSide(BackBuffer(context), x, p[1], screen.volumeKnob);
    }
}

void DrawAutoKnob(MenusContext& context, const ConfigScreenState& screen) {
    const Area& bar = Definition(context).CFG_AUTO;
    if (Empty(bar)) return;
    // Drawing also repairs the stored resumed speed, raising 0 or below to 1.
    ResumedAutoSpeed(context) = std::max(ResumedAutoSpeed(context), 1);
    if (!screen.autoKnob.empty())
        PlaceMaskedSide(BackBuffer(context), bar[0] + screen.autoOffset, bar[1], screen.autoKnob);
}

// The lit items that show the settings in effect.
std::vector<int> ChosenItems(MenusContext& context) {
    // Exactly one item of each pair lights up. A right-click mode outside 0 ... 4, or a scene
    // value outside 0 ... 2, lights nothing in its group.
    const SettingsStore& s = Settings(context);
    std::vector<int> items = {
        s.SMode != kScreenWindow ? kConfigFullScreen : kConfigWindowMode,
        Graphics(context).screen.GMode != 0 ? kConfigGraphicsFast : kConfigGraphicsNormal,
        s.Delay == 0 ? kConfigTextTyped : kConfigTextFast,
        s.Seen != 0 ? kConfigStopAtUnread : kConfigSkipAll,
        s.WHEEL_MODE == 1 ? kConfigWheelBacklog : kConfigWheelReview,
    };
    if (s.RC_MODE >= 0 && s.RC_MODE < kRightClickModes) items.push_back(kConfigFirstRightClick + s.RC_MODE);
    for (int i = 0; i < kEffectCategories; ++i)
        if (s.SE[std::size_t(i)] != 0) items.push_back(kConfigFirstCategory + i);
    const int switches[] = {s.BGM_ENA, s.CV1, s.SE_ENA, s.CV2};
    for (int i = 0; i < 4; ++i)
        if (switches[i] != 0) items.push_back(kConfigMusicSwitch + i);
    for (int group = 0; group < kSceneGroups; ++group) {
        const int chosen = context.save.text.vars.V(kFirstSceneValue + group);
        if (chosen >= 0 && chosen < kButtonsPerSceneGroup)
            items.push_back(kConfigFirstSceneOption + group * kButtonsPerSceneGroup + chosen);
    }
    return items;
}

// Builds the whole screen in the back buffer without presenting: the base first, then the lit
// looks, then the knobs on top.
void Draw(MenusContext& context, const ConfigScreenState& screen) {
    Surface& backBuffer = BackBuffer(context);
    CopyRect(screen.base, 0, 0, kStageWidth, kStageHeight, backBuffer, 0, 0);
    for (int item : ChosenItems(context)) CopyItemLook(context, screen.lit, item);
    DrawSliders(context, screen);
    DrawAutoKnob(context, screen);
}

void Redraw(MenusContext& context, const ConfigScreenState& screen) {
    Draw(context, screen);
    ShowOnWindow(Graphics(context), BackBuffer(context));
}

// The base and lit pictures are required. A knob that cannot be loaded stays empty, and its
// drawing is skipped. Half the volume knob picture's width counts as the knob's width, so the
// width is 0 without a knob.
bool LoadPictures(MenusContext& context, ConfigScreenState& screen) {
    const GameDefinition& d = Definition(context);
    GraphicsContext& graphics = context;
    if (!LoadPicture(graphics, d.CFG_GRA[0], screen.base) ||
        !LoadPicture(graphics, d.CFG_GRA[1], screen.lit)) {
        LogDebug("configuration screen: its pictures cannot be loaded");
        return false;
    }
    if (!LoadPicture(graphics, d.CFG_VOL_KNOB, screen.volumeKnob)) screen.volumeKnob = Surface();
    if (d.CFG_AUTO_KNOB.empty() || !LoadPicture(graphics, d.CFG_AUTO_KNOB, screen.autoKnob))
        screen.autoKnob = Surface();
    screen.knobWidth = screen.volumeKnob.width() / 2;
    return true;
}

// The kept back buffer goes too, so this must run only after CloseConfigScreen has restored it.
void FreePictures(ConfigScreenState& screen) {
    for (Surface* s : {&screen.base, &screen.lit, &screen.volumeKnob, &screen.autoKnob,
                       &screen.keptBackBuffer, &screen.slideOld})
        *s = Surface();
}

// Shows slide frames from `rows` rows of the screen on, `step` rows more
// (or fewer) for each 10 ms tick that passed, while `going` holds.
template <typename Going>
void Slide(MenusContext& context, const ConfigScreenState& screen, int rows, int step, Going going) {
    // Each frame squeezes the back buffer into the top `rows` rows and `slideOld` into the rest.
    // Slide in grows `rows` from one step; slide out shrinks it. A closed window ends the slide
    // early.
    GraphicsContext& graphics = context;
    Surface frame(kStageWidth, kStageHeight);
    ResetFramePacer(graphics);
    while (going(rows) && !graphics.host.WindowClosed()) {
        BuildSlideFrame(BackBuffer(context), screen.slideOld, rows, frame);
        ShowOnWindow(graphics, frame);
        // The frame pacer reports how many periods passed, so a slow frame advances several steps
        // at once.
        rows += step * FramePacerWait(graphics, kSlidePeriodMs);
    }
}

void SetVolumeFromPointer(MenusContext& context, ConfigScreenState& screen, int slider, int x) {
    const GameDefinition& d = Definition(context);
    const int value = SliderValueAt(x - SliderPoint(d, slider)[0], d.CFG_VOL_BAR[0], screen.knobWidth);
    const int engine = EngineVolume(value);
    // An unchanged volume skips the redraw, so a drag that stays on one step costs nothing.
    if (engine == EngineVolumeOf(context, slider)) return;
    SetEngineVolume(context, slider, engine);
    Redraw(context, screen);
}

void SetAutoSpeedFromPointer(MenusContext& context, ConfigScreenState& screen, int x) {
    const Area& bar = Definition(context).CFG_AUTO;
    // The knob follows the pointer within the bar's width; a reversed bar pins it at 0.
    screen.autoOffset = std::clamp(x - bar[0], 0, std::max(bar[2] - bar[0], 0));
    ResumedAutoSpeed(context) = AutoSpeedAtOffset(Definition(context), screen.autoOffset);
    Redraw(context, screen);
}

void RestoreDefaultVolumes(MenusContext& context) {
    const GameDefinition& d = Definition(context);
    SettingsStore& s = Settings(context);
    s.Vol1 = EngineVolume(d.VOLUME1);
    s.Vol2 = EngineVolume(d.VOLUME2);
    s.Vol3 = EngineVolume(d.VOLUME3);
    SoundContext& sound = Sound(context);
    SyncSoundVolumes(sound);
    ApplySoundVolumes(sound.sound);
}

// Music restarts only when it was off, so music already playing goes on. No redraw happens here;
// ActOn redraws after it returns.
void RestoreAllDefaults(MenusContext& context, ConfigScreenState& screen) {
    SettingsStore& s = Settings(context);
    RestoreDefaultVolumes(context);
    const bool musicWasOff = s.BGM_ENA == 0;
    s.BGM_ENA = 1;
    if (musicWasOff) RestartMusic(context);
    s.SE_ENA = 1;
    s.Delay = 0;
    s.GMode = 0;
    Graphics(context).screen.GMode = 0;
    s.SMode = kScreenWindow;
    s.Seen = 1;
    s.BreakonSelect = 1;
    s.RC_MODE = 0;
    s.WHEEL_MODE = 0;
    s.CS_SWAP = 0;
    s.EFX_CUT = 1;
    s.CV1 = s.CV2 = 1;
    s.SE.fill(1);
    for (int group = 0; group < kSceneGroups; ++group) context.save.text.vars.V(kFirstSceneValue + group) = 0;
    ResumedAutoSpeed(context) = kDefaultAutoSpeed;
    screen.autoOffset = AutoKnobOffset(Definition(context), kDefaultAutoSpeed);
}

// Any nonzero value counts as on and becomes 0.
void Toggle(int& setting) {
    setting = setting != 0 ? 0 : 1;
}

// The settings a click changes at once; the store sees them at closing.
void ActOn(MenusContext& context, ConfigScreenState& screen, int item, int x) {
    // Ranges of items come first, then single items. Slider and auto-bar presses start a drag and
    // redraw on their own. Detail and close only set a request and skip the redraw. Every other
    // path ends in one full Redraw.
    SettingsStore& s = Settings(context);
    if (item >= kConfigFirstSlider && item < kConfigFirstSlider + kSliders) {
        screen.dragged = item - kConfigFirstSlider + 1;
        return SetVolumeFromPointer(context, screen, screen.dragged, x);
    }
    if (item >= kConfigFirstRightClick && item < kConfigFirstCategory) {
        s.RC_MODE = item - kConfigFirstRightClick;
    } else if (item >= kConfigFirstCategory && item < kConfigMusicSwitch) {
        Toggle(s.SE[std::size_t(item - kConfigFirstCategory)]);
    } else if (item >= kConfigFirstSceneOption && item < kConfigAllDefaults) {
        const int index = item - kConfigFirstSceneOption;
        context.save.text.vars.V(kFirstSceneValue + index / kButtonsPerSceneGroup) =
            index % kButtonsPerSceneGroup;
    }
    switch (item) {
        case kConfigWindowMode:
        case kConfigFullScreen:
            s.SMode = item == kConfigFullScreen ? 1 : kScreenWindow;
            break;
        case kConfigGraphicsNormal:
        case kConfigGraphicsFast:
            s.GMode = Graphics(context).screen.GMode = item == kConfigGraphicsFast ? 1 : 0;
            break;
        case kConfigTextTyped:
        case kConfigTextFast:
            s.Delay = item == kConfigTextFast ? 1 : 0;
            break;
        case kConfigStopAtUnread:
        case kConfigSkipAll:
            s.Seen = item == kConfigStopAtUnread ? 1 : 0;
            break;
        case kConfigWheelReview:
        case kConfigWheelBacklog:
            s.WHEEL_MODE = item == kConfigWheelBacklog ? 1 : 0;
            break;
        case kConfigDetail:
            screen.request = ConfigRequest::CloseForDialog;
            return;
        case kConfigClose:
            screen.request = ConfigRequest::Close;
            return;
        case kConfigVoiceTest:
            PlayByName(context, kSampleVoiceName);
            break;
        case kConfigVolumeDefaults:
            RestoreDefaultVolumes(context);
            break;
        case kConfigAllDefaults:
            RestoreAllDefaults(context, screen);
            break;
        case kConfigAutoBar:
            screen.dragged = kAutoBarDrag;
            return SetAutoSpeedFromPointer(context, screen, x);
        case kConfigMusicSwitch:
            Toggle(s.BGM_ENA);
            RestartMusic(context);
            break;
        case kConfigVoiceSwitch:
            Toggle(s.CV1);
            break;
        case kConfigEffectSwitch:
            Toggle(s.SE_ENA);
            break;
        case kConfigSecondVoiceSwitch:
            Toggle(s.CV2);
            break;
        default:
            break;
    }
    Redraw(context, screen);
}

// Writing the whole listed set keeps the stored settings matching the screen. A failed write is
// only logged, and the settings stay in effect for this run.
void StoreSettings(MenusContext& context) {
    const SettingsStore& s = Settings(context);
    // EFX_CUT goes with them: the all-defaults button turns it on.
    if (!WriteSettings(s, *context.save.text.platform.settingsBackend,
                       {"GMode", "SMode", "Seen", "Delay",   "BreakonSelect", "Vol1",    "Vol2",
                        "Vol3",  "CV1",   "CV2",  "BGM_ENA", "SE_ENA",        "SE0",     "SE1",
                        "SE2",   "SE3",   "SE4",  "RC_MODE", "WHEEL_MODE",    "CS_SWAP", "EFX_CUT"}))
        LogDebug("configuration screen: the settings could not be stored");
}

}  // namespace

// A screen exists only when both its base picture and its lit picture are named.
bool ConfigScreenDefined(const GameDefinition& definition) {
    return !definition.CFG_GRA[0].empty() && !definition.CFG_GRA[1].empty();
}

// The first item in kHitOrder whose area holds the point wins, so that order settles overlapping
// areas.
int ConfigItemAt(const GameDefinition& definition, int x, int y) {
    for (int item : kHitOrder) {
        const Area a = ItemArea(definition, item);
        if (!Empty(a) && Inside(a, x, y)) return item;
    }
    return kConfigNoItem;
}

// For a 200-pixel track and a 20-pixel knob, half is 10. A pointer at 10 or less gives -3000, at
// 190 or more gives 0, and at 100 gives 90 * 3000 / 180 - 3000 = -1500.
int SliderValueAt(int relativeX, int trackLength, int knobWidth) {
    const int half = knobWidth / 2;
    if (relativeX <= half) return kVolumeFloor;
    if (relativeX >= trackLength - half) return 0;
    // Not reached with a knob as wide as the track: the two ends meet.
    const int travel = std::max(trackLength - knobWidth, 1);
    return std::clamp((relativeX - half) * -kVolumeFloor / travel + kVolumeFloor, kVolumeFloor, 0);
}

int AutoKnobOffset(const GameDefinition& definition, int resumedSpeed) {
    const Area& bar = definition.CFG_AUTO;
    const int levels = std::max(definition.SPD_MAX, 1);
    // The step is rounded down before multiplying. For a 180-pixel bar and SPD_MAX 10, each level
    // takes 20 pixels: speed 10 sits at 0 and speed 1 at 180.
    return (bar[2] - bar[0]) / std::max(levels - 1, 1) * (levels - resumedSpeed);
}

int AutoSpeedAtOffset(const GameDefinition& definition, int offset) {
    const Area& bar = definition.CFG_AUTO;
    const int levels = std::max(definition.SPD_MAX, 1);
    // This divides by `levels`, where AutoKnobOffset divides by levels - 1. For a 180-pixel bar
    // and SPD_MAX 10, offset 0 gives 10 and offset 180 gives 0, which is clamped to 1.
    const int pixelsPerLevel = std::max((bar[2] - bar[0]) / levels, 1);
    return std::clamp(levels - offset / pixelsPerLevel, 1, levels);
}

void BuildSlideFrame(const Surface& top, const Surface& bottom, int topRows, Surface& frame) {
    if (frame.width() != kStageWidth || frame.height() != kStageHeight)
        frame.resize(kStageWidth, kStageHeight);
    // At least one top row is kept, so topStep never divides by zero.
    topRows = std::clamp(topRows, 1, kStageHeight);
    int row = 0;
    const auto copyRow = [&](const Surface& from, int sourceRow) {
        if (sourceRow < from.height()) CopyRect(from, 0, sourceRow, kStageWidth, 1, frame, 0, row);
        ++row;
    };
    // For a stage of 480 rows and topRows 240, topStep is 512, so every second source row is
    // copied. Rounding can yield an extra row, which the row < kStageHeight guard drops. A source
    // row beyond a picture's height leaves its frame row as it was.
    const int topStep = kScaledHeight / topRows;
    for (int k = 0; k * topStep < kScaledHeight && row < kStageHeight; ++k) copyRow(top, (k * topStep) >> 8);
    // The remaining rows take `bottom` squeezed the same way. With topRows at full height, none
    // remain.
    const int bottomStep = kScaledHeight / std::max(kStageHeight - topRows, 1);
    for (int k = 0; row < kStageHeight; ++k) copyRow(bottom, (k * bottomStep) >> 8);
}

// A failed load frees whatever was loaded and opens nothing. Busy covers the time from setup to
// the end of the slide.
bool OpenConfigScreen(MenusContext& context, ConfigScreenState& screen) {
    if (!ConfigScreenDefined(Definition(context)) || !LoadPictures(context, screen)) {
        FreePictures(screen);
        return false;
    }
    RunState& run = context.save.text.run;
    run.Busy = true;
    // keptBackBuffer is restored at closing. slideOld is the old picture for both slides, since
    // the back buffer holds the screen until closing.
    screen.keptBackBuffer = BackBuffer(context);
    screen.slideOld = BackBuffer(context);
    screen.hovered = kConfigNoItem;
    screen.dragged = 0;
    screen.request = ConfigRequest::None;
    // Kept so closing switches the screen mode only when the choice differs.
    screen.screenModeAtOpen = Settings(context).SMode;
    run.ConfigOpen = true;
    context.save.text.host.ScreensChanged();  // the menus are locked before the screen slides in
    if (!Empty(Definition(context).CFG_AUTO))
        screen.autoOffset = AutoKnobOffset(Definition(context), ResumedAutoSpeed(context));
    Draw(context, screen);
    Slide(context, screen, kSlideStep, kSlideStep, [](int rows) { return rows < kStageHeight; });
    ShowOnWindow(Graphics(context), BackBuffer(context));
    run.Busy = false;
    return true;
}

void CloseConfigScreen(MenusContext& context, ConfigScreenState& screen) {
    RunState& run = context.save.text.run;
    // Closing twice does nothing the second time, so the pictures are freed once.
    if (!run.ConfigOpen) return;
    run.Busy = true;
    // The back buffer still holds the screen here, so the slide shrinks it over the old picture
    // before the back buffer is restored.
    Slide(context, screen, kSlideOutStart, -kSlideStep, [](int rows) { return rows > 0; });
    BackBuffer(context) = screen.keptBackBuffer;
    run.ConfigOpen = false;
    StoreSettings(context);
    const int chosenMode = Settings(context).SMode;
    // Applied after the settings are stored, and only when the mode changed.
    if (chosenMode != screen.screenModeAtOpen) ApplyScreenModeSetting(Graphics(context), chosenMode);
    FreePictures(screen);
    screen.hovered = kConfigNoItem;
    screen.dragged = 0;
    screen.request = ConfigRequest::None;
    run.Busy = false;
    ShowOnWindow(Graphics(context), BackBuffer(context));
    context.save.text.host.ScreensChanged();
}

// While dragging, the pointer only moves the dragged knob, and hovering is ignored. Otherwise only
// the buttons in kHoverLitItems change look: the one left goes back to its base look and the one
// entered takes its lit look.
void ConfigMouseMove(MenusContext& context, ConfigScreenState& screen, int x, int y) {
    if (screen.dragged == kAutoBarDrag) return SetAutoSpeedFromPointer(context, screen, x);
    if (screen.dragged != 0) return SetVolumeFromPointer(context, screen, screen.dragged, x);
    const int item = ConfigItemAt(Definition(context), x, y);
    if (item == screen.hovered) return;
    const auto litOnHover = [](int i) {
        return std::ranges::find(kHoverLitItems, i) != std::end(kHoverLitItems);
    };
    if (litOnHover(screen.hovered)) ShowItem(context, screen.base, screen.hovered);
    if (litOnHover(item)) ShowItem(context, screen.lit, item);
    screen.hovered = item;
}

// The move runs first so `hovered` matches the press point even without a prior move event.
void ConfigMouseDown(MenusContext& context, ConfigScreenState& screen, int x, int y) {
    ConfigMouseMove(context, screen, x, y);
    if (screen.hovered != kConfigNoItem) ActOn(context, screen, screen.hovered, x);
}

void ConfigMouseUp(MenusContext& context, ConfigScreenState& screen) {
    screen.dragged = 0;
    // The redraw after the press drew these two buttons from the base picture; releasing lights
    // them again while the pointer is still over them.
    if (screen.hovered == kConfigVoiceTest || screen.hovered == kConfigVolumeDefaults)
        ShowItem(context, screen.lit, screen.hovered);
}

bool ConfigurationScreen::IsOpen() const {
    const TextContext& text = context_;
    return text.run.ConfigOpen;
}

bool ConfigurationScreen::ButtonDown(bool leftButton) {
    // Other buttons are swallowed while the screen is open.
    if (!leftButton) return true;
    const StagePoint at = host_.Pointer();
    ConfigMouseDown(context_, screen_, at.x, at.y);
    TextContext& text = context_;
    // Raised after every left press, whether or not an item was hit.
    text.host.SettingsChanged();
    return true;
}

bool ConfigurationScreen::ButtonUp(bool) {
    ConfigMouseUp(context_, screen_);
    return true;
}

bool ConfigurationScreen::PointerMoved(int x, int y) {
    ConfigMouseMove(context_, screen_, x, y);
    return true;
}

}  // namespace vellum
