/*
 * Plays background animations for the command: CommandBgAnim splits its argument into upper-cased
 * comma fields and then stops (END), stops and may free the frames (RELEASE), builds shifted
 * copies of the stage (OFS) or loads one picture per field. Both building modes hand the frames to
 * Start. Start reads the frame sequence and either plays it through once at once or marks the
 * animation running for BackgroundAnimationIdleStep to advance. Each frame keeps a plain picture
 * and a shown copy with the text window composed over it by LayTextWindowIntoFrames.
 * DrawIntoAnimationFrames and PictureShownOnWindow keep drawing and display in step with whichever
 * copy is on screen.
 */
#include "graphics/background_animation.h"
#include "base/run_scopes.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/comma_fields.h"
#include "base/shift_jis.h"
#include "graphics/blend.h"
#include "graphics/frame_pacer.h"
#include "graphics/graphics_context.h"
#include "graphics/picture_loader.h"
#include "graphics/presentation.h"
#include "graphics/stage_layers.h"
#include "graphics/window_picture.h"
#include "script/system_values.h"

namespace vellum {
namespace {

// Every field of the upper-cased argument, split at ",".
std::vector<std::string> Fields(std::string_view args) {
    // Upper-casing lets lower-case keywords and sequence letters match the upper-case tests that
    // follow.
    const std::string upper = UpperCaseSjis(args);
    std::vector<std::string> fields;
    for (const std::string_view field : SplitAtCommas(upper)) fields.emplace_back(field);
    return fields;
}

// An absent field reads as empty, which the mode loops take as the end of their list.
std::string_view FieldAt(const std::vector<std::string>& fields, std::size_t k) {
    return k < fields.size() ? std::string_view(fields[k]) : std::string_view();
}

// Letters continue the digits only in picture mode: 'A' is frame 10 and 'Z' is frame 35. Otherwise
// a letter ends the sequence (-1).
int SequenceDigit(char c, bool lettersToo) {
    if (c >= '0' && c <= '9') return c - '0';
    if (lettersToo && c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return -1;
}

// The sequence after its "#" or ">": frame numbers up to the first other
// character. Numbers beyond the frames there are cannot be shown: left out.
void ReadSequence(BackgroundAnimation& anim, std::string_view field, bool lettersToo, int frameCount) {
    // Reading starts at index 1, after the marker. With 3 frames, "#01X2" gives 0,1,2 in picture
    // mode (X is frame 33, too high, and is skipped) but only 0,1 in offset mode (X stops the
    // reading).
    anim.sequenceLength = 0;
    for (std::size_t i = 1; i < field.size() && anim.sequenceLength < kMaxBackgroundSequence; ++i) {
        const int k = SequenceDigit(field[i], lettersToo);
        if (k < 0) break;
        if (k < frameCount) anim.sequence[std::size_t(anim.sequenceLength++)] = k;
    }
}

void DefaultSequence(BackgroundAnimation& anim, int frameCount) {
    anim.sequenceLength = std::min(frameCount, kMaxBackgroundSequence);
    for (int k = 0; k < anim.sequenceLength; ++k) anim.sequence[std::size_t(k)] = k;
}

BackgroundFrame& FrameRecord(BackgroundAnimation& anim, int k) {
    // Records only grow, so surfaces left from an earlier, longer animation stay allocated for
    // reuse; activeCount bounds which records are in play.
    if (int(anim.frames.size()) < k + 1) anim.frames.resize(std::size_t(k) + 1);
    return anim.frames[std::size_t(k)];
}

// Every frame is a whole stage picture: a smaller or larger one is placed at
// the top-left corner over black.
void FitToStage(Surface& picture) {
    if (picture.width() == kStageWidth && picture.height() == kStageHeight) return;
    Surface fitted(kStageWidth, kStageHeight);
    CopyRect(picture, 0, 0, picture.width(), picture.height(), fitted, 0, 0);
    picture = std::move(fitted);
}

// Frames stay as they are while they loop: the window borrows their pixels.
void ShowFrame(GraphicsContext& context, const Surface& picture) {
    ShowOnWindowSharing(context, picture);
}

// What the two modes share once the frames are loaded: the sequence, then a
// loop that the idle pass drives, or one pass played at once.
void Start(GraphicsContext& context, int frameCount, int interval, std::string_view sequenceField,
           bool lettersToo) {
    BackgroundAnimation& anim = context.animation.background;
    anim.interval = std::max(interval, 1);  // the idle pass takes the step count modulo it
    anim.position = 0;
    // Cleared first so that a sequence field yielding no usable frame, such as a bare "#", falls
    // back to 0, 1, ... frameCount - 1.
    anim.sequenceLength = 0;
    if (!sequenceField.empty()) ReadSequence(anim, sequenceField, lettersToo, frameCount);
    if (anim.sequenceLength == 0) DefaultSequence(anim, frameCount);
    if (!sequenceField.empty() && sequenceField[0] == '>') {
        PumpedEffectScope effect(context.run);
        ResetFramePacer(context);
        // i advances by whatever FramePacerWait returns, so when it returns more than 1 the frames
        // in between are skipped.
        for (int i = 0; i < anim.sequenceLength; i += FramePacerWait(context, anim.interval * 30))
            ShowFrame(context, anim.frames[std::size_t(anim.sequence[std::size_t(i)])].picture);
        // After the single pass the animation counts as stopped, so the idle step leaves the last
        // frame on the window.
        anim.activeCount = 0;
        if (context.compositor.textWindow) context.compositor.textWindow->Hide();
        return;
    }
    // Looping: the back buffer is rebuilt and the frame at position 0 shown; the idle pass moves
    // it on.
    anim.activeCount = frameCount;
    RebuildBackBuffer(context);
    if (BackgroundFrame* shown = anim.Current()) ShowFrame(context, shown->shown);
}

void PictureMode(GraphicsContext& context, const std::vector<std::string>& fields) {
    BackgroundAnimation& anim = context.animation.background;
    anim.offsetMode = false;
    std::string sequence;
    int frameCount = 0;
    // fields[0] is the interval. At most 32 fields after it are read, and a sequence field counts
    // toward that limit. For example, "3,A.BMP,B.BMP,#0101" gives interval 3, two frames and the
    // sequence 0,1,0,1. A later sequence field replaces an earlier one.
    for (std::size_t i = 1; i <= std::size_t(kMaxBackgroundFrames) && i < fields.size(); ++i) {
        const std::string& field = fields[i];
        if (field.empty()) break;
        if (field[0] == '#' || field[0] == '>') {
            sequence = field;
            continue;
        }
        BackgroundFrame& frame = FrameRecord(anim, frameCount++);
        LoadPicture(context, field, frame.picture);
        FitToStage(frame.picture);
    }
    if (frameCount == 0) return;
    Start(context, frameCount, DecimalValue(fields[0]), sequence, true);
}

// Offset mode: each frame is the stage moved by (x, y), optionally blended
// with the picture at its own place.
void BuildOffsetFrame(GraphicsContext& context, Surface& frame, int level, int x, int y) {
    const Surfaces& s = context.surfaces;
    // The stage is copied twice: once whole, then onto itself shifted by (x, y), so the strip left
    // uncovered keeps the unshifted stage.
    frame = s.Stage;
    CopyRect(s.Stage, 0, 0, kStageWidth, kStageHeight, frame, x, y);
    if (level == 0 || s.BackBuffer.width() != kStageWidth || s.BackBuffer.height() != kStageHeight) return;
    // Clamped so that a shift as wide as the stage or wider leaves zero groups and no blend.
    const int shift = std::clamp(x, -kStageWidth, kStageWidth);
    const std::size_t groups = GroupsForWidth(kStageWidth - std::abs(shift));
    const int left = std::max(shift, 0);
    for (int i = 0; i < kStageHeight; ++i) {
        const long long from = (long long)i + y;
        if (from < 0 || from >= kStageHeight || groups == 0) continue;
        // For row i, the back buffer's row i + y (starting at column -x when x is negative) is
        // blended with the back buffer's row i over the overlapping width, weighted by level. Rows
        // whose source row i + y lies off the stage keep the plain shifted copy.
        BlendWeighted(s.BackBuffer.row(int(from)) + std::max(-shift, 0) * 3, s.BackBuffer.row(i) + left * 3,
                      groups, level, frame.row(i) + left * 3);
    }
}

void OffsetMode(GraphicsContext& context, const std::vector<std::string>& fields) {
    BackgroundAnimation& anim = context.animation.background;
    anim.offsetMode = true;
    std::string_view sequence;
    int frameCount = 0;
    for (int k = 0; k < kMaxBackgroundFrames; ++k) {
        // Fields come as "OFS", interval, then triples of level, x and y from index 2. For
        // example, "OFS,2,128,4,0,128,-4,0,#01" gives two frames shifted 4 left and 4 right. A "#"
        // where a level belongs ends the list and becomes the sequence.
        const std::string_view level = FieldAt(fields, std::size_t(3 * k + 2));
        if (level.empty()) break;
        if (level[0] == '#') {
            sequence = level;
            break;
        }
        BackgroundFrame& frame = FrameRecord(anim, frameCount++);
        BuildOffsetFrame(context, frame.picture, DecimalValue(level),
                         DecimalValue(FieldAt(fields, 3 * k + 3)), DecimalValue(FieldAt(fields, 3 * k + 4)));
    }
    if (frameCount == 0) return;
    // Only digits count in an offset sequence, and without a ">" field it always loops.
    Start(context, frameCount, DecimalValue(FieldAt(fields, 1)), sequence, false);
}

// "END": the animation stops where it is; its frame stays as the background,
// or in offset mode the background comes back.
void End(GraphicsContext& context) {
    BackgroundAnimation& anim = context.animation.background;
    // Taken before activeCount is cleared, because Current() returns null once the animation is
    // stopped.
    BackgroundFrame* shown = anim.Current();
    anim.activeCount = 0;
    Surfaces& s = context.surfaces;
    if (anim.offsetMode) {
        // Offset frames are built from the stage, so the named background is loaded again and the
        // stage recomposed.
        SetBackground(context, context.stage.backgroundName);
        ComposeStage(context);
    } else if (shown) {
        // In picture mode the frame on screen becomes the background; the name is cleared because
        // the background no longer comes from a named picture.
        CopyWhole(shown->picture, s.BackgroundLayer);
        CopyWhole(s.BackgroundLayer, s.Stage);
        context.stage.backgroundName.clear();
    }
    context.compositor.StageChanged();
    RebuildBackBuffer(context);
    ShowOnWindow(context, s.BackBuffer);
}

void Release(GraphicsContext& context) {
    BackgroundAnimation& anim = context.animation.background;
    anim.activeCount = 0;
    // The frame records are kept for reuse unless MemorySaveMode is set; End always keeps them.
    if (context.settings.MemorySaveMode != 0) anim.frames.clear();
    context.compositor.StageChanged();
    RebuildBackBuffer(context);
    ShowOnWindow(context, context.surfaces.BackBuffer);
}

}  // namespace

void CommandBgAnim(GraphicsContext& context, std::string_view args) {
    const std::vector<std::string> fields = Fields(args);
    // Anything but the three keywords is picture mode, where the first field is the interval.
    if (fields[0] == "END") return End(context);
    if (fields[0] == "RELEASE") return Release(context);
    if (fields[0] == "OFS") return OffsetMode(context, fields);
    PictureMode(context, fields);
}

void BackgroundAnimationIdleStep(GraphicsContext& context, std::uint64_t idleTicks) {
    BackgroundAnimation& anim = context.animation.background;
    if (!anim.Running() || anim.sequenceLength == 0) return;
    // The step comes only on every interval-th idle tick: with interval 3, on ticks 0, 3, 6 and so
    // on. The position wraps at sequenceLength.
    if (idleTicks % std::uint64_t(std::max(anim.interval, 1)) != 0) return;
    anim.position = (anim.position + 1) % anim.sequenceLength;
    BackgroundFrame* frame = anim.Current();
    if (!frame) return;
    // In other run modes the position still advances, but nothing is drawn.
    if (context.run.RunMode == kRunScript) {
        ShowFrame(context, frame->shown.empty() ? frame->picture : frame->shown);
    } else if (context.run.RunMode == kRunWindowHidden) {
        CopyWhole(frame->picture, context.surfaces.BackBuffer);
        ShowOnWindow(context, context.surfaces.BackBuffer);
    }
}

void LayTextWindowIntoFrames(GraphicsContext& context) {
    BackgroundAnimation& anim = context.animation.background;
    if (!anim.Running() || FullScreenTextLayout(context.vars)) return;
    Surfaces& s = context.surfaces;
    TextWindowLayer* window = context.compositor.textWindow;
    for (int k = 0; k < anim.activeCount && k < int(anim.frames.size()); ++k) {
        BackgroundFrame& frame = anim.frames[std::size_t(k)];
        // The window is composed over each frame as if it were the stage.
        std::swap(s.Stage, frame.picture);
        context.compositor.StageChanged();
        s.BackBuffer = s.Stage;
        if (window) window->Compose();
        PresentTextLayer(context);
        frame.shown = s.BackBuffer;
        std::swap(s.Stage, frame.picture);
    }
    // With the real stage back, the window is composed over it again, and the back buffer takes
    // the current frame's shown copy so that it matches the window.
    context.compositor.StageChanged();
    if (window) window->Compose();  // the window over the real stage, for the next rebuild
    if (BackgroundFrame* current = anim.Current()) s.BackBuffer = current->shown;
}

void DrawIntoAnimationFrames(GraphicsContext& context, const std::function<void(Surface&)>& draw) {
    // The back buffer is always drawn on; each active frame's shown copy is drawn on too, so the
    // drawing survives the next frame change. Copies not yet composed are skipped.
    draw(context.surfaces.BackBuffer);
    BackgroundAnimation& anim = context.animation.background;
    if (!anim.Running()) return;
    for (int k = 0; k < anim.activeCount && k < int(anim.frames.size()); ++k)
        if (!anim.frames[std::size_t(k)].shown.empty()) draw(anim.frames[std::size_t(k)].shown);
}

const Surface& PictureShownOnWindow(GraphicsContext& context) {
    BackgroundFrame* frame = context.animation.background.Current();
    // Matches the idle step in script mode: the shown copy when it exists, otherwise the back
    // buffer.
    return frame && !frame->shown.empty() ? frame->shown : context.surfaces.BackBuffer;
}

}  // namespace vellum
