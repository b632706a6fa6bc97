#pragma once
#include <string_view>

namespace vellum {

struct GraphicsContext;
class Surface;

// `efxanim` NAME[,PERIOD[,F1,F2,...]]: the pictures NAME_000 ... (colour on
// the left 800 pixels, mask on the right) laid over BackBuffer one after
// another, PERIOD milliseconds apart (50 by default).
void CommandEfxanim(GraphicsContext& context, std::string_view args);
// One frame of it: the sheet (1600 x 600) laid over BackBuffer and shown.
void ShowEffectAnimationFrame(GraphicsContext& context, const Surface& sheet);

}  // namespace vellum
