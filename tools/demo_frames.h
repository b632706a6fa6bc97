#pragma once
#include <filesystem>

#include "demo_asset_list.h"

// The frames of the demo's animations, one picture file each.
namespace vellum::tool::demo {

// The opening title card: a band across the stage that a card slides into
// from the left, slowing down as it arrives; one picture per frame, written
// as the numbered frames of animations/NAME (frames.txt comes from the game
// sources); notes=... adds a chime as the animation's sound.
void DrawTitleCardFrames(const AssetLine& a, const std::filesystem::path& dir);

// A shooting star for the effect animation (efxanim): one 1600 x 600 picture
// per frame, the streak's colour on the left and its mask on the right, named
// NAME_000, NAME_001, ... The head runs from the upper right towards the
// lower left, clear of the moon, its tail fading behind it; the last two
// frames fade out.
void DrawShootingStarFrames(const AssetLine& a, const std::filesystem::path& dir);

}  // namespace vellum::tool::demo
