/*
 * Runs the screen effects that scripts start: shakes, named step sequences read from the "effect"
 * data script, and the fixed `special` effects. The command entry points return at once when
 * ScreenEffectsCut holds; Shake and PlayEffectSequence do not check it themselves. Each effect
 * holds a LongEffect while it runs, stops its loop once Closing() reports true, and paces its
 * frames with FramePacerWait. WorkSurface and PreviousFrame serve as scratch pictures and are
 * overwritten.
 */
#include "graphics/screen_effects.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "base/comma_fields.h"
#include "base/log.h"
#include "base/shift_jis.h"
#include "graphics/blend.h"
#include "graphics/effect_script.h"
#include "graphics/long_effect.h"
#include "graphics/presentation.h"
#include "graphics/stage_layers.h"
#include "graphics/window_picture.h"
#include "graphics/window_shift.h"
#include "script/load_script.h"
#include "settings/script_settings_entry.h"

namespace vellum {
namespace {

// Only this many leading bytes of the `shake` argument are split into fields; anything after them
// is dropped before parsing.
constexpr std::size_t kShakeArgumentBytes = 50;
constexpr int kFlashCount = 7;
constexpr int kFlashPause = 20;
constexpr int kWindowJump = 20;
constexpr int kWindowJumpPause = 50;
constexpr int kSepiaStartWeight = 48;
constexpr int kSepiaWeightStep = 8;
constexpr int kSepiaPeriod = 20;

// Field k of a comma-separated argument, or nothing when it is missing or empty.
std::optional<int> CommaField(std::string_view text, std::size_t k) {
    // An empty field counts as missing, so `value_or` supplies the default: "2,,30" gives kind 2,
    // the default amplitude and period 30.
    const std::vector<std::string_view> fields = SplitAtCommas(text);
    if (k >= fields.size() || fields[k].empty()) return std::nullopt;
    return DecimalValue(fields[k]);
}

// Where shake kind `kind` puts the picture when the offset is `a`; nothing
// for the kinds that only wait. Kinds 0 and 1 swing to the other side at
// every step, as bit 1 of a alternates while a falls by 2.
std::optional<std::pair<int, int>> ShakeOffset(GraphicsContext& context, int kind, int a) {
    static constexpr int kDirections[8][2] = {{0, -1}, {1, -1}, {1, 0},  {1, 1},
                                              {0, 1},  {-1, 1}, {-1, 0}, {-1, -1}};
    // Bit 1 picks the sign, and it flips each time a falls by 2: a = 20 gives -20, 18 gives 18, 16
    // gives -16. An odd start alternates too: 19 gives 19, 17 gives -17.
    const int swing = (a & 2) != 0 ? a : -a;
    switch (kind) {
        case 0:
            return std::pair{0, swing};
        case 1:
            return std::pair{swing, 0};
        case 2: {
            // The low three bits of the random value pick one of the eight directions; a diagonal
            // moves the picture by a on both axes.
            const int* d = kDirections[context.random.next() & 7];
            return std::pair{d[0] * a, d[1] * a};
        }
        default:
            return std::nullopt;
    }
}

void FillRgb(Surface& picture, int rgb) {
    // The low byte goes to fill's first channel, the same channel FillBackground fills with its
    // blue value, and the third byte goes to the last channel.
    picture.fill(std::uint8_t(rgb), std::uint8_t(rgb >> 8), std::uint8_t(rgb >> 16));
}

void Invert(const Surface& from, Surface& to) {
    // The target is resized only when its size differs. Every byte of the 3-byte pixels is
    // replaced by 255 minus its value.
    if (to.width() != from.width() || to.height() != from.height()) to.resize(from.width(), from.height());
    for (int y = 0; y < from.height(); ++y) {
        const std::uint8_t* p = from.row(y);
        std::uint8_t* q = to.row(y);
        for (int i = 0; i < from.width() * 3; ++i) q[i] = std::uint8_t(255 - p[i]);
    }
}

// The window in its place, showing BackBuffer: how every effect ends.
void EndWithBackBuffer(GraphicsContext& context) {
    ResetWindowShift(context);
    ShowOnWindow(context, context.surfaces.BackBuffer);
}

void WhiteFlash(GraphicsContext& context) {
    // The window picture is copied into WorkSurface before any flash, so each flash can show the
    // kept copy again after the white fill. The kept picture is shown once more after the loop,
    // also when a close request cuts the flashes short.
    LongEffect effect(context);
    Surface& kept = context.surfaces.WorkSurface;
    kept = context.stage.windowPicture;
    for (int i = 0; i < kFlashCount && !effect.Closing(); ++i) {
        context.stage.windowPicture.fill(255, 255, 255);
        RefreshWindow(context);
        FramePacerWait(context, kFlashPause);
        ShowOnWindow(context, kept);
        FramePacerWait(context, kFlashPause);
    }
    ShowOnWindow(context, kept);
}

void WindowJumps(GraphicsContext& context) {
    LongEffect effect(context);
    // n runs 20, 18, ... 2, which is ten jumps. (n & 2) alternates the sign: at n = 20 the shift
    // is -20, at n = 18 it is +20.
    for (int n = 20; n >= 2 && !effect.Closing(); n -= 2) {
        SetWindowShift(context, 0, (n & 2) != 0 ? kWindowJump : -kWindowJump);
        FramePacerWait(context, kWindowJumpPause);
    }
    // The jumps end with the shift undone and the window refreshed. No other picture is shown.
    ResetWindowShift(context);
    RefreshWindow(context);
}

// The stage itself turns sepia, and the picture dissolves into it quickly
// from what the window showed.
void SepiaFlash(GraphicsContext& context) {
    LongEffect effect(context);
    Surfaces& s = context.surfaces;
    // The dissolve starts from the picture on the screen: PreviousFrame
    // still holds the picture before the last stage change.
    s.PreviousFrame = context.stage.windowPicture;
    // Stage is turned sepia in place. The compositor is told, and BackBuffer is rebuilt, so
    // BackBuffer holds the sepia stage the dissolve moves toward.
    GreyTone(s.Stage, true);
    context.compositor.StageChanged();
    RebuildBackBuffer(context);
    // The weight rises by 8 times FramePacerWait's result. With a result of 1 on every frame, the
    // loop shows 26 frames with weights 48, 56, ... 248 and stops when the weight reaches 256.
    for (int w = kSepiaStartWeight; w < 256 && !effect.Closing();
         w += kSepiaWeightStep * FramePacerWait(context, kSepiaPeriod)) {
        BlendWeighted(s.BackBuffer, s.PreviousFrame, w, s.WorkSurface);
        ShowOnWindow(context, s.WorkSurface);
    }
    // The final picture is the sepia BackBuffer itself, also when a close request ended the
    // dissolve early.
    ShowOnWindow(context, s.BackBuffer);
}

}  // namespace

bool ScreenEffectsCut(const GraphicsContext& context) {
    // Both conditions are needed: skip mode alone or the setting alone does not cut the effects.
    return context.run.SkipMode != 0 && EffectCutEnabled(context.settings);
}

void CommandShake(GraphicsContext& context, std::string_view args) {
    if (ScreenEffectsCut(context)) return;
    // The argument is clipped to kShakeArgumentBytes before fields are read. Missing or empty
    // fields take the header defaults: kind 0, amplitude 20 and period 50.
    const std::string_view text = args.substr(0, std::min(args.size(), kShakeArgumentBytes));
    Shake(context, CommaField(text, 0).value_or(0), CommaField(text, 1).value_or(kDefaultShakeAmplitude),
          CommaField(text, 2).value_or(kDefaultShakePeriod));
}

void Shake(GraphicsContext& context, int kind, int amplitude, int period) {
    // Amplitudes above the maximum are held to it and logged. An amplitude of 0 or less skips the
    // loop entirely, so only EndWithBackBuffer runs.
    if (amplitude > kMaxShakeAmplitude) {
        LogDebug("shake: amplitude " + std::to_string(amplitude) + " held to " +
                 std::to_string(kMaxShakeAmplitude));
        amplitude = kMaxShakeAmplitude;
    }
    LongEffect effect(context);
    // The window picture becomes a copy of BackBuffer, so the shift moves the current back buffer
    // around.
    context.stage.windowPicture = context.surfaces.BackBuffer;
    // Each pass lowers the offset by twice FramePacerWait's result. With amplitude 20 and a result
    // of 1 every time, there are ten moves: 20, 18, ... 2.
    for (int a = amplitude; a > 0 && !effect.Closing(); a -= 2 * FramePacerWait(context, period)) {
        // Kinds other than 0, 1 and 2 get no offset, so the loop only waits out the same time.
        if (const auto offset = ShakeOffset(context, kind, a))
            SetWindowShift(context, offset->first, offset->second);
    }
    EndWithBackBuffer(context);
}

void CommandEffect(GraphicsContext& context, std::string_view name) {
    if (ScreenEffectsCut(context)) return;
    if (!LoadScript(context, "effect", ScriptTarget::Auxiliary)) {
        LogDebug("effect: no effect script");
        return;
    }
    const ScriptBuffer& script = context.script;
    // The sequence is read from the first auxLength bytes of the auxiliary script buffer that
    // LoadScript just filled.
    const auto sequence =
        ReadEffectSequence(std::span(script.aux.data(), std::size_t(script.auxLength)), name);
    if (!sequence) {
        LogDebug("effect: " + std::string(name) + " is not defined");
        return;
    }
    PlayEffectSequence(context, *sequence);
}

void PlayEffectSequence(GraphicsContext& context, const EffectSequence& sequence) {
    LongEffect effect(context);
    Surfaces& s = context.surfaces;
    // The inverted picture is built only once for a run of Negative steps. Only Tint also writes
    // WorkSurface, so it clears the flag. The other steps leave WorkSurface and BackBuffer alone,
    // so a built negative stays valid across them.
    bool negativeBuilt = false;  // WorkSurface holds the negative picture
    for (const EffectStep& step : sequence.steps) {
        // A close request is checked before each step. The remaining steps are skipped, but
        // EndWithBackBuffer still runs.
        if (effect.Closing()) break;
        switch (step.type) {
            case EffectStepType::MoveWindow:
                SetWindowShift(context, step.value1, step.value2);
                break;
            case EffectStepType::ShowBackBuffer:
                ShowOnWindow(context, s.BackBuffer);
                break;
            case EffectStepType::Fill:
                FillRgb(context.stage.windowPicture, step.value1);
                RefreshWindow(context);
                break;
            case EffectStepType::Tint:
                // PreviousFrame is overwritten with a solid colour. That colour is then blended
                // with BackBuffer at weight value2.
                FillRgb(s.PreviousFrame, step.value1);
                BlendWeighted(s.PreviousFrame, s.BackBuffer, step.value2, s.WorkSurface);
                negativeBuilt = false;
                ShowOnWindow(context, s.WorkSurface);
                break;
            case EffectStepType::Negative:
                if (!negativeBuilt) Invert(s.BackBuffer, s.WorkSurface);
                negativeBuilt = true;
                ShowOnWindow(context, s.WorkSurface);
                break;
        }
        // Every step waits its own duration, including the last step, before the window is reset.
        FramePacerWait(context, step.duration);
    }
    EndWithBackBuffer(context);
}

void SpecialEffect(GraphicsContext& context, char kind) {
    if (ScreenEffectsCut(context)) return;
    switch (kind) {
        // The kinds '3' and '4' play the same sepia flash. '2' and every other kind fall to the
        // default and do nothing.
        case '0':
            return WhiteFlash(context);
        case '1':
            return WindowJumps(context);
        case '3':
        case '4':
            return SepiaFlash(context);
        default:
            return;
    }
}

}  // namespace vellum
