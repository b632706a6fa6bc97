#include "text/text_window.h"

#include <algorithm>
#include <cstring>

#include "core/engine_state.h"
#include "core/main_window.h"
#include "graphics/animation.h"
#include "graphics/blend.h"
#include "graphics/presentation.h"
#include "graphics/window_picture.h"
#include "menus/quick_buttons.h"
#include "platform/clock.h"
#include "script/script_commands.h"
#include "text/name_plate.h"
#include "text/page_drawing.h"
#include "text/text_flow.h"
#include "text/window_pictures.h"

namespace vellum {
namespace {

constexpr int kWindowPositionValue = 79;  // S079: 0 upper place (TXW_OFS_Y), 1 lower (TXW_OFS_Y2)

// The window fades in and out by 8/256 every 10 ms; the full-screen page
// slides in by 24/256 every 40 ms.
constexpr int kWindowFadeStep = 8;
constexpr int kWindowFadePeriodMs = 10;
constexpr int kPageFadeStep = 24;
constexpr int kPageFadePeriodMs = 40;

constexpr int kGaugeInWindow = 1;
constexpr int kGaugeByWindow = 2;
constexpr int kGaugeOnStage = 3;

bool skipping(const EngineState& state) {
    return state.run.SkipMode != 0;
}

void present(EngineState& state, const Surface& picture) {
    CopyToWindow(state, picture);
}

// Sleeps to the end of the next period and tells how many periods passed
// since the last call (at least 1), so a slow machine takes bigger steps.
class PeriodPacer {
  public:
    PeriodPacer(Clock& clock, int periodMs)
        : clock_(clock), period_(std::uint64_t(periodMs)), last_(clock.nowMs()) {}
    int waitNext() {
        const std::uint64_t target = last_ + period_;
        if (clock_.nowMs() < target) clock_.sleepUntilMs(target);
        const std::uint64_t periods = std::max<std::uint64_t>((clock_.nowMs() - last_) / period_, 1);
        last_ += periods * period_;
        return int(std::min<std::uint64_t>(periods, 256));
    }

