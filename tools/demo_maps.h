#pragma once
#include "demo_asset_list.h"
#include "graphics/surface.h"

// The demo's town, drawn for two screens, and the characters' icons on
// its map screen.
namespace vellum::tool::demo {

// The "map" background scene: a town seen from above, blocks between two
// roads, a river, a park.
void DrawBlockTownBackground(Surface& s, Colour ground, Colour accent);

// The demo's click map: a town seen from above (lit=0), or its parts sheet
// (lit=1), where the house, the shop and the gate glow, the shop's sign
// shines, and the lake carries exactly the colour its colour region keys on
// (key=RRGGBB), with no other pixel of the sheet in that colour's range.
Surface DrawClickMapTown(const AssetLine& a);

// A character's round map icon, image left of its mask: a face under its
// hair, with a ring in the ring colour when one is given (the lit icon).
Surface DrawMapIcon(const AssetLine& a);

}  // namespace vellum::tool::demo
