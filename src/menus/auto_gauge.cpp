/*
 * Draws the auto-speed gauge and turns clicks on it into a new auto level. RedrawAutoGauge
 * composes the background, the face and the dots into the work picture kept in QuickButtonState.
 * PlaceGauge then copies that picture into the text window's composed pictures or the back buffer,
 * depending on SPD_TW and the redraw mode. GaugeClick finds the gauge at the same place, maps the
 * click through GaugeLevelAt and changes run.AutoSpeed and the preferred auto-speed value. It then
 * redraws through RedrawQuickButtons.
 */
#include "menus/auto_gauge.h"

#include <algorithm>
#include <cstdint>

#include "base/run_state.h"
#include "graphics/blend.h"
#include "graphics/clipping.h"
#include "graphics/window_picture.h"
#include "menus/menus_context.h"
#include "menus/quick_buttons.h"
#include "script/system_values.h"
#include "text/text_window.h"

namespace vellum {
namespace {

// A gauge without levels or with no room between its dots has no dot area:
// only its two end areas react.
bool HasDotArea(const GameDefinition& d) {
    return d.SPD_MAX >= 1 && d.SPD_DOT_SIZE >= 1;
}

// The dot area's length, kept far from overflow.
std::int64_t DotAreaLength(const GameDefinition& d) {
    return HasDotArea(d) ? std::int64_t(d.SPD_MAX) * d.SPD_DOT_SIZE : 0;
}

// The back buffer always takes the gauge. The window is presented only when `toWindow` is set.
void ShowOnScreen(TextContext& text, const Surface& work, int x, int y, bool toWindow) {
    CopyRect(work, 0, 0, work.width(), work.height(), text.surfaces.BackBuffer, x, y);
    if (toWindow) ShowRectOnWindow(text, text.surfaces.BackBuffer, x, y, work.width(), work.height());
}

// kRedrawWindowPicture only refreshes the in-window copy in `composed`. kRedrawWindow also
// presents and keeps `savedComposed` in step. Any other mode only updates the back buffer. A gauge
// on the stage takes SPD_OFS_X/Y as stage coordinates; the other two placements take them relative
// to the text window's origin.
void PlaceGauge(TextContext& text, const Surface& work, int mode) {
    const GameDefinition& d = text.definition;
    TextWindowState& window = text.textWindow;
    const WindowOrigin origin = TextWindowOrigin(text);
    const int byWindowX = AddOffset(origin.x, d.SPD_OFS_X), byWindowY = AddOffset(origin.y, d.SPD_OFS_Y);
    const bool shown = window.shown;
    const int w = work.width(), h = work.height();
    switch (d.SPD_TW) {
        case kGaugeInWindow:
            if (mode == kRedrawWindowPicture) {
                CopyRect(work, 0, 0, w, h, window.composed, d.SPD_OFS_X, d.SPD_OFS_Y);
                return;
            }
            if (shown) ShowOnScreen(text, work, byWindowX, byWindowY, mode == kRedrawWindow);
            if (mode == kRedrawWindow) {
                CopyRect(work, 0, 0, w, h, window.composed, d.SPD_OFS_X, d.SPD_OFS_Y);
                CopyRect(work, 0, 0, w, h, window.savedComposed, d.SPD_OFS_X, d.SPD_OFS_Y);
            }
            return;
        case kGaugeByWindow:
            if (shown && mode != kRedrawWindowPicture)
                ShowOnScreen(text, work, byWindowX, byWindowY, mode == kRedrawWindow);
            return;
        case kGaugeOnStage:
            if ((shown || FullScreenTextLayout(text.vars)) && mode != kRedrawWindowPicture)
                ShowOnScreen(text, work, d.SPD_OFS_X, d.SPD_OFS_Y, mode == kRedrawWindow);
            return;
        default:
            return;
    }
}

}  // namespace

// SPD_MAX - level + 1, clamped. For SPD_MAX = 5, level 2 gives 4 dots and level 5 gives 1. Level 7
// gives -1, which is clamped to 0.
int GaugeDotCount(const GameDefinition& definition, int level) {
    if (definition.SPD_MAX < 1 || level < 1) return 0;
    return std::clamp(definition.SPD_MAX - level + 1, 0, definition.SPD_MAX);
}

// With SPD_DIR 0, dots stack upward from the bottom of the dot area. For SPD_MAX = 5, SPD_DOT_SIZE
// = 8 and SPD_DOT_OFS_Y = 4, bottom is 44: dot 0 sits at y = 36 and dot 4 at y = 4.
GaugePoint GaugeDotPosition(const GameDefinition& d, int dot) {
    const std::int64_t step = std::int64_t(dot) * d.SPD_DOT_SIZE;
    if (d.SPD_DIR != 0) return {AddOffset(step, d.SPD_DOT_OFS_X), AddOffset(d.SPD_DOT_OFS_Y, 0)};
    const std::int64_t bottom = std::int64_t(d.SPD_MAX) * d.SPD_DOT_SIZE + d.SPD_DOT_OFS_Y;
    return {AddOffset(d.SPD_DOT_OFS_X, 0), AddOffset(bottom, -(step + d.SPD_DOT_SIZE))};
}

// In a row, the strip left of the dots gives 0 and the strip right of them gives SPD_MAX + 1. A
// dot cell gives SPD_MAX minus its index: with SPD_MAX = 5 and size 8, x = start + 39 gives 1. In
// a stack, the top strip gives SPD_MAX + 1, the bottom strip gives 0, and the top cell gives level
// 1. A zero-length dot area lets only the end strips match.
int GaugeLevelAt(const GameDefinition& d, int gaugeX, int gaugeY, int width, int height, int x, int y) {
    const std::int64_t gx = gaugeX, gy = gaugeY, length = DotAreaLength(d);
    if (d.SPD_DIR != 0) {
        if (y < gy || y >= gy + height) return -1;
        const std::int64_t start = gx + d.SPD_DOT_OFS_X;
        if (x >= gx && x < start) return 0;
        if (x >= start + length && x < gx + width) return d.SPD_MAX + 1;
        if (x >= start && x < start + length) return d.SPD_MAX - int((x - start) / d.SPD_DOT_SIZE);
        return -1;
    }
    if (x < gx || x >= gx + width) return -1;
    const std::int64_t start = gy + d.SPD_DOT_OFS_Y;
    if (y >= gy && y < start) return d.SPD_MAX + 1;
    if (y >= start + length && y < gy + height) return 0;
    if (y >= start && y < start + length) return int((y - start) / d.SPD_DOT_SIZE) + 1;
    return -1;
}

void RedrawAutoGauge(MenusContext& context, QuickButtonState& buttons, int mode) {
    TextContext& text = context;
    const GameDefinition& d = text.definition;
    // Returns when no placement is chosen or the work picture has no pixels.
    if (d.SPD_TW < kGaugeInWindow || d.SPD_TW > kGaugeOnStage || buttons.gaugeWork.empty()) return;
    Surface& work = buttons.gaugeWork;
    const Surface& background = text.textWindow.speedGaugeBackground;
    // The area the background picture does not cover stays black.
    work.fill(0, 0, 0);
    CopyRect(background, 0, 0, background.width(), background.height(), work, 0, 0);
    const int level = text.run.AutoSpeed;
    // Level 0 means auto mode is off: only the background is drawn, with no face and no dots.
    if (level != 0) {
        PlaceMaskedSide(work, 0, 0, buttons.gaugeFace);
        const int dots = GaugeDotCount(d, level);
        for (int i = 0; i < dots; ++i) {
            const GaugePoint p = GaugeDotPosition(d, i);
            PlaceMaskedSide(work, p.x, p.y, buttons.gaugeDot);
        }
    }
    PlaceGauge(text, work, mode);
}

bool GaugeClick(MenusContext& context, QuickButtonState& buttons, int x, int y) {
    TextContext& text = context;
    const GameDefinition& d = text.definition;
    if (d.SPD_TW < kGaugeInWindow || d.SPD_TW > kGaugeOnStage || d.SPD_MAX < 1) return false;
    int gx = d.SPD_OFS_X, gy = d.SPD_OFS_Y;
    // Only a gauge on the stage takes its offsets as stage coordinates, matching PlaceGauge.
    if (d.SPD_TW != kGaugeOnStage) {
        const WindowOrigin origin = TextWindowOrigin(text);
        gx = AddOffset(origin.x, gx);
        gy = AddOffset(origin.y, gy);
    }
    const int v = GaugeLevelAt(d, gx, gy, buttons.gaugeWork.width(), buttons.gaugeWork.height(), x, y);
    if (v < 0) return false;
    int& level = text.run.AutoSpeed;
    // 0 moves toward SPD_MAX and stops there; SPD_MAX + 1 moves toward 1 and stops there. A dot
    // sets its level directly. kRedrawWindow then brings the composed window copies up to date as
    // well.
    if (v == 0) {
        if (level < d.SPD_MAX) ++level;
    } else if (v == d.SPD_MAX + 1) {
        if (level > 1) --level;
    } else {
        level = v;
    }
    text.vars.S(kPreferredAutoSpeedValue) = level;
    RedrawQuickButtons(context, buttons, kRedrawWindow);
    return true;
}

bool GaugeTakesClick(MenusContext& context, QuickButtonState& buttons, int x, int y) {
    TextContext& text = context;
    const RunState& run = text.run;
    // Clicks reach the gauge only while auto mode runs, skip is off and the text window is shown.
    // Any other click goes on to other handlers.
    if (run.AutoSpeed == 0 || run.SkipMode != 0 || !TextWindowShown(text)) return false;
    return GaugeClick(context, buttons, x, y);
}

}  // namespace vellum
