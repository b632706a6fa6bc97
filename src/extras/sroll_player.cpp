#include "extras/sroll_player.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "base/log.h"
#include "base/run_scopes.h"
#include "base/run_state.h"
#include "base/shift_jis.h"
#include "extras/staff_roll_context.h"
#include "graphics/blend.h"
#include "graphics/frame_pacer.h"
#include "graphics/picture_loader.h"
#include "graphics/window_picture.h"
#include "platform/clock.h"
#include "script/load_script.h"
#include "text/caption_text.h"
#include "text/glyph_drawing.h"

namespace vellum {
namespace {

constexpr int kWaitUnitMs = 100;
constexpr int kFrameTurnMs = 20;  // the frame loop's shortest pass
constexpr int kLastStep = 255;
constexpr int kUndimmed = 255;
constexpr std::string_view kBlackPicture = "S000";
constexpr CaptionFont kRollFonts[] = {{"ＭＳ Ｐ明朝", 0}, {"ＭＳ Ｐゴシック", 0}};

struct Sroll {
    StaffRollContext& context;
    SrollPlayerState& state;
    GraphicsContext& graphics;
    std::optional<ScopedCaptionFace> font;  // a FONT line's face until the roll ends

    std::uint64_t Now() { return NowMs(graphics); }
    bool Stopping() const { return state.stopRequested || graphics.host.WindowClosed(); }
    Surface& Page() { return state.pages[std::size_t(state.current)]; }
};

// Waits in 1 ms sleeps, letting the window process its messages, until
// `done` or a stop. The frame loop cannot turn while the roll holds it, so
// its page renderer's turn comes from here.
template <typename Done>
void WaitFor(Sroll& roll, Done done) {
    std::uint64_t nextTurn = roll.Now();
    while (!roll.Stopping() && !done()) {
        if (roll.Now() >= nextTurn) {
            SrollRender(roll.context);
            nextTurn = roll.Now() + kFrameTurnMs;
        }
        roll.graphics.platform.clock->SleepUntilMs(roll.Now() + 1);
        roll.graphics.host.Pump();
    }
}

void StartFade(Sroll& roll, int speed) {
    roll.state.fadeStartMs = roll.Now();
    roll.state.fadeSpeed = speed;
    roll.state.shownWeight = -1;
}

// A new page at once: any fade still running is over.
void ShowPage(Sroll& roll) {
    roll.state.fadeSpeed = 0;
    roll.state.shownWeight = -1;
    Surface& back = roll.graphics.surfaces.BackBuffer;
    CopyWhole(roll.Page(), back);
    ShowOnWindow(roll.graphics, back);
}

void NewPage(Sroll& roll, int speed) {
    if (speed != 0)
        StartFade(roll, speed);
    else
        ShowPage(roll);
}

// The picture buffer takes the picture (black for "S000"), dimmed by DARK,
// and becomes the next page, which fades in before the roll goes on.
void ShowPicture(Sroll& roll, const SrollStep& step) {
    SrollPlayerState& s = roll.state;
    s.current ^= 1;
    Surface loaded;
    const bool black = step.text == kBlackPicture;
    if (black || LoadPicture(roll.graphics, step.text, loaded)) {
        Surface full(kStageWidth, kStageHeight);
        CopyWhole(loaded, full);
        const int dark = roll.context.rolls.dark;
        if (dark < kUndimmed)
            DimSurface(full, dark, s.picture);
        else
            s.picture = std::move(full);
    } else {
        LogDebug("sroll: no picture " + step.text);
    }
    CopyWhole(s.picture, roll.Page());
    NewPage(roll, step.values[0]);
    if (s.fadeSpeed != 0) WaitFor(roll, [&s] { return s.fadeSpeed == 0; });
}

// Each line of the text list in large glyphs over the page: '<' aligns it
// left and '>' right (the mark is not drawn), else it is centred; the
// character at byte position k sits at k pitches from the line's start.
void DrawTextList(Sroll& roll, Surface& page) {
    SrollPlayerState& s = roll.state;
    TextContext& text = roll.context;
    GlyphState& glyphs = text.glyphs;
    const std::uint32_t keptColour = glyphs.fillColour;
    SetGlyphColour(glyphs, TextColourOfIndex(text, 0));
    for (std::size_t i = 0; i < s.text.size(); ++i) {
        std::string_view line = s.text[i];
        // The length counts the mark, so a right-aligned line ends at the width.
        const std::int64_t length = std::int64_t(line.size());
        std::int64_t offset = (s.width - length * s.pitch) / 2;
        if (!line.empty() && (line[0] == '<' || line[0] == '>')) {
            offset = line[0] == '<' ? 0 : s.width - (length - 1) * s.pitch;
            line.remove_prefix(1);
        }
        const std::int64_t y = std::int64_t(i) * s.linePitch + s.y0;
        if (y > kStageHeight) break;
        for (std::size_t k = 0; k < line.size();) {
            const std::size_t width = IsLeadByte(std::uint8_t(line[k])) && k + 1 < line.size() ? 2 : 1;
            const std::int64_t x = std::int64_t(k + 1) * s.pitch + s.x0 + offset;
            if (x > -kLargeGlyphCellWidth && x < kStageWidth)
                DrawLargeGlyph(text, line.substr(k, width), s.glyphSize, int(x), int(y), page);
            k += width;
        }
    }
    if (keptColour != kNoFillColour) SetGlyphColour(glyphs, keptColour);
}

void ShowText(Sroll& roll, const SrollStep& step) {
    SrollPlayerState& s = roll.state;
    s.current ^= 1;
    CopyWhole(s.picture, roll.Page());
    DrawTextList(roll, roll.Page());
    s.text.clear();
    NewPage(roll, step.values[0]);
}

// The waits add up from the start of the command, not from each other.
void Wait(Sroll& roll, int tenths) {
    SrollPlayerState& s = roll.state;
    s.waitTotal += tenths;
    const std::int64_t deadline = std::int64_t(s.commandStartMs) + std::int64_t(s.waitTotal) * kWaitUnitMs;
    WaitFor(roll, [&roll, deadline] { return std::int64_t(roll.Now()) >= deadline; });
}

void SelectFont(Sroll& roll, int n) {
    if (n != 1 && n != 2) return;
    roll.font.reset();
    roll.font.emplace(roll.context, kRollFonts[n - 1]);
}

// False at END.
bool Perform(Sroll& roll, const SrollStep& step) {
    SrollPlayerState& s = roll.state;
    const auto& v = step.values;
    switch (step.op) {
        case SrollOp::Text:
            s.text.push_back(step.text);
            break;
        case SrollOp::ClearText:
            s.text.clear();
            break;
        case SrollOp::Gra:
            ShowPicture(roll, step);
            break;
        case SrollOp::Wait:
            Wait(roll, v[0]);
            break;
        case SrollOp::Moj:
            ShowText(roll, step);
            break;
        case SrollOp::Font:
            SelectFont(roll, v[0]);
            break;
        case SrollOp::Dark:
            roll.context.rolls.dark = v[0];
            break;
        case SrollOp::Size:
            s.glyphSize = v[0], s.pitch = v[1], s.linePitch = v[2];
            break;
        case SrollOp::Win:
            s.x0 = v[0], s.y0 = v[1], s.width = v[2];
            break;
        case SrollOp::End:
            return false;
    }
    return true;
}

void Begin(Sroll& roll) {
    SrollPlayerState& s = roll.state;
    s = SrollPlayerState{};
    for (Surface& page : s.pages) page.resize(kStageWidth, kStageHeight);
    s.picture.resize(kStageWidth, kStageHeight);
    s.commandStartMs = s.fadeStartMs = roll.Now();
    s.playing = true;
    roll.graphics.run.RunMode = kRunStaffRoll;
}

}  // namespace

void SrollPlaySteps(StaffRollContext& context, const std::vector<SrollStep>& steps) {
    GraphicsContext& graphics = context;
    RunState& run = graphics.run;
    MenuLockScope lock(run, graphics.host);
    Sroll roll{context, context.rolls.sroll, graphics, std::nullopt};
    Begin(roll);
    for (const SrollStep& step : steps)
        if (roll.Stopping() || !Perform(roll, step)) break;
    run.RunMode = kRunScript;
    // One thread runs the renderer, so no turn of it is running here. A fade
    // stopped halfway left its last mix only on the window.
    if (roll.state.fadeSpeed != 0 && roll.state.shownWeight >= 0)
        CopyWhole(graphics.stage.windowPicture, graphics.surfaces.BackBuffer);
    roll.font.reset();
    roll.state = SrollPlayerState{};
}

bool SrollPlay(StaffRollContext& context, std::string_view name) {
    ScriptContext& script = context;
    if (!LoadScript(script, name, ScriptTarget::Auxiliary)) {
        LogDebug("sroll: no roll script " + std::string(name));
        return false;
    }
    const ScriptBuffer& buffer = script.script;
    SrollPlaySteps(context, ReadSrollScript(std::span(buffer.aux.data(), std::size_t(buffer.auxLength))));
    return true;
}

void SrollStop(StaffRollState& rolls) {
    if (rolls.sroll.playing) rolls.sroll.stopRequested = true;
}

void SrollRender(StaffRollContext& context) {
    SrollPlayerState& s = context.rolls.sroll;
    if (!s.playing || s.rendering || s.fadeSpeed == 0) return;
    s.rendering = true;
    GraphicsContext& graphics = context;
    const std::uint64_t now = NowMs(graphics);
    std::int64_t step = std::int64_t(now - std::min(now, s.fadeStartMs)) / s.fadeSpeed;
    const bool fadeEnds = step > kLastStep;
    if (fadeEnds) {
        step = kLastStep;
        s.fadeSpeed = 0;
    }
    // Page 1 fades in when it is the new page, out when page 0 is.
    const int weight = s.current == 1 ? int(step) : kLastStep - int(step);
    Surface& back = graphics.surfaces.BackBuffer;
    Surface& window = graphics.stage.windowPicture;
    if (weight == s.shownWeight) {
        // The window shows this mix already; at the end of the fade
        // BackBuffer takes it, as it takes every last mix.
        if (fadeEnds) CopyWhole(window, back);
    } else if (fadeEnds) {
        s.shownWeight = weight;
        BlendWeighted(s.pages[1], s.pages[0], weight, back);
        ShowOnWindow(graphics, back);
    } else {
        // While the fade runs each mix goes straight into the window picture.
        s.shownWeight = weight;
        if (window.width() != kStageWidth || window.height() != kStageHeight)
            window.resize(kStageWidth, kStageHeight);
        // On the engine thread: waiting for a worker costs about what the
        // second half of the blend would.
        const Surface &one = s.pages[1], &zero = s.pages[0];
        const std::size_t groups = GroupsForWidth(kStageWidth);
        for (int y = 0; y < kStageHeight; ++y)
            BlendWeighted(one.row(y), zero.row(y), groups, weight, window.row(y));
        RefreshWindow(graphics);
    }
    s.rendering = false;
}

bool StaffRollScreen::IsOpen() const {
    return context_.text.run.RunMode == kRunStaffRoll;
}

IdleOutcome StaffRollScreen::IdlePass(std::uint64_t) {
    SrollRender(context_);
    return IdleOutcome::PassOn;
}

bool StaffRollScreen::TimerTick() {
    SrollRender(context_);
    return true;
}

bool StaffRollScreen::ButtonDown(bool) {
    SrollStop(context_.rolls);
    return true;
}

bool StaffRollScreen::Paint() {
    if (!context_.rolls.sroll.playing) return false;
    RefreshWindow(context_);
    return true;
}

}  // namespace vellum
