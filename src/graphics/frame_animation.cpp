/*
 * Plays a frame animation from the animation archives. PlayFrameAnimation reads the member's
 * bytes, parses its entry and starts its sound. RunFrames then paces the frames against the
 * platform clock and hands each one to Player. Player decodes the frame's JPEG and shows it in the
 * window, either at its own size or through a stored-size picture enlarged twice over. The loop
 * runs inside a pumped effect scope so that clicks and the close request reach it, and the sound
 * stops only after that scope closes.
 */
#include "graphics/frame_animation.h"
#include "base/out_of_memory.h"
#include "base/run_scopes.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "base/log.h"
#include "base/shift_jis.h"
#include "graphics/animation_entry.h"
#include "graphics/enlarge2x.h"
#include "graphics/frame_pacer.h"
#include "graphics/graphics_context.h"
#include "graphics/jpeg_picture.h"
#include "graphics/window_picture.h"
#include "platform/clock.h"
#include "sound/sound_channels.h"

namespace vellum {
namespace {

constexpr int kAnimationSkippedValue = 36;  // S036

std::optional<std::vector<std::uint8_t>> ReadAnimationMember(GraphicsContext& context,
                                                             std::string_view name) {
    // The name is upper-cased before lookup. anim is searched before anim2, so a name held by both
    // comes from anim, and an absent archive is passed over.
    const std::string key = UpperCaseSjis(name);
    for (const ArchiveIndex* archive : {&context.archives.anim, &context.archives.anim2}) {
        if (!archive->Present()) continue;
        if (const ArchiveMember* member = archive->find(key))
            return ReadArchiveMember(*context.platform.files, *archive, *member);
    }
    LogDebug("animation not found: " + key);
    return std::nullopt;
}

// One running animation: its entry, where it draws and how frames are due.
class Player {
  public:
    Player(GraphicsContext& context, const AnimationPlay& play, const AnimationEntry& entry,
           std::span<const std::uint8_t> bytes)
        : context_(context), play_(play), entry_(entry), bytes_(bytes) {
        // The enlarged form keeps one picture at the stored size, which frames are patched into.
        // It is sized only here, so its size holds for the whole play.
        if (play.enlarged) {
            // The stored size comes from the file: kept within the stage.
            framePicture_.resize(std::clamp(entry.storedWidth, 1, kStageWidth),
                                 std::clamp(entry.storedHeight, 1, kStageHeight));
            context.surfaces.BackBuffer.fill(255, 255, 255);
        }
    }

    // Draws frame p by its type; `skipped` frames before it were not drawn.
    void Step(std::size_t p, std::size_t skipped) {
        const AnimationFrame& frame = entry_.frames[p];
        switch (frame.type) {
            case kAnimationKeyFrame:
                Draw(p, 0, 0);
                break;
            case kAnimationPartialFrame:
                if (skipped == 0) Draw(p, frame.dx, frame.dy);
                break;
            // A catch-up frame draws nothing of its own. It redraws the key frames found walking
            // back from p-1 over at most `skipped` frames, and stops at a partial one. For
            // example, with p 7, skipped 3, frames 6 and 5 key and frame 4 partial, frames 6 and 5
            // are drawn and the walk stops. Since back never exceeds p, p - back stays at 0 or
            // above.
            case kAnimationCatchUpFrame:
                // The key frames among the skipped ones, back to the last partial frame.
                for (std::size_t back = 1; back <= std::min(skipped, p); ++back) {
                    const std::uint16_t type = entry_.frames[p - back].type;
                    if (type == kAnimationPartialFrame) break;
                    if (type == kAnimationKeyFrame) Draw(p - back, 0, 0);
                }
                break;
            default:
                break;
        }
    }

    // The plain form leaves the last frame in BackBuffer as well.
    void Finish() {
        if (play_.enlarged) return;
        // The last frame is decoded again because decoded_ may hold an earlier frame after a skip
        // past the end, a catch-up or an interrupt. A failed decode leaves BackBuffer as it was.
        if (!Decode(entry_.frames.size() - 1)) return;
        CopyRect(decoded_, 0, 0, decoded_.width(), decoded_.height(), context_.surfaces.BackBuffer, play_.x,
                 play_.y);
        Present(0, 0);
    }

  private:
    bool Decode(std::size_t p) {
        // DecodeJpegPicture swaps a new picture in only on success. On failure decoded_ keeps the
        // previous frame and Draw shows nothing.
        return NothingWhenMemoryRunsOut("an animation frame", [&] {
            return DecodeJpegPicture(AnimationFrameBytes(entry_, bytes_, p), decoded_);
        });
    }

    void Draw(std::size_t p, int dx, int dy) {
        if (!Decode(p)) return;
        if (!play_.enlarged) return Present(dx, dy);
        // Partial frames are patched into framePicture_ at (dx, dy), so earlier frames carry
        // forward. The whole picture is then enlarged and always shown at the play's (x, y).
        CopyRect(decoded_, 0, 0, decoded_.width(), decoded_.height(), framePicture_, dx, dy);
        Enlarge2x(framePicture_, displayPicture_);
        CopyRectToWindow(context_, displayPicture_, 0, 0, displayPicture_.width(), displayPicture_.height(),
                         play_.x, play_.y);
        PresentWindowRect(context_, play_.x, play_.y, displayPicture_.width(), displayPicture_.height());
    }

