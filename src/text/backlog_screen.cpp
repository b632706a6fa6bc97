/*
 * Runs the backlog screen over the stage. Opening saves the back buffer and builds a dimmed
 * backdrop with the bar and buttons drawn in. Each Draw copies that backdrop to the back buffer,
 * adds the shown rows, voice icons, knob and lit buttons, then shows the result. The scroll offset
 * counts lines back from the newest, from 0 to BacklogScrollRange, and ScrollTo clamps it and
 * redraws only on a change. BacklogScreen forwards input to the free functions, held arrows repeat
 * through the idle pass, and closing restores the saved buffer and resets the state.
 */
#include "text/backlog_screen.h"

#include <algorithm>
#include <string>

#include "graphics/blend.h"
#include "graphics/picture_loader.h"
#include "graphics/window_picture.h"
#include "script/system_values.h"
#include "sound/sound_channels.h"
#include "text/backlog_lines.h"
#include "text/plain_text.h"
#include "text/text_context.h"

namespace vellum {
namespace {

constexpr int kBackdropLevel = 40;  // of 256: how bright the stage stays behind the log
constexpr int kScrollStep = 2;
constexpr int kWheelStep = 4;
constexpr int kFirstRepeat = 13;  // the counter starts at 1: the first repeat comes after 12 ticks
constexpr int kRepeatAgain = 8;   // then every 5 ticks
constexpr int kVoiceIconRise = 4;
constexpr std::uint32_t kWhite = 0xFFFFFF;

BacklogScreenState& ScreenState(TextContext& context) {
    return context.backlog.screen;
}

// A negative LOG_LINES shows no rows.
int ShownLines(const TextContext& context) {
    return std::max(0, context.definition.LOG_LINES);
}

// Areas are left, top, right, bottom, with right and bottom exclusive.
bool Inside(int x, int y, const Area& a) {
    return x >= a[0] && x < a[2] && y >= a[1] && y < a[3];
}

// The knob track on the stage.
Area KnobTrack(const TextContext& context) {
    // LOG_BAR_INSIDE is relative to the bar's position.
    const GameDefinition& d = context.definition;
    return {d.LOG_BAR[0] + d.LOG_BAR_INSIDE[0], d.LOG_BAR[1] + d.LOG_BAR_INSIDE[1],
            d.LOG_BAR[0] + d.LOG_BAR_INSIDE[2], d.LOG_BAR[1] + d.LOG_BAR_INSIDE[3]};
}

int IconWidth(const BacklogScreenState& screen) {
    return screen.voiceNormal.width();
}
// A voice icon's hit area is half its sheet's height.
int IconHeight(const BacklogScreenState& screen) {
    return screen.voiceNormal.height() / 2;
}

int RowTop(const TextContext& context, int row) {
    return context.definition.LOG_WINDOW[1] + row * context.definition.LOG_PITCH;
}

void PlaceIcon(TextContext& context, const Surface& sheet, int row, Surface& target) {
    PlaceMaskedBelow(target, context.definition.LOG_WINDOW[0], RowTop(context, row) - kVoiceIconRise, sheet);
}

void DrawLines(TextContext& context, BacklogScreenState& screen, Surface& target) {
    const int lines = ShownLines(context);
    const int closed = context.backlog.closedCount;
    const int first = std::max(0, closed - lines - screen.offset);
    // Converts points to pixels at 96 per inch: size 24 gives 32.
    const int pixelHeight = std::max(1, context.definition.LOG_FONTSIZE) * 96 / 72;
    // Rebuilt on every draw so VoiceRowAt sees the rows as they are now shown.
    screen.rowVoices.assign(std::size_t(lines), std::string());
    for (int i = 0; i < lines && first + i < closed; ++i) {
        const std::string_view line = BacklogLine(context, first + i);
        if (!line.empty() && line[0] == kBacklogVoiceMark) {
            // A voice line at the top row belongs to a line scrolled out of view.
            if (i == 0) continue;
            // The mark byte is dropped, leaving the voice name.
            screen.rowVoices[std::size_t(i)] = std::string(line.substr(1));
            PlaceIcon(context, i == screen.hoverRow ? screen.voiceLit : screen.voiceNormal, i, target);
            continue;
        }
        DrawPlainTextLeft(context, line, pixelHeight, context.definition.LOG_WINDOW[0], RowTop(context, i),
                          kWhite, target);
    }
}

void DrawKnob(TextContext& context, BacklogScreenState& screen, Surface& target) {
    const int range = BacklogScrollRange(context);
    if (range <= 0) return;
    const Area track = KnobTrack(context);
    // Offset 0 puts the knob at the bottom and the full range at the top: travel 200, range 40,
    // offset 10 gives 150 below the track top; the 64-bit product avoids overflow.
    const int y = track[1] + screen.travel - int(std::int64_t(screen.offset) * screen.travel / range);
    PlaceMaskedSide(target, track[0], y, screen.knob);
}

void DrawButtons(TextContext& context, BacklogScreenState& screen, Surface& target) {
    const GameDefinition& d = context.definition;
    const bool upLit = screen.button == BacklogScreenState::kUpHeld || screen.hoverButton == 1;
    const bool downLit = screen.button == BacklogScreenState::kDownHeld || screen.hoverButton == 2;
    if (upLit) PlaceMaskedSide(target, d.LOG_BAR_UP[0], d.LOG_BAR_UP[1], screen.upPressed);
    if (downLit) PlaceMaskedSide(target, d.LOG_BAR_DOWN[0], d.LOG_BAR_DOWN[1], screen.downPressed);
}

void Draw(TextContext& context) {
    BacklogScreenState& screen = ScreenState(context);
    Surface& back = context.surfaces.BackBuffer;
    CopyWhole(screen.backdrop, back);
    DrawLines(context, screen, back);
    DrawKnob(context, screen, back);
    DrawButtons(context, screen, back);
    ShowOnWindow(context, back);
}

void ScrollTo(TextContext& context, int offset) {
    BacklogScreenState& screen = ScreenState(context);
    offset = std::clamp(offset, 0, BacklogScrollRange(context));
    if (offset == screen.offset) return;
    screen.offset = offset;
    Draw(context);
}

void DragTo(TextContext& context, int y) {
    BacklogScreenState& screen = ScreenState(context);
    // A knob as tall as its track cannot move: the scroll stays where it is.
    if (screen.travel <= 0) return;
    const int d = std::clamp(y - KnobTrack(context)[1], 0, screen.travel);
    // Inverse of DrawKnob: a pointer 150 below the track top, with travel 200 and range 40, gives
    // offset 10.
    ScrollTo(context, int(std::int64_t(screen.travel - d) * BacklogScrollRange(context) / screen.travel));
}

// The shown row under the pointer in the voice-icon column, or -1.
int VoiceRowAt(const TextContext& context, const BacklogScreenState& screen, int x, int y) {
    const GameDefinition& d = context.definition;
    if (d.LOG_PITCH <= 0) return -1;
    if (x < d.LOG_WINDOW[0] || x >= d.LOG_WINDOW[0] + IconWidth(screen)) return -1;
    // Rows are measured from the icons' raised top, where PlaceIcon draws them.
    const int top = d.LOG_WINDOW[1] - kVoiceIconRise;
    // Rejecting points above first keeps the division from rounding a small negative to row 0.
    if (y < top) return -1;
    const int row = (y - top) / d.LOG_PITCH;
    // The gap below an icon inside its row does not count as a hit.
    if (row >= int(screen.rowVoices.size()) || y - top - row * d.LOG_PITCH >= IconHeight(screen)) return -1;
    return screen.rowVoices[std::size_t(row)].empty() ? -1 : row;
}

void LoadScreenPictures(TextContext& context, BacklogScreenState& screen) {
    const struct {
        const char* name;
        Surface* target;
    } pictures[] = {{"sys_bl_bar", &screen.bar},          {"sys_bl_cur", &screen.knob},
                    {"sys_bl_VR1", &screen.voiceNormal},  {"sys_bl_VR2", &screen.voiceLit},
                    {"sys_bl_up1", &screen.upNormal},     {"sys_bl_up2", &screen.upPressed},
                    {"sys_bl_down1", &screen.downNormal}, {"sys_bl_down2", &screen.downPressed}};
    for (const auto& picture : pictures) {
        *picture.target = Surface();
        LoadPicture(context, picture.name, *picture.target);
    }
}

}  // namespace

int BacklogScrollRange(const TextContext& context) {
    return std::max(0, context.backlog.closedCount - ShownLines(context));
}

bool OpenBacklogScreen(TextContext& context) {
    // Refused while the story controls are off or the screen is already open.
    if (context.vars.S(kStoryControlsValue) == 0 || context.run.BacklogOpen) return false;
    PlaySystemSound(context, "SSE09");
    BacklogScreenState& screen = ScreenState(context);
    const GameDefinition& d = context.definition;
    screen.kept = context.surfaces.BackBuffer;
    // Dimmed from the stage, not the back buffer; the bar and normal buttons are drawn in once, so
    // Draw adds only rows, knob and lit buttons.
    DimSurface(context.surfaces.Stage, kBackdropLevel, screen.backdrop);
    LoadScreenPictures(context, screen);
    PlaceMaskedSide(screen.backdrop, d.LOG_BAR[0], d.LOG_BAR[1], screen.bar);
    PlaceMaskedSide(screen.backdrop, d.LOG_BAR_UP[0], d.LOG_BAR_UP[1], screen.upNormal);
    PlaceMaskedSide(screen.backdrop, d.LOG_BAR_DOWN[0], d.LOG_BAR_DOWN[1], screen.downNormal);
    // Needs the knob picture already loaded; a knob taller than its track gives a travel of 0 or
    // less.
    screen.travel = d.LOG_BAR_INSIDE[3] - d.LOG_BAR_INSIDE[1] - screen.knob.height();
    screen.offset = 0;
    screen.button = BacklogScreenState::kNone;
    screen.repeat = 0;
    screen.hoverRow = -1;
    screen.hoverButton = 0;
    Draw(context);
    // Marked open only after the first Draw.
    context.run.BacklogOpen = true;
    return true;
}

void CloseBacklogScreen(TextContext& context) {
    if (!context.run.BacklogOpen) return;
    BacklogScreenState& screen = ScreenState(context);
    context.surfaces.BackBuffer = screen.kept;
    ShowOnWindow(context, context.surfaces.BackBuffer);
    // Resets every field, including the pictures and the saved buffer, to defaults.
    screen = BacklogScreenState();
    context.run.BacklogOpen = false;
}

void BacklogMouseDown(TextContext& context, int x, int y) {
    BacklogScreenState& screen = ScreenState(context);
    const GameDefinition& d = context.definition;
    if (Inside(x, y, d.LOG_BAR_UP)) {
        screen.button = BacklogScreenState::kUpHeld;
        // Starts the counter that BacklogRepeatTick advances.
        screen.repeat = 1;
        // Up scrolls toward older lines.
        ScrollTo(context, screen.offset + kScrollStep);
        // ScrollTo redraws only on a change, so this call lights the button even at the scroll
        // limit.
        Draw(context);
    } else if (Inside(x, y, d.LOG_BAR_DOWN)) {
        screen.button = BacklogScreenState::kDownHeld;
        screen.repeat = 1;
        ScrollTo(context, screen.offset - kScrollStep);
        Draw(context);
    } else if (Inside(x, y, KnobTrack(context))) {
        screen.button = BacklogScreenState::kDragging;
        // A press on the track jumps the knob to the pointer.
        DragTo(context, y);
    } else {
        const int row = VoiceRowAt(context, screen, x, y);
        // The row's voice name is played as a system sound.
        if (row >= 0) PlaySystemSound(context, screen.rowVoices[std::size_t(row)]);
    }
}

void BacklogMouseUp(TextContext& context) {
    BacklogScreenState& screen = ScreenState(context);
    if (screen.button == BacklogScreenState::kNone) return;
    screen.button = BacklogScreenState::kNone;
    // Redraws to unlight the released button.
    Draw(context);
}

void BacklogMouseMove(TextContext& context, int x, int y) {
    BacklogScreenState& screen = ScreenState(context);
    // While dragging, only the knob follows; while an arrow is held, hover is not tracked.
    if (screen.button == BacklogScreenState::kDragging) return DragTo(context, y);
    if (screen.button != BacklogScreenState::kNone) return;
    const GameDefinition& d = context.definition;
    const int hoverButton = Inside(x, y, d.LOG_BAR_UP) ? 1 : Inside(x, y, d.LOG_BAR_DOWN) ? 2 : 0;
    const int hoverRow = VoiceRowAt(context, screen, x, y);
    // Redraws only when the hover state changes; 1 is the up button and 2 the down button.
    if (hoverButton == screen.hoverButton && hoverRow == screen.hoverRow) return;
    screen.hoverButton = hoverButton;
    screen.hoverRow = hoverRow;
    Draw(context);
}

void BacklogWheel(TextContext& context, int delta) {
    if (delta == 0) return;
    // Any positive delta scrolls back 4 lines and any negative one forward, whatever its size.
    ScrollTo(context, ScreenState(context).offset + (delta > 0 ? kWheelStep : -kWheelStep));
}

void BacklogRepeatTick(TextContext& context) {
    BacklogScreenState& screen = ScreenState(context);
    if (screen.button != BacklogScreenState::kUpHeld && screen.button != BacklogScreenState::kDownHeld)
        return;
    // Counts idle passes, not time; at a scroll limit the repeat goes on, but ScrollTo clamps and
    // does nothing.
    if (++screen.repeat < kFirstRepeat) return;
    screen.repeat = kRepeatAgain;
    const int step = screen.button == BacklogScreenState::kUpHeld ? kScrollStep : -kScrollStep;
    ScrollTo(context, screen.offset + step);
}

void CloseBacklogByPlayer(TextContext& context) {
    if (!context.run.BacklogOpen) return;
    CloseBacklogScreen(context);
    // Closing by the player also clears the button look value and tells the host the screens
    // changed.
    context.vars.S(kBacklogButtonLookValue) = 0;
    context.host.ScreensChanged();
}

bool BacklogScreen::IsOpen() const {
    return context_.run.BacklogOpen;
}

IdleOutcome BacklogScreen::IdlePass(std::uint64_t) {
    BacklogRepeatTick(context_);
    // Every idle pass is claimed while the screen is open, and its time argument is unused.
    return IdleOutcome::Taken;
}

bool BacklogScreen::ButtonDown(bool leftButton) {
    // Any button but the left one closes the screen.
    if (!leftButton) {
        CloseBacklogByPlayer(context_);
        return true;
    }
    // The position comes from the host's pointer, not from the event.
    const StagePoint at = host_.Pointer();
    BacklogMouseDown(context_, at.x, at.y);
    return true;
}

bool BacklogScreen::ButtonUp(bool) {
    BacklogMouseUp(context_);
    return true;
}

bool BacklogScreen::PointerMoved(int x, int y) {
    BacklogMouseMove(context_, x, y);
    return true;
}

bool BacklogScreen::Wheel(int delta) {
    BacklogWheel(context_, delta);
    return true;
}

bool BacklogScreen::KeyPress(char32_t character) {
    // Backspace closes the screen; every key is consumed.
    if (character == U'\b') CloseBacklogByPlayer(context_);
    return true;
}

}  // namespace vellum
