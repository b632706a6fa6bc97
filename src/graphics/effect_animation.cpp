#include "graphics/effect_animation.h"
#include "base/run_scopes.h"

#include <string>
#include <vector>

#include "base/comma_fields.h"
#include "base/shift_jis.h"
#include "graphics/blend.h"
#include "graphics/frame_pacer.h"
#include "graphics/graphics_context.h"
#include "graphics/picture_decode_ahead.h"
#include "graphics/window_picture.h"

namespace vellum {
namespace {

constexpr int kDefaultPeriodMs = 50;
constexpr int kMaxEffectFrames = 100;
constexpr int kEffectSheetWidth = 2 * kStageWidth;

struct EffectAnimation {
    std::string name;
    int period = kDefaultPeriodMs;
    std::vector<int> frames;
};

EffectAnimation ParseEffectAnimation(std::string_view args) {
    const std::vector<std::string_view> fields = SplitAtCommas(args);
    EffectAnimation a;
    a.name = std::string(fields[0]);
    if (fields.size() > 1 && !fields[1].empty()) a.period = DecimalValue(fields[1]);
    for (std::size_t i = 2; i < fields.size() && !fields[i].empty() && a.frames.size() < kMaxEffectFrames;
         ++i)
        a.frames.push_back(DecimalValue(fields[i]));
    if (a.frames.empty())
        for (int k = 0; k < kMaxEffectFrames; ++k) a.frames.push_back(k);
    return a;
}

std::string FrameName(const std::string& name, int number) {
    // Three digits at least, as "%03d" writes them (the sign counts as one).
    std::string digits = std::to_string(number < 0 ? -static_cast<long long>(number) : number);
    const std::size_t width = number < 0 ? 2 : 3;
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return name + "_" + (number < 0 ? "-" : "") + digits;
}

}  // namespace

void ShowEffectAnimationFrame(GraphicsContext& context, const Surface& sheet) {
    // The blend goes straight into the window picture: the frame is shown
    // once and nothing else needs it.
    const Surface& backBuffer = context.surfaces.BackBuffer;
    if (sheet.width() < kEffectSheetWidth || sheet.height() < kStageHeight ||
        backBuffer.width() != kStageWidth || backBuffer.height() != kStageHeight)
        return;
    Surface& window = context.stage.windowPicture;
    if (window.width() != kStageWidth || window.height() != kStageHeight)
        window.resize(kStageWidth, kStageHeight);
    const std::size_t groups = GroupsForWidth(kStageWidth);
    for (int r = 0; r < kStageHeight; ++r)
        BlendMasked(backBuffer.row(r), sheet.row(r), groups, sheet.row(r) + kStageWidth * 3, window.row(r));
    RefreshWindow(context);
}

void CommandEfxanim(GraphicsContext& context, std::string_view args) {
    const EffectAnimation a = ParseEffectAnimation(args);
    if (a.name.empty()) return;
    Surfaces& s = context.surfaces;
    PumpedEffectScope effect(context.run);
    s.PreviousFrame.resize(kEffectSheetWidth, kStageHeight);
    const bool stageSized = s.BackBuffer.width() == kStageWidth && s.BackBuffer.height() == kStageHeight;
    FileSystem& files = *context.platform.files;
    // The next frame is decoded while this one is shown and waits its period;
    // when a late step skips it, the frame that is due is loaded instead.
    PictureDecodeAhead ahead;
    ResetFramePacer(context);
    for (std::size_t q = 0; q < a.frames.size() && stageSized && !context.host.WindowClosed();) {
        if (!ahead.Take(files, context.archives, FrameName(a.name, a.frames[q]), s.PreviousFrame)) break;
        // A sheet of another size has no mask where the rows expect it.
        if (s.PreviousFrame.width() != kEffectSheetWidth || s.PreviousFrame.height() != kStageHeight) break;
        if (q + 1 < a.frames.size()) ahead.Start(files, context.archives, FrameName(a.name, a.frames[q + 1]));
        ShowEffectAnimationFrame(context, s.PreviousFrame);
        q += std::size_t(FramePacerWait(context, a.period));
    }
    ShowOnWindow(context, s.BackBuffer);
    s.PreviousFrame.resize(kStageWidth, kStageHeight);
}

}  // namespace vellum