    void Present(int dx, int dy) {
        const int x = play_.x + dx, y = play_.y + dy;
        CopyRectToWindow(context_, decoded_, 0, 0, decoded_.width(), decoded_.height(), x, y);
        PresentWindowRect(context_, x, y, decoded_.width(), decoded_.height());
    }

    GraphicsContext& context_;
    const AnimationPlay& play_;
    const AnimationEntry& entry_;
    std::span<const std::uint8_t> bytes_;
    Surface decoded_;
    Surface framePicture_;
    Surface displayPicture_;
};

// Returns true only when the sound goes to the stream, which gets its own copy of the bytes;
// PlayFrameAnimation hands this flag to StopAnimationSound. An entry without sound gives false.
bool StartSound(GraphicsContext& context, const AnimationEntry& entry, std::span<const std::uint8_t> bytes) {
    const auto sound = AnimationSoundBytes(entry, bytes);
    if (sound.empty()) return false;
    if (entry.soundSize >= kAnimationStreamedSoundBytes) {
        StreamAnimationSound(context.soundContext, std::vector<std::uint8_t>(sound.begin(), sound.end()));
        return true;
    }
    PlayAnimationSound(context.soundContext, sound);
    return false;
}

// The frame loop: a frame that comes late makes the loop skip the frames
// whose time has passed, so the animation keeps its length.
void RunFrames(GraphicsContext& context, const AnimationPlay& play, const AnimationEntry& entry,
               Player& player) {
    RunState& run = context.run;
    Clock& clock = *context.platform.clock;
    // A period of 0 would divide by zero; such an entry plays a frame per millisecond.
    const std::uint64_t period = std::max<std::uint32_t>(entry.periodMs, 1);
    const std::uint64_t t0 = clock.NowMs();
    auto due = [&](std::uint64_t p) {
        // Enlarged plays use EnlargedFrameDueMs's exact thirtieths and fifteenths of a second,
        // while plain plays use whole multiples of the period.
        return t0 + (play.enlarged ? EnlargedFrameDueMs(std::uint32_t(period), p) : p * period);
    };
    const std::size_t n = entry.frames.size();
    std::size_t p = 0, skipped = 0;
    while (p < n) {
        player.Step(p, skipped);
        context.host.Pump();
        const std::uint64_t now = clock.NowMs(), dueNow = due(p);
        const std::uint64_t late = now > dueNow ? now - dueNow : 0;
        // Lateness is measured against the due time of frame p, the one just drawn. For example,
        // with period 40, frame 2 due at t0+80 and the clock at t0+190, the frame is 110 late.
        // That is more than a period, so 110 / 40 = 2 frames are skipped, frame 5 comes next with
        // skipped 2, and the loop sleeps until t0+200. A frame exactly one period late is not
        // skipped.
        if (late > period) {
            skipped = std::size_t(std::min<std::uint64_t>(late / period, n));
            p += skipped + 1;
        } else {
            p += 1;
            skipped = 0;
        }
        clock.SleepUntilMs(due(p));
        if (run.EffectInterrupt != kInterruptNone && play.skippable) {
            context.vars.S(kAnimationSkippedValue) = 1;
            break;
        }
        if (context.host.WindowClosed()) break;
    }
}

}  // namespace

std::uint64_t EnlargedFrameDueMs(std::uint32_t periodMs, std::uint64_t p) {
    std::uint64_t micros = std::uint64_t(periodMs) * 1000;
    // For example, period 33 and p 30 give 30 × 33333 / 1000 = 999 ms, and period 40 and p 5 give
    // 200 ms.
    if (periodMs == 33) micros = 33333;
    if (periodMs == 15) micros = 66666;
    return p * micros / 1000;
}

bool PlayFrameAnimation(GraphicsContext& context, const AnimationPlay& play) {
    const auto bytes = ReadAnimationMember(context, play.name);
    if (!bytes) return false;
    std::string reason;
    const auto entry = ReadAnimationEntry(*bytes, &reason);
    if (!entry) {
        LogDebug("animation " + std::string(play.name) + ": " + reason);
        return false;
    }
    if (play.enlarged) context.settings.AnimQuality = 1;
    const bool streamed = StartSound(context, *entry, *bytes);
    {
        PumpedEffectScope effect(context.run);
        Player player(context, play, *entry, *bytes);
        RunFrames(context, play, *entry, player);
        player.Finish();
    }
    StopAnimationSound(context.soundContext, streamed);
    return true;
}

std::string_view AnimationArgumentName(std::string_view args) {
    // "OPEN, 10" gives "OPEN". With neither ',' nor a blank, the whole argument is the name.
    return args.substr(0, std::min(args.find_first_of(", "), args.size()));
}

}  // namespace vellum
