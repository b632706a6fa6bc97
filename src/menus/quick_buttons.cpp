/*
 * Draws, hit-tests and runs the quick buttons that sit in the text window or on the stage. Each
 * button's layout comes from its row of the game definition's QB table, and its look is kept in a
 * system value, S(kFirstButtonStateValue + button - 1), so scripts can read what the screen shows.
 * QuickButtonHover records the hovered button and its look, QuickButtonAction or QuickButtonKey
 * runs a button through QuickButtonActions, and RedrawQuickButtons blends each button from its
 * sheet over the screen with the text window into a stage-sized composite, then copies it to the
 * back buffer and the window's pictures. LoadQuickButtonPictures fills the sheets; until it does,
 * they stay empty and only the background is drawn.
 */
#include "menus/quick_buttons.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "base/log.h"
#include "base/run_state.h"
#include "graphics/animation_state.h"
#include "graphics/blend.h"
#include "graphics/clipping.h"
#include "graphics/picture_loader.h"
#include "graphics/window_picture.h"
#include "menus/auto_gauge.h"
#include "menus/menus_context.h"
#include "menus/yes_no_prompt.h"
#include "platform/clock.h"
#include "script/system_values.h"
#include "settings/settings_store.h"
#include "sound/sound_channels.h"
#include "text/text_window.h"

