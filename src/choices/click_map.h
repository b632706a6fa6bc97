#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "choices/choices_state.h"

namespace vellum {

struct ChoicesContext;

// Click maps: the regions of a map in the data script "map" are clicked
// instead of plates; the block after `clickmap` gives each region its
// branch, and one branch may be taken by itself after a time.

// Timer ticks per unit of a time-out branch ("@n" waits n x 20 ticks).
inline constexpr int kTimeoutTicksPerUnit = 20;
// A colour region's number n gives the pointer shape n + 29.
inline constexpr int kPointerShapeBase = 29;

// One region line of a map: "label,x1,y1,x2,y2", "#label,x1,y1,x2,y2,sx1,
// sy1,sx2,sy2[,dx,dy]" or "$RGB,n".
ClickRegion ParseRegionLine(std::string_view line);

// `clickmap`: reads the map `name` and the block at the script's read
// position, then highlights the region under the pointer. A map the data
// script lacks, or one where nothing could ever be decided, is not opened:
// the script goes on after the block.
void OpenClickMap(ChoicesContext& context, std::string_view name, int pointerX, int pointerY);

// The pointer moved over the open click map.
void ClickMapHover(ChoicesContext& context, int x, int y);

// The decision on the open click map (Decide() for InteractionKind 4).
void DecideClickMap(ChoicesContext& context);

// One timer tick while an element is open: the time-out branch's countdown.
void ClickMapTick(ChoicesContext& context);

// The return to the title drops an open click map's pointer shape.
void CloseClickMapForTitle(ChoicesContext& context);

}  // namespace vellum
