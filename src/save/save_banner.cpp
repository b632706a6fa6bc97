/*
 * Shows a message banner across the stage. The band under it is copied from the window picture,
 * and a tinted banner with the message is built over that copy. The banner is then faded in, held,
 * faded out and replaced by the copy. The fades step a blend weight by the frame pacer's count of
 * elapsed periods. Each showing copies the band into the window and presents just that rectangle,
 * and the menu lock lasts until ShowBanner returns.
 */
#include "save/save_banner.h"

#include <algorithm>

#include "base/engine_host.h"
#include "base/run_scopes.h"
#include "base/run_state.h"
#include "graphics/blend.h"
#include "graphics/frame_pacer.h"
#include "graphics/stage_state.h"
#include "graphics/window_picture.h"
#include "text/plain_text.h"
#include "text/text_context.h"

namespace vellum {
namespace {

constexpr int kFadeStep = 16;
constexpr int kFadePeriodMs = 20;
constexpr int kMessagePixels = 48;
// The tint, red 0, green 64, blue 128, and its weight out of 256: the middle
// rows take 160, the eight rows at each edge 0, 20 ... 140 from the outside in.
constexpr std::uint8_t kTintBgr[3] = {128, 64, 0};
constexpr int kMiddleWeight = 160;
constexpr int kEdgeRows = 8;
constexpr int kEdgeWeightStep = 20;

int TintWeight(int row) {
    // Rows count from the nearer edge: in the 52-row band, rows 3 and 48 weigh 60, rows 7 and 44
    // weigh 140, and rows 8 to 43 weigh 160.
    const int fromEdge = std::min(row, kBannerHeight - 1 - row);
    return fromEdge < kEdgeRows ? fromEdge * kEdgeWeightStep : kMiddleWeight;
}

Surface MakeBanner(TextContext& context, const Surface& underlay, std::string_view message) {
    Surface tint(kStageWidth, 1);
    for (int x = 0; x < kStageWidth; ++x) std::copy_n(kTintBgr, 3, tint.row(0) + x * 3);
    Surface banner(kStageWidth, kBannerHeight);
    for (int y = 0; y < kBannerHeight; ++y)
        BlendWeighted(tint.row(0), underlay.row(y), GroupsForWidth(kStageWidth), TintWeight(y),
                      banner.row(y));
    const int width = PlainTextAdvance(context, message, kMessagePixels);
    const int x = (kStageWidth - width) / 2;
    // The black shadow is drawn 3 pixels right of and below the white text, and drawn first, so
    // the white lies over it.
    DrawPlainTextRightAligned(context, message, kMessagePixels, x + 3 + width, 6, 0x000000, banner);
    DrawPlainTextRightAligned(context, message, kMessagePixels, x + width, 3, 0xFFFFFF, banner);
    return banner;
}

void ShowBand(TextContext& context, const Surface& band) {
    CopyRectToWindow(context, band, 0, 0, kStageWidth, kBannerHeight, 0, kBannerTop);
    PresentWindowRect(context, 0, kBannerTop, kStageWidth, kBannerHeight);
}

// Steps t from `from` by `step` (16 a period, more when a period was missed)
// while it stays inside 0 ... 255, showing underlay and banner mixed by t.
void FadeBand(TextContext& context, const Surface& underlay, const Surface& banner, int from, int step) {
    Surface mixed(kStageWidth, kBannerHeight);
    ResetFramePacer(context);
    // The loop stops early when the window closes.
    for (int t = from; t >= 0 && t < 256 && !context.host.WindowClosed();) {
        BlendWeighted(banner, underlay, t, mixed);
        ShowBand(context, mixed);
        t += step * FramePacerWait(context, kFadePeriodMs);
    }
}

}  // namespace

void ShowBanner(TextContext& context, std::string_view message, int holdMs) {
    MenuLockScope lock(context.run, context.host);
    Surface underlay(kStageWidth, kBannerHeight);
    CopyRect(context.stage.windowPicture, 0, kBannerTop, kStageWidth, kBannerHeight, underlay, 0, 0);
    const Surface banner = MakeBanner(context, underlay, message);
    FadeBand(context, underlay, banner, 0, kFadeStep);
    ShowBand(context, banner);
    // max keeps a negative hold from wrapping to a huge unsigned wait.
    if (!context.host.WindowClosed()) TickWait(context, NowMs(context) + std::uint64_t(std::max(holdMs, 0)));
    // The fade-out starts one step below full, since the full banner has just been shown. It ends
    // at weight 0, and the underlay copy then restores the band.
    FadeBand(context, underlay, banner, 256 - kFadeStep, -kFadeStep);
    ShowBand(context, underlay);
}

}  // namespace vellum