namespace vellum {
namespace {

constexpr int kFlashMs = 50;
// Column indices into a button's seven-field QB row: placement, size, position, and where its
// picture starts on the sheet.
constexpr int kFieldPlacement = 0, kFieldWidth = 1, kFieldHeight = 2, kFieldX = 3, kFieldY = 4,
              kFieldSourceX = 5, kFieldSourceY = 6;
// Auto speed used when the remembered speed lies outside 1 ... SPD_MAX.
constexpr int kFallbackAutoLevel = 4;

// Buttons are numbered from 1, so button 1 reads row 0. Callers check the number first, as
// ValidButton, ButtonPresent and the loops from 1 do.
const std::array<int, kQuickButtonFields>& FieldsOf(const GameDefinition& definition, int button) {
    return definition.QB[std::size_t(button - 1)];
}

std::int32_t& StateOf(MenusContext& context, int button) {
    TextContext& text = context;
    return text.vars.S(kFirstButtonStateValue + button - 1);
}

bool ValidButton(int button) {
    return button >= 1 && button <= int(kQuickButtons);
}

// Lets `hit` through the filters of what may be pressed now.
bool Allowed(int hit, const HoverConditions& c) {
    // Each rule can only refuse. In the page review, only the skip and voice buttons pass. Faster
    // and slower need auto to be on. Quick save and load need the script run mode and no scene
    // replay.
    if (c.inputLocked) return false;
    const bool windowButton = hit == kButtonWindowOff || hit == kButtonWindowUp || hit == kButtonWindowDown;
    if (c.interactionOpen && (windowButton || hit == kButtonBacklog)) return false;
    if (c.runMode == kRunPageReview && hit != kButtonSkip && hit != kButtonVoice) return false;
    if (!c.autoOn && (hit == kButtonFaster || hit == kButtonSlower)) return false;
    if (c.seenOnly && hit == kButtonSkip) return false;
    const bool quickSaveOrLoad = hit == kButtonQuickSave || hit == kButtonQuickLoad;
    if ((c.runMode != kRunScript || c.sceneReplay) && quickSaveOrLoad) return false;
    return true;
}

// Blends the w-pixel rows of the picture over the background rows with the
// mask into `out`. The blend works on whole 8-byte groups, so the rows go
// through buffers padded to a group and the last pixels are blended too.
void BlendRow(const std::uint8_t* background, const std::uint8_t* picture, const std::uint8_t* mask, int w,
              std::uint8_t* out) {
    const std::size_t bytes = std::size_t(w) * 3;
    // Example: w = 5 gives 15 bytes and 2 groups, so 16 bytes are blended. The 16th byte comes
    // from the zeroed padding and is not copied out. The buffers hold one stage row plus a group,
    // so w must not exceed kStageWidth; the clip to the stage-sized composite keeps it there.
    const std::size_t groups = (bytes + 7) / 8;
    std::uint8_t p[kStageWidth * 3 + 8] = {}, q[kStageWidth * 3 + 8] = {}, m[kStageWidth * 3 + 8] = {};
    std::memcpy(p, background, bytes);
    std::memcpy(q, picture, bytes);
    std::memcpy(m, mask, bytes);
    BlendMasked(p, q, groups, m, p);
    std::memcpy(out, p, bytes);
}

// The button blended from its sheet over the screen without buttons, into
// the composite at `place`. Game data gives the sizes: the picture and its
// mask are cut to the sheet, the place to the stage.
void ComposeButton(const Surface& sheet, const Surface& background, const std::array<int, 7>& f,
                   const ButtonRect& place, Surface& composite) {
    // The background goes down first, so an earlier look is wiped even when the sheet offsets are
    // negative or the sheet is empty and nothing is blended.
    CopyRect(background, place.x, place.y, place.width, place.height, composite, place.x, place.y);
    const std::int64_t sx = f[kFieldSourceX], sy = f[kFieldSourceY];
    if (sx < 0 || sy < 0) return;
    const std::int64_t width = std::min<std::int64_t>(place.width, sheet.width() - sx);
    // The mask rows lie one button height below the picture rows, so both must fit in the sheet. A
    // 100-row sheet with sy 60 and height 30 leaves 100 - 60 - 30 = 10 rows. The 64-bit math keeps
    // these subtractions from overflowing.
    const std::int64_t rows = std::min<std::int64_t>(place.height, (sheet.height() - sy) - place.height);
    // Rows are read from the background as well: clipped to both pictures.
    const Overlap o = OverlapOf(
        place.x, place.y, int(std::max<std::int64_t>(width, 0)), int(std::max<std::int64_t>(rows, 0)),
        std::min(composite.width(), background.width()), std::min(composite.height(), background.height()));
    if (o.empty()) return;
    const int w = o.lastColumn - o.firstColumn;
    for (int r = o.firstRow; r < o.lastRow; ++r) {
        const std::size_t from = std::size_t(sx + o.firstColumn) * 3;
        std::uint8_t* target = composite.row(place.y + r) + std::size_t(place.x + o.firstColumn) * 3;
        BlendRow(background.row(place.y + r) + std::size_t(place.x + o.firstColumn) * 3,
                 sheet.row(int(sy + r)) + from, sheet.row(int(sy + place.height + r)) + from, w, target);
    }
}

void ApplyOnLooks(MenusContext& context) {
    TextContext& text = context;
    std::int32_t& autoLook = StateOf(context, kButtonAuto);
    // Auto shows lit while it runs and drops back only from lit, so a hovered auto button stays
    // hovered once auto stops. Skip is raised only from normal, so a hovered skip button keeps its
    // hover look.
    if (text.run.AutoSpeed != 0)
        autoLook = kLookOn;
    else if (autoLook == kLookOn)
        autoLook = kLookNormal;
    std::int32_t& skipLook = StateOf(context, kButtonSkip);
    if (text.run.SkipMode != 0 && skipLook == kLookNormal) skipLook = kLookOn;
}

bool RedrawAllowed(const TextContext& text) {
    const RunState& run = text.run;
    if (run.EffectPumping) return false;
    if (run.RunMode != kRunScript && run.RunMode != kRunPageReview) return false;
    // The animation's next frame would paint over the buttons.
    if (text.graphicsContext.animation.background.Running()) return false;
    return run.InteractionKind != kInteractionSelectionTree;
}

void CopyButton(MenusContext& context, QuickButtonState& buttons, int placement, const ButtonRect& r,
                int mode) {
    TextContext& text = context;
    TextWindowState& window = text.textWindow;
    const bool fullScreen = FullScreenTextLayout(text.vars);
    Surface& back = text.surfaces.BackBuffer;
    // A window button is on screen only when the window shows in its normal layout. A stage button
    // also shows in the full-screen layout. kRedrawWindowPicture skips the back buffer, and
    // kRedrawWindow also puts the rectangle on the window.
    const bool onScreen =
        placement == kPlacementInWindow ? window.shown && !fullScreen : window.shown || fullScreen;
    if (onScreen && mode != kRedrawWindowPicture) {
        CopyRect(buttons.composite, r.x, r.y, r.width, r.height, back, r.x, r.y);
        if (mode == kRedrawWindow) ShowRectOnWindow(text, back, r.x, r.y, r.width, r.height);
    }
    // Window buttons are also copied into the text window's composed picture at window-relative
    // coordinates. In kRedrawWindow mode they are copied into its saved copy too, so both copies
    // hold the current look.
    if (placement != kPlacementInWindow || mode == kRedrawBackBuffer) return;
    const WindowOrigin origin = TextWindowOrigin(text);
    const int wx = AddOffset(r.x, -std::int64_t(origin.x)), wy = AddOffset(r.y, -std::int64_t(origin.y));
    CopyRect(buttons.composite, r.x, r.y, r.width, r.height, window.composed, wx, wy);
    if (mode == kRedrawWindow)
        CopyRect(buttons.composite, r.x, r.y, r.width, r.height, window.savedComposed, wx, wy);
}

void DrawButtons(MenusContext& context, QuickButtonState& buttons, int mode) {
    TextContext& text = context;
    const GameDefinition& d = text.definition;
    const WindowOrigin origin = TextWindowOrigin(text);
    const bool position1 = text.vars.S(kWindowPositionValue) != 0;
    // Resized here as well, so drawing works even before LoadQuickButtonPictures has run.
    if (buttons.composite.width() != kStageWidth || buttons.composite.height() != kStageHeight)
        buttons.composite.resize(kStageWidth, kStageHeight);
    // The screen as composed with the text window, before any button.
    const Surface& background = text.textWindow.stageWithWindow;
    for (int button = 1; button <= int(kQuickButtons); ++button) {
        if (!ButtonPresent(d, button, position1)) continue;
        const auto& f = FieldsOf(d, button);
        const int placement = f[kFieldPlacement];
        // The stored look is clamped to 0 ... 2 so it always picks one of the three sheets. Sheet
        // set 0 holds the in-window buttons (sys_qbtn1) and set 1 the stage ones (sys_qbtn2).
        const int look = std::clamp(StateOf(context, button), 0, 2);
        const Surface& sheet = buttons.sheets[placement == kPlacementInWindow ? 0 : 1][std::size_t(look)];
        const ButtonRect r = ButtonRectOf(d, button, origin.x, origin.y);
        ComposeButton(sheet, background, f, r, buttons.composite);
        CopyButton(context, buttons, placement, r, mode);
    }
}

void Flash(MenusContext& context, QuickButtonState& buttons, int button) {
    TextContext& text = context;
    // The lit look is drawn and held for kFlashMs. The value then returns to normal without
    // another redraw, so the screen keeps the lit look until the next redraw.
    StateOf(context, button) = kLookOn;
    RedrawQuickButtons(context, buttons, kRedrawWindow);
    text.platform.clock->SleepMs(kFlashMs);
    StateOf(context, button) = kLookNormal;
}

void ToggleAuto(MenusContext& context) {
    TextContext& text = context;
    RunState& run = text.run;
    std::int32_t& remembered = text.vars.S(kPreferredAutoSpeedValue);
    // Stopping auto stores its speed in S(kPreferredAutoSpeedValue). Starting auto restores that
    // speed, so auto resumes at the last speed used.
    if (run.AutoSpeed != 0) {
        remembered = run.AutoSpeed;
        run.AutoSpeed = 0;
        return;
    }
    if (remembered < 1 || remembered > text.definition.SPD_MAX) remembered = kFallbackAutoLevel;
    run.AutoSpeed = remembered;
}

void MoveWindow(MenusContext& context, int from) {
    TextContext& text = context;
    // Moves only when the window is at `from`: 0 for the up button, 1 for the down one. Otherwise
    // it does nothing.
    if (text.vars.S(kWindowPositionValue) == from) ToggleTextWindowPosition(text);
}

void StepAutoLevel(MenusContext& context, QuickButtonState& buttons, int step) {
    TextContext& text = context;
    int& level = text.run.AutoSpeed;
    // Faster passes -1 and slower +1. Decrements stop at 1 and increments at SPD_MAX. From 0, a +1
    // step makes the level 1, while a -1 step leaves it at 0.
    if (step < 0 && level > 1) --level;
    if (step > 0 && level < text.definition.SPD_MAX) ++level;
    RedrawQuickButtons(context, buttons, kRedrawWindow);
}

void RunButton(MenusContext& context, QuickButtonState& buttons, QuickButtonActions& actions, int button) {
    TextContext& text = context;
    RunState& run = text.run;
    switch (button) {
        case kButtonSkip:
            if (run.SkipMode != 0)
                actions.StopSkip();
            else
                actions.StartSkip();
            RedrawQuickButtons(context, buttons, kRedrawWindow);
            break;
        case kButtonAuto:
            ToggleAuto(context);
            RedrawQuickButtons(context, buttons, kRedrawWindow);
            break;
        case kButtonWindowOff:
            run.AutoSpeed = 0;
            Flash(context, buttons, button);
            actions.HideTextWindow();
            break;
        case kButtonQuickSave:
            Flash(context, buttons, button);
            actions.QuickSave();
            break;
        case kButtonQuickLoad:
            Flash(context, buttons, button);
            // This button opens the yes/no prompt instead of loading directly.
            OpenYesNoPrompt(context, kQuickLoadButtonQuestion, kPromptQuickLoad);
            break;
        case kButtonBacklog:
            run.AutoSpeed = 0;
            StateOf(context, button) = kLookOn;  // until the button is released
            RedrawQuickButtons(context, buttons, kRedrawWindow);
            actions.OpenBacklog();
            break;
        case kButtonVoice:
            PlaySystemSound(context, static_cast<SoundContext&>(context).sound.lastVoice);
            break;
        case kButtonConfig:
            actions.OpenSettings();
            break;
        case kButtonWindowUp:
            MoveWindow(context, 0);
            break;
        case kButtonWindowDown:
            MoveWindow(context, 1);
            break;
        case kButtonFaster:
            StepAutoLevel(context, buttons, -1);
            break;
        case kButtonSlower:
            StepAutoLevel(context, buttons, +1);
            break;
        default:
            break;  // the spare buttons light up and take the click
    }
    // For buttons numbered up to kButtonVoice, clearing the hover means a second click is ignored
    // until a hover picks the button again. It also means the next hover over any button redraws.
    if (button <= kButtonVoice) buttons.hoveredButton = kButtonNone;
}

}  // namespace

bool ButtonPresent(const GameDefinition& definition, int button, bool windowPosition1) {
    // A placement other than in-window or on-stage means the game has no such button. The up and
    // down buttons swap with the window position, so only one of them is present at a time.
    if (!ValidButton(button)) return false;
    const int placement = FieldsOf(definition, button)[kFieldPlacement];
    if (placement != kPlacementInWindow && placement != kPlacementOnStage) return false;
    if (button == kButtonWindowUp) return !windowPosition1;
    if (button == kButtonWindowDown) return windowPosition1;
    return true;
}

ButtonRect ButtonRectOf(const GameDefinition& definition, int button, int windowX, int windowY) {
    if (!ValidButton(button)) return {};
    const auto& f = FieldsOf(definition, button);
    const bool inWindow = f[kFieldPlacement] == kPlacementInWindow;
    // In-window buttons are offset by the window origin; stage buttons are not. Width and height
    // are clamped to the stage, and an invalid number yields an empty rectangle.
    return {AddOffset(f[kFieldX], inWindow ? windowX : 0), AddOffset(f[kFieldY], inWindow ? windowY : 0),
            std::clamp(f[kFieldWidth], 0, kStageWidth), std::clamp(f[kFieldHeight], 0, kStageHeight)};
}

int HitQuickButton(const GameDefinition& definition, int x, int y, int windowX, int windowY,
                   const HoverConditions& conditions) {
    for (int button = 1; button <= int(kQuickButtons); ++button) {
        if (!ButtonPresent(definition, button, conditions.windowPosition1)) continue;
        if (!ButtonRectOf(definition, button, windowX, windowY).Contains(x, y)) continue;
        // The first present button under the point decides. If that button is filtered out, the
        // result is kButtonNone even when a later button also covers the point.
        return Allowed(button, conditions) ? button : kButtonNone;
    }
    return kButtonNone;
}

void LoadQuickButtonPictures(MenusContext& context, QuickButtonState& buttons) {
    GraphicsContext& graphics = context;
    static constexpr const char* kLooks[] = {"", "_om", "_on"};
    for (int placement = 0; placement < 2; ++placement)
        for (int look = 0; look < 3; ++look) {
            // Six sheets: sys_qbtn1 and sys_qbtn2, each with no suffix, with _om and with _on. A
            // missing picture is left as an empty surface, so only the background is drawn for it.
            const std::string name = "sys_qbtn" + std::to_string(placement + 1) + kLooks[look];
            Surface& sheet = buttons.sheets[std::size_t(placement)][std::size_t(look)];
            if (!LoadPicture(graphics, name, sheet)) {
                sheet = Surface();
                LogDebug("quick buttons: no picture " + name);
            }
        }
    buttons.composite.resize(kStageWidth, kStageHeight);
    TextContext& text = context;
    // The gauge pictures load only when the game has a gauge. The work surface is half the face's
    // width and the face's height, each capped to the stage, and the window's gauge background
    // gets the same size.
    if (text.definition.SPD_TW == kGaugeNone) return;
    if (!LoadPicture(graphics, "sys_autobar", buttons.gaugeFace)) LogDebug("gauge: no picture sys_autobar");
    if (!LoadPicture(graphics, "sys_auto", buttons.gaugeDot)) LogDebug("gauge: no picture sys_auto");
    buttons.gaugeWork.resize(std::min(buttons.gaugeFace.width() / 2, kStageWidth),
                             std::min(buttons.gaugeFace.height(), kStageHeight));
    text.textWindow.speedGaugeBackground.resize(buttons.gaugeWork.width(), buttons.gaugeWork.height());
}

void RedrawQuickButtons(MenusContext& context, QuickButtonState& buttons, int mode) {
    TextContext& text = context;
    if (!RedrawAllowed(text)) return;
    // Looks are matched to the run state before the gauge is drawn, and once more right before the
    // buttons are drawn.
    ApplyOnLooks(context);
    RedrawAutoGauge(context, buttons, mode);
    ApplyOnLooks(context);
    DrawButtons(context, buttons, mode);
}

void QuickButtonHover(MenusContext& context, QuickButtonState& buttons, int x, int y) {
    TextContext& text = context;
    const RunState& run = text.run;
    if (!text.textWindow.shown) return;
    if (run.RunMode != kRunScript && run.RunMode != kRunPageReview) return;
    // Every look is reset first and only the hit button is set to hovered. ApplyOnLooks then puts
    // back the lit looks, so a running auto shows lit even under the pointer.
    for (int button = 1; button <= int(kQuickButtons); ++button) StateOf(context, button) = kLookNormal;
    HoverConditions c;
    c.runMode = run.RunMode;
    c.interactionOpen = run.InteractionKind != kInteractionNone;
    c.autoOn = run.AutoSpeed != 0;
    // When the Seen setting is on and the current text has not been read, the skip button is
    // refused.
    c.seenOnly = text.settings.Seen != 0 && !text.script.TextAlreadyRead;
    // The page review holds the menu lock itself, and offers its two buttons.
    c.inputLocked = run.MenuLock && run.RunMode != kRunPageReview;
    c.windowPosition1 = text.vars.S(kWindowPositionValue) != 0;
    c.sceneReplay = text.script.ReplayContext != 0;
    const WindowOrigin origin = TextWindowOrigin(text);
    const int hit = HitQuickButton(text.definition, x, y, origin.x, origin.y, c);
    // The looks follow the pointer at once, so that S060 ... S078 say what
    // the screen shows even when nothing needs drawing.
    if (hit != kButtonNone) StateOf(context, hit) = kLookHovered;
    ApplyOnLooks(context);
    if (hit != buttons.hoveredButton) RedrawQuickButtons(context, buttons, kRedrawWindow);
    buttons.hoveredButton = hit;
}

bool QuickButtonAction(MenusContext& context, QuickButtonState& buttons, QuickButtonActions& actions) {
    TextContext& text = context;
    const RunState& run = text.run;
    // Click maps, selection trees and map control keep the click; returning false tells the caller
    // nothing was done here.
    if (run.InteractionKind == kInteractionClickMap || run.InteractionKind == kInteractionSelectionTree ||
        run.RunMode == kRunMapControl)
        return false;
    const int button = buttons.hoveredButton;
    if (button == kButtonNone) return false;
    // In the page review only skip and voice can be hovered, and the action only reports whether
    // voice was chosen.
    if (run.RunMode == kRunPageReview) {
        actions.PageReview(button == kButtonVoice);
        return true;
    }
    RunButton(context, buttons, actions, button);
    return true;
}

void QuickButtonKey(MenusContext& context, QuickButtonState& buttons, QuickButtonActions& actions,
                    int button) {
    TextContext& text = context;
    // A key bypasses the hover and the Allowed filters; only a button the game places somewhere is
    // run. Window up and down run whatever the window position is, and MoveWindow ignores the one
    // that does not apply.
    if (!ValidButton(button) || FieldsOf(text.definition, button)[kFieldPlacement] == kPlacementAbsent)
        return;
    RunButton(context, buttons, actions, button);
}

void ReleaseQuickButtons(MenusContext& context, QuickButtonState& buttons) {
    bool changed = false;
    for (int button : {kButtonQuickSave, kButtonQuickLoad, kButtonBacklog})
        changed |= std::exchange(StateOf(context, button), kLookNormal) != kLookNormal;
    if (changed) RedrawQuickButtons(context, buttons, kRedrawWindow);
}

void ResetQuickButtonHover(MenusContext& context, QuickButtonState& buttons) {
    const int hovered = std::exchange(buttons.hoveredButton, kButtonNone);
    if (hovered == kButtonNone) return;
    // Only a hovered look is dropped. A lit look, such as the backlog's, stays, and ApplyOnLooks
    // restores the looks of running modes.
    if (StateOf(context, hovered) == kLookHovered) StateOf(context, hovered) = kLookNormal;
    ApplyOnLooks(context);
    RedrawQuickButtons(context, buttons, kRedrawWindow);
}

}  // namespace vellum