  private:
    Clock& clock_;
    std::uint64_t period_;
    std::uint64_t last_;
};

// Shows `from` turning into `to`: each step the window gets
// (to * t + from * (256 - t)) / 256. A click (or a close request) ends it at
// once; the caller then shows the final picture.
void fade(EngineState& state, const Surface& from, const Surface& to, int step, int periodMs) {
    const PlatformServices& platform = state.platform;
    if (!platform.clock || !platform.events || !platform.display) return;
    RunState& run = state.run;
    const bool wasBusy = run.Busy;
    const bool wasPumping = run.EffectPumping;
    run.Busy = true;
    run.EffectPumping = true;
    Surface mixed(kStageWidth, kStageHeight);
    PeriodPacer pacer(*platform.clock, periodMs);
    for (int t = 0; t < 256 && run.EffectInterrupt == kInterruptNone && !state.window.closed;) {
        BlendWeighted(to, from, t, mixed);
        present(state, mixed);
        t += step * pacer.waitNext();
        Pump(state);
    }
    run.Busy = wasBusy;
    run.EffectPumping = wasPumping;
}

// A click that ended a fade is used up; a close request asks the player now.
void settleFadeInterrupt(EngineState& state) {
    if (state.run.EffectInterrupt != kInterruptNone) FinishGraCommand(state);
}

struct WindowSize {
    int width, height;
};

WindowSize windowSize(const EngineState& state) {
    return {std::clamp(state.definition.TXW_SIZE_X, 0, kStageWidth),
            std::clamp(state.definition.TXW_SIZE_Y, 0, kStageHeight)};
}

// Row r of the window is the stage row under it blended toward the window
// picture's colour half with its alpha half as alpha. Where the picture is
// missing or smaller than the window the stage shows through.
void blendWindowOver(const Surface& stage, WindowOrigin origin, WindowSize size, const Surface& frame,
                     Surface& out) {
    CutRectangle(stage, origin.x, origin.y, size.width, size.height, out);
    const int half = frame.height() / 2;
    const int rows = std::min(size.height, half);
    const std::size_t groups = groupsForWidth(std::min(size.width, frame.width()));
    for (int r = 0; r < rows; ++r)
        BlendMasked(out.row(r), frame.row(r), groups, frame.row(half + r), out.row(r));
}

// The picture under the auto-speed gauge, for the gauge to start from.
void cutSpeedGaugeBackground(EngineState& state, const Surface& stagePicture) {
    TextWindowState& window = state.textWindow;
    Surface& background = window.speedGaugeBackground;
    if (background.empty()) return;
    const GameDefinition& d = state.definition;
    const WindowOrigin origin = TextWindowOrigin(state);
    const int w = background.width();
    const int h = background.height();
    switch (d.SPD_TW) {
        case kGaugeInWindow:
            CutRectangle(window.composed, d.SPD_OFS_X, d.SPD_OFS_Y, w, h, background);
            break;
        case kGaugeByWindow:
            CutRectangle(stagePicture, AddOffset(origin.x, d.SPD_OFS_X), AddOffset(origin.y, d.SPD_OFS_Y), w,
                         h, background);
            break;
        case kGaugeOnStage:
            CutRectangle(stagePicture, d.SPD_OFS_X, d.SPD_OFS_Y, w, h, background);
            break;
        default:
            break;
    }
}

void composeNormalLayout(EngineState& state) {
    TextWindowState& window = state.textWindow;
    const WindowOrigin origin = TextWindowOrigin(state);
    const bool animating = BackgroundAnimationRunning(state);
    const bool samePlace = origin.x == window.composedX && origin.y == window.composedY;
    if (window.composedValid && samePlace && !animating) {
        window.composed = window.savedComposed;
        return;
    }
    const Surface& stage = state.surfaces.Stage;
    blendWindowOver(stage, origin, windowSize(state), window.frame, window.composed);
    window.stageWithWindow = stage;
    PutPicture(window.composed, origin.x, origin.y, window.stageWithWindow);
    cutSpeedGaugeBackground(state, stage);
    RedrawQuickButtons(state, 2);  // the buttons inside the window become part of its picture
    window.savedComposed = window.composed;
    CutPlateBackground(state);
    window.composedValid = true;
    window.composedX = origin.x;
    window.composedY = origin.y;
    if (animating) ComposeAnimationFrameWindows(state);
}

// The whole stage dimmed by the player's TXBG_A2: the page stands on it.
void composeFullScreenLayout(EngineState& state) {
    TextWindowState& window = state.textWindow;
    window.composedValid = false;
    const int dimming = std::clamp(state.settings.TXBG_A2, 0, 255);
    DimSurface(state.surfaces.Stage, 255 - dimming, state.surfaces.TextBackdrop);
    window.stageWithWindow = state.surfaces.TextBackdrop;
    cutSpeedGaugeBackground(state, state.surfaces.TextBackdrop);
}

void showFullScreenPage(EngineState& state) {
    TextWindowState& window = state.textWindow;
    Surface& backBuffer = state.surfaces.BackBuffer;
    if (window.shown) {
        backBuffer = state.surfaces.TextBackdrop;
        RedrawQuickButtonLayer(state);
        RedrawPage(state);
        present(state, backBuffer);
        return;
    }
    const Surface underText = backBuffer;
    backBuffer = state.surfaces.TextBackdrop;
    RedrawQuickButtonLayer(state);
    if (!skipping(state)) fade(state, underText, backBuffer, kPageFadeStep, kPageFadePeriodMs);
    window.shown = true;
    present(state, backBuffer);
    settleFadeInterrupt(state);
}

void showNormalPage(EngineState& state) {
    TextWindowState& window = state.textWindow;
    if (!window.shown) {
        window.shown = true;
        RebuildBackBuffer(state);
        present(state, state.surfaces.BackBuffer);
        return;
    }
    if (window.composed.empty()) ComposeTextWindow(state);  // shown by tw_set before any composition
    if (BackgroundAnimationRunning(state)) {
        DrawAnimationFrameWindows(state);
    } else {
        const WindowOrigin origin = TextWindowOrigin(state);
        PutPicture(window.composed, origin.x, origin.y, state.surfaces.BackBuffer);
    }
    ErasePlate(state);
    present(state, state.surfaces.BackBuffer);
}

// Where the click-wait icon goes: a fixed place in the window, or the text
// cursor's cell in the full-screen layout.
WindowOrigin clickWaitIconPlace(const EngineState& state) {
    const GameDefinition& d = state.definition;
    if (!FullScreenTextLayout(state)) {
        const WindowOrigin origin = TextWindowOrigin(state);
        return {AddOffset(origin.x, d.CLICK_WAIT_OFS_X), AddOffset(origin.y, d.CLICK_WAIT_OFS_Y)};
    }
    const auto cell = [](int index, int pitch, int offset) {
        const std::int64_t place = std::int64_t(index) * pitch + offset;
        return int(std::clamp<std::int64_t>(place, -(1 << 24), 1 << 24));
    };
    return {cell(state.page.column, d.TX2_PITCH_X, d.TX2_OFS_X),
            cell(state.page.row, d.TX2_PITCH_Y, d.TX2_OFS_Y)};
}

// Blends frame `frame` of the icon over `screen` at (x, y), clipped to both.
void blendClickWaitFrame(const Surface& icon, int frame, int frameWidth, int frameHeight, int x, int y,
                         Surface& screen) {
    const std::int64_t sourceX = std::int64_t(frame) * frameWidth;
    if (sourceX >= icon.width()) return;
    const int width = int(std::min<std::int64_t>(frameWidth, icon.width() - sourceX));
    const int left = std::clamp(-x, 0, width);
    const int right = int(std::clamp<std::int64_t>(std::int64_t(screen.width()) - x, 0, width));
    if (right <= left) return;
    const std::size_t groups = groupsForWidth(right - left);
    const std::size_t sourceByte = std::size_t(sourceX + left) * 3;
    const std::size_t targetByte = std::size_t(x + left) * 3;
    for (int r = std::max(0, -y);
         r < frameHeight && y + r < screen.height() && frameHeight + r < icon.height(); ++r) {
        std::uint8_t* row = screen.row(y + r) + targetByte;
        BlendMasked(row, icon.row(r) + sourceByte, groups, icon.row(frameHeight + r) + sourceByte, row);
    }
}

// Whether the window picture holds `picture` at (x, y) already.
bool windowShows(const EngineState& state, const Surface& picture, int x, int y) {
    const Surface& window = state.stage.windowPicture;
    if (x < 0 || y < 0 || x + picture.width() > window.width() || y + picture.height() > window.height())
        return false;
    const std::size_t bytes = std::size_t(picture.width()) * 3;
    for (int r = 0; r < picture.height(); ++r)
        if (std::memcmp(window.row(y + r) + std::size_t(x) * 3, picture.row(r), bytes) != 0) return false;
    return true;
}

}  // namespace

WindowOrigin TextWindowOrigin(const EngineState& state) {
    const GameDefinition& d = state.definition;
    const int top = state.vars.S(kWindowPositionValue) != 0 ? d.TXW_OFS_Y2 : d.TXW_OFS_Y;
    return {AddOffset(d.TXW_OFS_X, 0), AddOffset(top, 0)};
}

bool TextWindowShown(const EngineState& state) {
    return state.textWindow.shown;
}

void ComposeTextWindow(EngineState& state) {
    if (FullScreenTextLayout(state))
        composeFullScreenLayout(state);
    else
        composeNormalLayout(state);
}

void InvalidateComposedWindow(EngineState& state) {
    state.textWindow.composedValid = false;
}

void DrawComposedWindow(EngineState& state) {
    const WindowOrigin origin = TextWindowOrigin(state);
    PutPicture(state.textWindow.composed, origin.x, origin.y, state.surfaces.BackBuffer);
    if (BackgroundAnimationRunning(state)) DrawAnimationFrameWindows(state);
}

void OpenTextWindow(EngineState& state) {
    TextWindowState& window = state.textWindow;
    if (window.shown) return;
    const Surface withoutWindow = state.surfaces.BackBuffer;
    window.shown = true;
    RebuildBackBuffer(state);
    if (!skipping(state))
        fade(state, withoutWindow, state.surfaces.BackBuffer, kWindowFadeStep, kWindowFadePeriodMs);
    present(state, state.surfaces.BackBuffer);
    window.clickIconErased = true;
    state.page.dirty = true;
    settleFadeInterrupt(state);
}

void CloseTextWindow(EngineState& state) {
    TextPage& page = state.page;
    page.column = 0;
    page.row = 0;
    page.wideSpacing = false;
    page.colourIndex = 0;
    TextWindowState& window = state.textWindow;
    if (!window.shown) return;
    if (!skipping(state))
        fade(state, state.surfaces.BackBuffer, state.surfaces.Stage, kWindowFadeStep, kWindowFadePeriodMs);
    present(state, state.surfaces.Stage);
    state.surfaces.BackBuffer = state.surfaces.Stage;
    window.shown = false;
    window.clickIconErased = true;
    page.dirty = true;
    settleFadeInterrupt(state);
}

void ShowPage(EngineState& state) {
    state.textWindow.clickIconErased = true;  // the page is drawn over it
    if (FullScreenTextLayout(state))
        showFullScreenPage(state);
    else
        showNormalPage(state);
}

void ToggleTextWindowPosition(EngineState& state) {
    std::int32_t& position = state.vars.S(kWindowPositionValue);
    position = position != 0 ? 0 : 1;
    InvalidateComposedWindow(state);
    ShowStage(state, 1);
}

void ApplyTextWindowSettings(EngineState& state) {
    BuildTextWindowPicture(state);
    InvalidateComposedWindow(state);
    if (state.run.RunMode != kRunScript) return;
    RebuildBackBuffer(state);
    present(state, state.surfaces.BackBuffer);
}

void EraseClickWaitIcon(EngineState& state) {
    TextWindowState& window = state.textWindow;
    if (window.clickIconErased) return;
    // BackBuffer never held the icon.
    ShowRectOnWindow(state, state.surfaces.BackBuffer, window.clickIconX, window.clickIconY,
                     state.definition.CLICK_WAIT_SIZE_X, state.definition.CLICK_WAIT_SIZE_Y);
    window.clickIconErased = true;
}

void AnimateClickWaitIcon(EngineState& state) {
    if (skipping(state) || BackgroundAnimationRunning(state)) return;
    TextWindowState& window = state.textWindow;
    const GameDefinition& d = state.definition;
    ++window.clickFrameCounter;
    const WindowOrigin place = clickWaitIconPlace(state);
    const bool drawable = d.CLICK_WAIT_PAT > 0 && d.CLICK_WAIT_SIZE_X > 0 && d.CLICK_WAIT_SIZE_Y > 0 &&
                          std::int64_t(place.y) + d.CLICK_WAIT_SIZE_Y <= kStageHeight - 1;  // not past row 599
    const bool moved = place.x != window.clickIconX || place.y != window.clickIconY;
    if (!drawable || moved) EraseClickWaitIcon(state);
    if (d.CLICK_WAIT_PAT <= 0 || d.CLICK_WAIT_SIZE_X <= 0 || d.CLICK_WAIT_SIZE_Y <= 0) return;
    window.clickIconX = place.x;
    window.clickIconY = place.y;
    if (!drawable) return;
    // The frame is blended over BackBuffer's piece in a work picture, which
    // alone goes to the window. It covers the previous frame at the same
    // place whole, so erasing first would change nothing on the screen.
    const int shift = std::clamp(d.CLICK_WAIT_TIMING, 0, 31);
    const int frame = int((window.clickFrameCounter >> shift) % std::uint32_t(d.CLICK_WAIT_PAT));
    Surface& work = window.clickIconWork;
    CutRectangle(state.surfaces.BackBuffer, place.x, place.y, d.CLICK_WAIT_SIZE_X, d.CLICK_WAIT_SIZE_Y, work);
    blendClickWaitFrame(window.clickIcon, frame, d.CLICK_WAIT_SIZE_X, d.CLICK_WAIT_SIZE_Y, 0, 0, work);
    const bool alreadyShown = !window.clickIconErased && windowShows(state, work, place.x, place.y);
    window.clickIconErased = false;
    if (alreadyShown) return;  // the same frame as the last tick: nothing to present
    CopyRectToWindow(state, work, 0, 0, work.width(), work.height(), place.x, place.y);
    PresentWindowRect(state, place.x, place.y, work.width(), work.height());
}

void EndSamePageWait(EngineState& state) {
    EraseClickWaitIcon(state);
}

// The page text is drawn by the glyph renderer.
// Into BackBuffer only: the callers present the finished picture themselves.
void RedrawPage(EngineState& state) {
    RedrawPageText(state, false);
}

void ResetTextWindow(EngineState& state) {
    TextWindowState& window = state.textWindow;
    window.shown = false;
    window.composedValid = false;
    window.clickIconErased = true;
}

// Background animations keep no frame pictures yet; when they do, each frame
// gets the window blended over its under-window picture here.
void ComposeAnimationFrameWindows(EngineState&) {}
void DrawAnimationFrameWindows(EngineState&) {}

}  // namespace vellum
