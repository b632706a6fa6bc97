#pragma once
#include <string_view>

namespace vellum {

struct GraphicsContext;
struct EffectSequence;

// The screen effects that scripts start with `shake`, `effect` and
// `special`. Each runs to its end inside its command (a click does not cut
// it short; a close request does), shows BackBuffer again when it ends and
// leaves the stage layers as they were (the sepia flash excepted, which
// turns the stage itself to sepia).

// Skip mode with the setting EFX_CUT on: these effects are left out.
bool ScreenEffectsCut(const GraphicsContext& context);

inline constexpr int kDefaultShakeAmplitude = 20;
inline constexpr int kDefaultShakePeriod = 50;
// A larger amplitude would only shake longer, 2 pixels less every period;
// no shake needs to move the picture further than the stage is high.
inline constexpr int kMaxShakeAmplitude = 600;

// `shake` KIND[,AMPLITUDE[,PERIOD]]: kind 0 up and down, 1 left and right,
// 2 in random directions, any other only waits. The offset shrinks by 2
// pixels every PERIOD milliseconds.
void CommandShake(GraphicsContext& context, std::string_view args);
void Shake(GraphicsContext& context, int kind, int amplitude, int period);

// `effect` NAME: plays the sequence NAME of the data script "effect";
// nothing when the script or the name is missing.
void CommandEffect(GraphicsContext& context, std::string_view name);
void PlayEffectSequence(GraphicsContext& context, const EffectSequence& sequence);

// `special` 0: seven white flashes. 1: the picture jumps 20 pixels up and
// down ten times. 3 and 4: the stage turns sepia with a quick dissolve.
// Other kinds do nothing here.
void SpecialEffect(GraphicsContext& context, char kind);

}  // namespace vellum
