#pragma once
#include <string_view>

namespace vellum {

struct GraphicsContext;

// `efxanim` NAME[,PERIOD[,F1,F2,...]]: the pictures NAME_000 ... (colour on
// the left 800 pixels, mask on the right) laid over BackBuffer one after
// another, PERIOD milliseconds apart (50 by default).
void CommandEfxanim(GraphicsContext& context, std::string_view args);

}  // namespace vellum
