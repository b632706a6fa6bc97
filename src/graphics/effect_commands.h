#pragma once
#include <string_view>

namespace vellum {

struct EngineState;

// What the script engine asks of animations and screen effects.

// `special` kinds '0', '1', '3' and '4'.
void CommandSpecialEffect(EngineState& state, char kind);
// `special` 6: the percentage in white, height 32, right-aligned to x 570, at y 12.
void DrawCompletionRate(EngineState& state, int percent);
// `shake`: kind, amplitude, period.
void CommandShake(EngineState& state, std::string_view args);
// `scroll`: pan over a large picture.
void CommandScroll(EngineState& state, std::string_view args);
// `effect`: a scripted screen effect.
void CommandEffect(EngineState& state, std::string_view args);
// `bg_anim`: background animation.
void CommandBgAnim(EngineState& state, std::string_view args);
// `anim` and `animq` (enlarged).
void CommandAnim(EngineState& state, std::string_view args, bool enlarged);
// `obj_`: object sprites; `args` starts with the sub-command.
void CommandObj(EngineState& state, std::string_view args);
// `manpu`: small overlay sign on the window.
void CommandManpu(EngineState& state, std::string_view args);
// `efxanim`: masked effect animation.
void CommandEfxanim(EngineState& state, std::string_view args);

}  // namespace vellum
