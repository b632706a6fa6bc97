#include "text/text_window.h"
#include "base/run_scopes.h"

#include <algorithm>
#include <cstring>

#include "graphics/background_animation.h"
#include "graphics/blend.h"
#include "graphics/presentation.h"
#include "graphics/stage_operations.h"
#include "graphics/window_picture.h"
#include "platform/clock.h"
#include "script/system_values.h"
#include "text/name_plate.h"
#include "text/page_drawing.h"
#include "text/text_context.h"
#include "text/text_flow.h"
#include "text/window_pictures.h"

namespace vellum {
namespace {

// The window fades in and out by 8/256 every 10 ms; the full-screen page
// slides in by 24/256 every 40 ms.
constexpr int kWindowFadeStep = 8;
constexpr int kWindowFadePeriodMs = 10;
constexpr int kPageFadeStep = 24;
constexpr int kPageFadePeriodMs = 40;

constexpr int kGaugeInWindow = 1;
constexpr int kGaugeByWindow = 2;
constexpr int kGaugeOnStage = 3;

// The quick buttons' redraw that writes into the composed window picture.
constexpr int kButtonsIntoWindowPicture = 2;

bool Skipping(const TextContext& context) {
    return context.run.SkipMode != 0;
}

void Present(TextContext& context, const Surface& picture) {
    ShowOnWindow(context, picture);
}

// Sleeps to the end of the next period and tells how many periods passed
// since the last call (at least 1), so a slow machine takes bigger steps.
class PeriodPacer {
  public:
    PeriodPacer(Clock& clock, int periodMs)
        : clock_(clock), period_(std::uint64_t(periodMs)), last_(clock.NowMs()) {}
    int WaitNext() {
        const std::uint64_t target = last_ + period_;
        if (clock_.NowMs() < target) clock_.SleepUntilMs(target);
        const std::uint64_t periods = std::max<std::uint64_t>((clock_.NowMs() - last_) / period_, 1);
        last_ += periods * period_;
        return int(std::min<std::uint64_t>(periods, 256));
    }

