#include "extras/roll_player.h"

#include <algorithm>
#include <cstdint>

#include "base/log.h"
#include "base/run_scopes.h"
#include "base/run_state.h"
#include "extras/staff_roll_context.h"
#include "graphics/blend.h"
#include "graphics/frame_pacer.h"
#include "graphics/picture_loader.h"
#include "graphics/window_picture.h"
#include "platform/clock.h"
#include "script/load_script.h"
#include "sound/sound_channels.h"
#include "text/caption_text.h"

namespace vellum {
namespace {

constexpr int kFadePeriodMs = 30;
constexpr int kFullWeight = 256;
constexpr int kPictureStepMode1 = 16;
constexpr int kPictureStepMode2 = 8;
constexpr int kTextFadeStep = 8;
constexpr int kWaitStepMs = 100;
constexpr int kWaitUnitMs = 100;
constexpr int kLineHeight = 32;
constexpr int kShadowOffset = 2;
constexpr CaptionFont kRollFont{"ＭＳ 明朝", kLineHeight};
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0;

enum Alignment { kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2 };

struct Roll {
    StaffRollContext& context;
    RollPlayerState& state;
    GraphicsContext& graphics;
    Surfaces& surfaces;

    int Width() const { return state.right - state.left; }
    int Height() const { return state.bottom - state.top; }
    std::uint64_t Now() { return NowMs(graphics); }
    bool Stopping() const { return state.stopRequested || graphics.host.WindowClosed(); }
};

void ShowBackBuffer(Roll& roll) {
    ShowOnWindow(roll.graphics, roll.surfaces.BackBuffer);
}

// Sleeps in 100 ms steps, letting the window process its messages, until
// `deadline` or a stop.
void WaitUntil(Roll& roll, std::uint64_t deadline) {
    while (!roll.Stopping() && roll.Now() < deadline)
        TickWait(roll.graphics, std::min(roll.Now() + kWaitStepMs, deadline));
}

void WaitWhilePaused(Roll& roll) {
    while (roll.state.paused && !roll.Stopping()) TickWait(roll.graphics, roll.Now() + kWaitStepMs);
}

// The part of the rectangle on the stage: a block is never drawn or blended
// outside it, whatever the script asked for.
void SetRectangle(Roll& roll, const std::array<int, 4>& edges) {
    const int left = std::clamp(edges[0], 0, kStageWidth), top = std::clamp(edges[1], 0, kStageHeight);
    const int right = std::clamp(edges[2], 0, kStageWidth), bottom = std::clamp(edges[3], 0, kStageHeight);
    if (right <= left || bottom <= top) {
        LogDebug("roll: WIN lies outside the stage; the text rectangle stays");
        return;
    }
    RollPlayerState& s = roll.state;
    s.left = left, s.top = top, s.right = right, s.bottom = bottom;
    s.panel.resize(roll.Width(), roll.Height());
    s.blend.resize(roll.Width(), roll.Height());
}

// A picture's fade over what the window shows: `step` more of it every 30 ms.
void ShowPicture(Roll& roll, const RollStep& step) {
    Surface picture;
    if (!LoadPicture(roll.graphics, step.text, picture)) {
        LogDebug("roll: no picture " + step.text);
        return;
    }
    Surfaces& s = roll.surfaces;
    s.Stage.fill(0, 0, 0);
    CopyWhole(picture, s.Stage);
    const int mode = step.values[0];
    const int increment = mode == 1 ? kPictureStepMode1 : mode == 2 ? kPictureStepMode2 : 0;
    if (increment != 0) {
        ResetFramePacer(roll.graphics);
        for (int weight = increment; weight < kFullWeight;
             weight += increment * FramePacerWait(roll.graphics, kFadePeriodMs)) {
            if (roll.Stopping()) return;
            BlendWeighted(s.Stage, s.BackBuffer, weight, s.WorkSurface);
            ShowOnWindow(roll.graphics, s.WorkSurface);
        }
        if (roll.Stopping()) return;
    }
    CopyWhole(s.Stage, s.BackBuffer);
    ShowBackBuffer(roll);
}

// The block into the panel over the stage's pixels under the rectangle: each
// line aligned in the panel, its black shadow 2 pixels right and down, then
// the line in white. A line wider than the panel is cut at its edges.
void RenderBlock(Roll& roll) {
    RollPlayerState& s = roll.state;
    CopyRect(roll.surfaces.Stage, s.left, s.top, roll.Width(), roll.Height(), s.panel, 0, 0);
    TextContext& text = roll.context;
    const int lines = int(s.block.size());
    const int firstTop = s.verticalCentring ? (roll.Height() - lines * kLineHeight) / 2 : 0;
    for (int i = 0; i < lines; ++i) {
        const std::string& line = s.block[std::size_t(i)];
        const int free = roll.Width() - CaptionAdvance(text, kRollFont, line);
        const int x = s.alignment == kAlignLeft ? 0 : s.alignment == kAlignCentre ? free / 2 : free;
        const int y = firstTop + i * kLineHeight;
        DrawCaption(text, kRollFont, line, x + kShadowOffset, y + kShadowOffset, kBlack, s.panel);
        DrawCaption(text, kRollFont, line, x, y, kWhite, s.panel);
    }
}

// Fades the rectangle from BackBuffer toward `from` (its rectangle starting at
// (fromX, fromY)), 8 more every 30 ms, blended into the blend buffer and shown
// at the rectangle. False when a stop cut it short.
bool FadeRectangle(Roll& roll, const Surface& from, int fromX, int fromY) {
    RollPlayerState& s = roll.state;
    const Surface& back = roll.surfaces.BackBuffer;
    const int w = roll.Width(), h = roll.Height();
    CopyRect(back, s.left, s.top, w, h, s.blend, 0, 0);
    const std::size_t groups = GroupsForWidth(w);
    ResetFramePacer(roll.graphics);
    for (int weight = kTextFadeStep; weight < kFullWeight;
         weight += kTextFadeStep * FramePacerWait(roll.graphics, kFadePeriodMs)) {
        if (roll.Stopping()) return false;
        for (int y = 0; y < h; ++y)
            BlendWeighted(from.row(fromY + y) + std::size_t(fromX) * 3,
                          back.row(s.top + y) + std::size_t(s.left) * 3, groups, weight, s.blend.row(y));
        CopyRectToWindow(roll.graphics, s.blend, 0, 0, w, h, s.left, s.top);
        PresentWindowRect(roll.graphics, s.left, s.top, w, h);
    }
    return !roll.Stopping();
}

// Mode 0 only places the block in BackBuffer: a later PUT 2, ERA or GRA
// brings it to the screen, so blocks can be laid out before they appear.
// Mode 1 ends its fade with the block shown in full.
void PutBlock(Roll& roll, int mode) {
    RollPlayerState& s = roll.state;
    if (mode == 0 || mode == 1) {
        RenderBlock(roll);
        if (mode == 1 && !FadeRectangle(roll, s.panel, 0, 0)) return;
        CopyRect(s.panel, 0, 0, roll.Width(), roll.Height(), roll.surfaces.BackBuffer, s.left, s.top);
        if (mode == 0) return;
    }
    ShowBackBuffer(roll);
}

void EraseBlock(Roll& roll, int mode) {
    RollPlayerState& s = roll.state;
    Surfaces& surfaces = roll.surfaces;
    if (mode == 0) CopyWhole(surfaces.Stage, surfaces.BackBuffer);
    if (mode == 1) {
        if (!FadeRectangle(roll, surfaces.Stage, s.left, s.top)) return;
        CopyRect(surfaces.Stage, s.left, s.top, roll.Width(), roll.Height(), surfaces.BackBuffer, s.left,
                 s.top);
    }
    ShowBackBuffer(roll);
}

void SetLayout(RollPlayerState& s, std::string_view letters) {
    s.alignment = kAlignLeft;
    s.verticalCentring = false;
    for (char c : letters) {
        if (c == 'X' || c == 'x') s.alignment = kAlignCentre;
        if (c == 'Y' || c == 'y') s.verticalCentring = true;
        if (c == 'R' || c == 'r') s.alignment = kAlignRight;
    }
}

// The waits count from the time base, which only RESET, HOOK and WAIT set.
void Wait(Roll& roll, int tenths) {
    RollPlayerState& s = roll.state;
    if (s.timeBase) {
        const std::int64_t deadline = std::int64_t(*s.timeBase) + std::int64_t(tenths) * kWaitUnitMs;
        if (deadline > 0) WaitUntil(roll, std::uint64_t(deadline));
    }
    s.timeBase = roll.Now();
}

void Perform(Roll& roll, const RollStep& step) {
    RollPlayerState& s = roll.state;
    switch (step.op) {
        case RollOp::Music:
            Music(roll.context, step.values[0]);
            break;
        case RollOp::Gra:
            ShowPicture(roll, step);
            break;
        case RollOp::Win:
            SetRectangle(roll, step.values);
            break;
        case RollOp::Put:
            PutBlock(roll, step.values[0]);
            break;
        case RollOp::Era:
            EraseBlock(roll, step.values[0]);
            break;
        case RollOp::Reset:
            s.timeBase = roll.Now();
            break;
        case RollOp::Wait:
            Wait(roll, step.values[0]);
            break;
        case RollOp::Center:
            SetLayout(s, step.text);
            break;
        case RollOp::Text:
            if (step.startsBlock) s.block.clear();
            s.block.push_back(step.text);
            break;
    }
}

}  // namespace

void RollPlaySteps(StaffRollContext& context, const std::vector<RollStep>& steps) {
    GraphicsContext& graphics = context;
    RollPlayerState& s = context.rolls.roll;
    s = RollPlayerState{};
    Roll roll{context, s, graphics, graphics.surfaces};
    s.panel.resize(roll.Width(), roll.Height());
    s.blend.resize(roll.Width(), roll.Height());
    RunState& run = graphics.run;
    {
        MenuLockScope lock(run, graphics.host);
        run.RunMode = kRunStaffRoll;
        s.playing = true;
        for (const RollStep& step : steps) {
            if (roll.Stopping()) break;
            Perform(roll, step);
            WaitWhilePaused(roll);
        }
        s = RollPlayerState{};  // the panel, the blend buffer and the block go
        run.RunMode = kRunScript;
    }
}

bool RollPlay(StaffRollContext& context, std::string_view name) {
    ScriptContext& script = context;
    if (!LoadScript(script, name, ScriptTarget::Auxiliary)) {
        LogDebug("roll: no roll script " + std::string(name));
        return false;
    }
    const ScriptBuffer& buffer = script.script;
    RollPlaySteps(context, ReadRollScript(std::span(buffer.aux.data(), std::size_t(buffer.auxLength))));
    return true;
}

void RollRequest(StaffRollState& rolls, RollRequestKind kind) {
    switch (kind) {
        case RollRequestKind::Pause:
            rolls.roll.paused = rolls.roll.playing;
            break;
        case RollRequestKind::Resume:
            rolls.roll.paused = false;
            break;
        case RollRequestKind::Stop:
            rolls.roll.stopRequested = rolls.roll.playing;
            rolls.sroll.stopRequested = rolls.sroll.playing;
            break;
    }
}

}  // namespace vellum
