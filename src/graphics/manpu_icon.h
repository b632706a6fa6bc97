#pragma once
#include <cstdint>
#include <string_view>

namespace vellum {

struct GraphicsContext;

// `manpu` NAME[,MODE[,X,Y]]: the sign at (S032, S033) over the stage.
void CommandManpu(GraphicsContext& context, std::string_view args);
// The 55 ms timer's effect tick: mode 1 takes the sign off again, mode 2
// blinks it (four ticks on, four off).
void ManpuTimerTick(GraphicsContext& context, std::uint64_t timerTicks);
// A full redraw of the stage removes the sign: the stage under it goes back.
void RemoveManpuIcon(GraphicsContext& context);

}  // namespace vellum