  private:
    Clock& clock_;
    std::uint64_t period_;
    std::uint64_t last_;
};

// The painters registered to draw over the text window (the quick buttons).
void DrawWindowOverlays(TextContext& context) {
    for (const auto& paint : context.compositor.windowOverlays) paint();
}

// Shows `from` turning into `to`: each step the window gets
// (to * t + from * (256 - t)) / 256. A click (or a close request) ends it at
// once; the caller then shows the final picture.
void Fade(TextContext& context, const Surface& from, const Surface& to, int step, int periodMs) {
    RunState& run = context.run;
    PumpedEffectScope effect(run);
    Surface mixed(kStageWidth, kStageHeight);
    PeriodPacer pacer(*context.platform.clock, periodMs);
    for (int t = 0; t < 256 && run.EffectInterrupt == kInterruptNone && !context.host.WindowClosed();) {
        BlendWeighted(to, from, t, mixed);
        Present(context, mixed);
        t += step * pacer.WaitNext();
        context.host.Pump();
    }
}

// A click that ended a fade is used up; a close request asks the player now.
void SettleFadeInterrupt(TextContext& context) {
    if (context.run.EffectInterrupt != kInterruptNone) FinishGraCommand(context);
}

struct WindowSize {
    int width, height;
};

WindowSize WindowSizeOf(const TextContext& context) {
    return {std::clamp(context.definition.TXW_SIZE_X, 0, kStageWidth),
            std::clamp(context.definition.TXW_SIZE_Y, 0, kStageHeight)};
}

// Row r of the window is the stage row under it blended toward the window
// picture's colour half with its alpha half as alpha. Where the picture is
// missing or smaller than the window the stage shows through.
void BlendWindowOver(const Surface& stage, WindowOrigin origin, WindowSize size, const Surface& frame,
                     Surface& out) {
    CutRectangle(stage, origin.x, origin.y, size.width, size.height, out);
    const int half = frame.height() / 2;
    const int rows = std::min(size.height, half);
    const std::size_t groups = GroupsForWidth(std::min(size.width, frame.width()));
    for (int r = 0; r < rows; ++r)
        BlendMasked(out.row(r), frame.row(r), groups, frame.row(half + r), out.row(r));
}

// The picture under the auto-speed gauge, for the gauge to start from.
void CutSpeedGaugeBackground(TextContext& context, const Surface& stagePicture) {
    TextWindowState& window = context.textWindow;
    Surface& background = window.speedGaugeBackground;
    if (background.empty()) return;
    const GameDefinition& d = context.definition;
    const WindowOrigin origin = TextWindowOrigin(context);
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

void ComposeNormalLayout(TextContext& context) {
    TextWindowState& window = context.textWindow;
    const WindowOrigin origin = TextWindowOrigin(context);
    const bool samePlace = origin.x == window.composedX && origin.y == window.composedY;
    if (window.composedValid && samePlace) {
        window.composed = window.savedComposed;
        return;
    }
    const Surface& stage = context.surfaces.Stage;
    BlendWindowOver(stage, origin, WindowSizeOf(context), window.frame, window.composed);
    window.stageWithWindow = stage;
    PutPicture(window.composed, origin.x, origin.y, window.stageWithWindow);
    CutSpeedGaugeBackground(context, stage);
    context.compositor.RedrawButtons(kButtonsIntoWindowPicture);
    window.savedComposed = window.composed;
    CutPlateBackground(context);
    window.composedValid = true;
    window.composedX = origin.x;
    window.composedY = origin.y;
}

// The whole stage dimmed by the player's TXBG_A2: the page stands on it.
void ComposeFullScreenLayout(TextContext& context) {
    TextWindowState& window = context.textWindow;
    window.composedValid = false;
    const int dimming = std::clamp(context.settings.TXBG_A2, 0, 255);
    DimSurface(context.surfaces.Stage, 255 - dimming, context.surfaces.TextBackdrop);
    window.stageWithWindow = context.surfaces.TextBackdrop;
    CutSpeedGaugeBackground(context, context.surfaces.TextBackdrop);
}

void ShowFullScreenPage(TextContext& context) {
    TextWindowState& window = context.textWindow;
    Surface& backBuffer = context.surfaces.BackBuffer;
    if (window.shown) {
        backBuffer = context.surfaces.TextBackdrop;
        DrawWindowOverlays(context);
        RedrawPage(context);
        Present(context, backBuffer);
        return;
    }
    const Surface underText = backBuffer;
    backBuffer = context.surfaces.TextBackdrop;
    DrawWindowOverlays(context);
    if (!Skipping(context)) Fade(context, underText, backBuffer, kPageFadeStep, kPageFadePeriodMs);
    window.shown = true;
    Present(context, backBuffer);
    SettleFadeInterrupt(context);
}

void ShowNormalPage(TextContext& context) {
    TextWindowState& window = context.textWindow;
    if (!window.shown) {
        window.shown = true;
        RebuildBackBuffer(context);
        Present(context, context.surfaces.BackBuffer);
        return;
    }
    if (window.composed.empty()) ComposeTextWindow(context);  // shown by tw_set before any composition
    if (context.graphicsContext.animation.background.Running()) {
        // Every frame of the background animation takes the empty window.
        LayTextWindowIntoFrames(context);
        Present(context, context.surfaces.BackBuffer);
        return;
    }
    const WindowOrigin origin = TextWindowOrigin(context);
    PutPicture(window.composed, origin.x, origin.y, context.surfaces.BackBuffer);
    ErasePlate(context);
    Present(context, context.surfaces.BackBuffer);
}

// Where the click-wait icon goes: a fixed place in the window, or the text
// cursor's cell in the full-screen layout.
WindowOrigin ClickWaitIconPlace(const TextContext& context) {
    const GameDefinition& d = context.definition;
    if (!FullScreenTextLayout(context.vars)) {
        const WindowOrigin origin = TextWindowOrigin(context);
        return {AddOffset(origin.x, d.CLICK_WAIT_OFS_X), AddOffset(origin.y, d.CLICK_WAIT_OFS_Y)};
    }
    const auto cell = [](int index, int pitch, int offset) {
        const std::int64_t place = std::int64_t(index) * pitch + offset;
        return int(std::clamp<std::int64_t>(place, -(1 << 24), 1 << 24));
    };
    return {cell(context.page.column, d.TX2_PITCH_X, d.TX2_OFS_X),
            cell(context.page.row, d.TX2_PITCH_Y, d.TX2_OFS_Y)};
}

// Blends frame `frame` of the icon over `screen` at (x, y), clipped to both.
void BlendClickWaitFrame(const Surface& icon, int frame, int frameWidth, int frameHeight, int x, int y,
                         Surface& screen) {
    const std::int64_t sourceX = std::int64_t(frame) * frameWidth;
    if (sourceX >= icon.width()) return;
    const int width = int(std::min<std::int64_t>(frameWidth, icon.width() - sourceX));
    const int left = int(std::clamp<std::int64_t>(-std::int64_t(x), 0, width));
    const int right = int(std::clamp<std::int64_t>(std::int64_t(screen.width()) - x, 0, width));
    if (right <= left) return;
    const std::size_t groups = GroupsForWidth(right - left);
    const std::size_t sourceByte = std::size_t(sourceX + left) * 3;
    const std::size_t targetByte = std::size_t(x + left) * 3;
    for (int r = std::max(0, -y);
         r < frameHeight && y + r < screen.height() && frameHeight + r < icon.height(); ++r) {
        std::uint8_t* row = screen.row(y + r) + targetByte;
        BlendMasked(row, icon.row(r) + sourceByte, groups, icon.row(frameHeight + r) + sourceByte, row);
    }
}

// Whether the window picture holds `picture` at (x, y) already.
bool WindowShows(const TextContext& context, const Surface& picture, int x, int y) {
    const Surface& window = context.stage.windowPicture;
    if (x < 0 || y < 0 || x + picture.width() > window.width() || y + picture.height() > window.height())
        return false;
    const std::size_t bytes = std::size_t(picture.width()) * 3;
    for (int r = 0; r < picture.height(); ++r)
        if (std::memcmp(window.row(y + r) + std::size_t(x) * 3, picture.row(r), bytes) != 0) return false;
    return true;
}

}  // namespace

WindowOrigin TextWindowOrigin(const TextContext& context) {
    const GameDefinition& d = context.definition;
    const int top = context.vars.S(kWindowPositionValue) != 0 ? d.TXW_OFS_Y2 : d.TXW_OFS_Y;
    return {AddOffset(d.TXW_OFS_X, 0), AddOffset(top, 0)};
}

bool TextWindowShown(const TextContext& context) {
    return context.textWindow.shown;
}

void ComposeTextWindow(TextContext& context) {
    if (FullScreenTextLayout(context.vars))
        ComposeFullScreenLayout(context);
    else
        ComposeNormalLayout(context);
}

void InvalidateComposedWindow(TextContext& context) {
    context.textWindow.composedValid = false;
}

void DrawComposedWindow(TextContext& context) {
    const WindowOrigin origin = TextWindowOrigin(context);
    PutPicture(context.textWindow.composed, origin.x, origin.y, context.surfaces.BackBuffer);
}

void OpenTextWindow(TextContext& context) {
    TextWindowState& window = context.textWindow;
    if (window.shown) return;
    const Surface withoutWindow = context.surfaces.BackBuffer;
    window.shown = true;
    RebuildBackBuffer(context);
    if (!Skipping(context))
        Fade(context, withoutWindow, context.surfaces.BackBuffer, kWindowFadeStep, kWindowFadePeriodMs);
    Present(context, context.surfaces.BackBuffer);
    window.clickIconErased = true;
    context.page.dirty = true;
    SettleFadeInterrupt(context);
}

void CloseTextWindow(TextContext& context) {
    TextPage& page = context.page;
    page.column = 0;
    page.row = 0;
    page.wideSpacing = false;
    page.colourIndex = 0;
    TextWindowState& window = context.textWindow;
    if (!window.shown) return;
    if (!Skipping(context))
        Fade(context, context.surfaces.BackBuffer, context.surfaces.Stage, kWindowFadeStep,
             kWindowFadePeriodMs);
    Present(context, context.surfaces.Stage);
    context.surfaces.BackBuffer = context.surfaces.Stage;
    window.shown = false;
    window.clickIconErased = true;
    page.dirty = true;
    SettleFadeInterrupt(context);
}

void ShowPage(TextContext& context) {
    context.textWindow.clickIconErased = true;  // the page is drawn over it
    if (FullScreenTextLayout(context.vars))
        ShowFullScreenPage(context);
    else
        ShowNormalPage(context);
}

void ToggleTextWindowPosition(TextContext& context) {
    std::int32_t& position = context.vars.S(kWindowPositionValue);
    position = position != 0 ? 0 : 1;
    InvalidateComposedWindow(context);
    ShowStage(context, 1);
}

void EraseClickWaitIcon(TextContext& context) {
    TextWindowState& window = context.textWindow;
    if (window.clickIconErased) return;
    // BackBuffer never held the icon.
    ShowRectOnWindow(context, context.surfaces.BackBuffer, window.clickIconX, window.clickIconY,
                     context.definition.CLICK_WAIT_SIZE_X, context.definition.CLICK_WAIT_SIZE_Y);
    window.clickIconErased = true;
}

void AnimateClickWaitIcon(TextContext& context) {
    if (Skipping(context)) return;
    TextWindowState& window = context.textWindow;
    const GameDefinition& d = context.definition;
    ++window.clickFrameCounter;
    const WindowOrigin place = ClickWaitIconPlace(context);
    const bool drawable =
        d.CLICK_WAIT_PAT > 0 && d.CLICK_WAIT_SIZE_X > 0 && d.CLICK_WAIT_SIZE_Y > 0 &&
        std::int64_t(place.y) + d.CLICK_WAIT_SIZE_Y <= kStageHeight - 1;  // not past row 599
    const bool moved = place.x != window.clickIconX || place.y != window.clickIconY;
    if (!drawable || moved) EraseClickWaitIcon(context);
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
    CutRectangle(context.surfaces.BackBuffer, place.x, place.y, d.CLICK_WAIT_SIZE_X, d.CLICK_WAIT_SIZE_Y,
                 work);
    BlendClickWaitFrame(window.clickIcon, frame, d.CLICK_WAIT_SIZE_X, d.CLICK_WAIT_SIZE_Y, 0, 0, work);
    const bool alreadyShown = !window.clickIconErased && WindowShows(context, work, place.x, place.y);
    window.clickIconErased = false;
    if (alreadyShown) return;  // the same frame as the last tick: nothing to present
    CopyRectToWindow(context, work, 0, 0, work.width(), work.height(), place.x, place.y);
    PresentWindowRect(context, place.x, place.y, work.width(), work.height());
}

void EndSamePageWait(TextContext& context) {
    EraseClickWaitIcon(context);
}

// The page text is drawn by the glyph renderer.
// Into BackBuffer only: the callers present the finished picture themselves.
void RedrawPage(TextContext& context) {
    RedrawPageText(context, false);
}

void ResetTextWindow(TextContext& context) {
    TextWindowState& window = context.textWindow;
    window.shown = false;
    window.composedValid = false;
    window.clickIconErased = true;
}

}  // namespace vellum
