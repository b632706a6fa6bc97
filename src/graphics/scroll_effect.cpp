/*
 * Runs the `scroll` command: it parses the arguments, works out a pan path over a picture larger
 * than the stage, and cuts stage-sized views from it. The expected call order is
 * ParseScrollArguments, then LoadScrollPicture, then RunScroll. RunScroll brings the start view in
 * with a transition, then draws each panned view straight into the window picture. While it runs,
 * RunMode is kRunScrollEffect, which makes ScrollEffectScreen the open screen and lets repaints
 * refresh the window picture.
 */
#include "graphics/scroll_effect.h"

#include <algorithm>
#include <vector>

#include "base/log.h"
#include "base/shift_jis.h"
#include "graphics/long_effect.h"
#include "graphics/picture_loader.h"
#include "graphics/picture_marks.h"
#include "graphics/transitions.h"
#include "graphics/window_picture.h"

namespace vellum {
namespace {

constexpr int kDirections = 4;

// The fields of the argument: runs of blanks and one comma with the blanks
// around it each separate two fields.
std::vector<std::string_view> ScrollFields(std::string_view args) {
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < args.size() && args[i] == ' ') ++i;
    };
    skipBlanks();
    // At most four fields are taken, and later text is ignored. Two commas in a row give an empty
    // field: "A,,3" yields "A", "" and "3", and "BG1 , 2 30" yields "BG1", "2" and "30".
    while (i < args.size() && fields.size() < 4) {
        const std::size_t end = std::min(args.find_first_of(", ", i), args.size());
        fields.push_back(args.substr(i, end - i));
        i = end;
        skipBlanks();
        if (i < args.size() && args[i] == ',') ++i;
        skipBlanks();
    }
    return fields;
}

}  // namespace

ScrollRequest ParseScrollArguments(std::string_view args) {
    const std::vector<std::string_view> fields = ScrollFields(args);
    // A missing field reads as an empty view.
    auto field = [&](std::size_t k) { return k < fields.size() ? fields[k] : std::string_view(); };
    ScrollRequest request;
    request.name = std::string(field(0));
    request.direction = DecimalValue(field(1));
    request.period = DecimalValue(field(2));
    request.kind = DecimalValue(field(3));
    return request;
}

ScrollPath PathOf(int direction, int width, int height) {
    // A side no longer than the stage gives 0, so it never moves. For a 1000x600 picture,
    // direction 1 starts at (0, 0) and moves 200 pixels right.
    const int across = std::max(0, width - kStageWidth), down = std::max(0, height - kStageHeight);
    switch (direction) {
        case 0:
            // Direction 0 starts at the bottom row offset and steps up by one row; direction 3
            // starts at the right offset and steps left.
            return {0, down, 0, -1, down};
        case 1:
            return {0, 0, 1, 0, across};
        case 2:
            return {0, 0, 0, 1, down};
        case 3:
            return {across, 0, -1, 0, across};
        default:
            return {};
    }
}

void TakeView(const Surface& picture, int x, int y, Surface& view) {
    if (view.width() != kStageWidth || view.height() != kStageHeight) view.resize(kStageWidth, kStageHeight);
    // The bounds test uses 64-bit sums, so x + 800 cannot overflow. The view is blackened first
    // only when the picture does not cover all of it.
    const bool covered = x >= 0 && y >= 0 && std::int64_t(x) + kStageWidth <= picture.width() &&
                         std::int64_t(y) + kStageHeight <= picture.height();
    if (!covered) view.fill(0, 0, 0);
    CopyRect(picture, x, y, kStageWidth, kStageHeight, view, 0, 0);
}

bool LoadScrollPicture(GraphicsContext& context, const ScrollRequest& request, Surface& picture) {
    // The direction is checked before any loading, so a bad direction neither loads the picture
    // nor marks it seen.
    if (request.direction < 0 || request.direction >= kDirections) {
        LogDebug("scroll: direction " + std::to_string(request.direction) + " is not 0 ... 3; refused");
        return false;
    }
    if (!LoadPicture(context, request.name, picture)) {
        LogDebug("scroll: no picture " + request.name);
        return false;
    }
    // The picture is recorded as seen under its upper-cased name.
    MarkPictureSeen(context, UpperCaseSjis(request.name));
    return true;
}

void RunScroll(GraphicsContext& context, const ScrollRequest& request, const Surface& picture) {
    RunState& run = context.run;
    Surfaces& s = context.surfaces;
    const ScrollPath path = PathOf(request.direction, picture.width(), picture.height());
    auto viewAt = [&](int i, Surface& view) {
        TakeView(picture, path.x + i * path.dx, path.y + i * path.dy, view);
    };
    run.RunMode = kRunScrollEffect;
    // The old BackBuffer is kept in PreviousFrame before BackBuffer is overwritten with the start
    // view. Only then does the transition run.
    s.PreviousFrame = s.BackBuffer;
    viewAt(0, s.BackBuffer);
    RunTransition(context, request.kind);
    {
        // A click that cut the transition short ends the panning too.
        const int interrupt = run.EffectInterrupt;
        // The interrupt value is saved before the LongEffect is made and written back afterwards,
        // so a click taken during the transition stops the pan at its first check.
        LongEffect effect(context);
        run.EffectInterrupt = interrupt;
        // The view index advances by FramePacerWait's result, so it can skip positions. It stops
        // at the path distance.
        for (int i = 0; i < path.distance && !effect.Interrupted();
             i += FramePacerWait(context, request.period)) {
            viewAt(i, context.stage.windowPicture);
            RefreshWindow(context);
        }
        // The end view is always taken at the full distance, so an interrupted pan jumps straight
        // to its last view.
        viewAt(path.distance, s.BackBuffer);
        ShowOnWindow(context, s.BackBuffer);
    }
    // RunMode returns to kRunScript, not to the mode it had before the scroll.
    run.RunMode = kRunScript;
}

bool ScrollEffectScreen::IsOpen() const {
    // The screen counts as open only while RunScroll has the scroll run mode set.
    return context_.run.RunMode == kRunScrollEffect;
}

bool ScrollEffectScreen::Paint() {
    // A repaint only pushes the current window picture again and always reports success.
    RefreshWindow(context_);
    return true;
}

}  // namespace vellum
