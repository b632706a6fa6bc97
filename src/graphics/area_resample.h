#pragma once
#include "graphics/surface.h"

namespace vellum {

// Resizes `source` into `target` (at the size `target` already has) by area
// averaging: each target pixel is the mean of the source area it covers,
// partly covered source pixels counting by their share, rounded to nearest.
// A 5:1 shrink is the plain mean of each 5 × 5 block. Either picture empty:
// nothing happens.
void ResampleByAreaAverage(PixelView source, Surface& target);

// The 160 × 120 picture of the stage that a save slot keeps.
inline constexpr int kThumbnailWidth = 160;
inline constexpr int kThumbnailHeight = 120;
Surface MakeThumbnail(PixelView stage);

}  // namespace vellum
