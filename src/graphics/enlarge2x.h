#pragma once
#include "graphics/surface.h"

namespace vellum {

// The smoothing enlargement of the quarter-size animations: `out` becomes
// twice as wide and twice as high as `in`. Between two pixels, and between
// two rows, lies their byte-wise mean (a >> 1) + (b >> 1); the last two
// pixels of a row are both the mean of its last two, and the last two rows
// repeat the two rows above them. A picture one pixel wide or high has no
// pair to average: its pixels and rows are doubled.
void Enlarge2x(const Surface& in, Surface& out);

}  // namespace vellum
