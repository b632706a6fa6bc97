#pragma once
#include <filesystem>

#include "demo_asset_list.h"
#include "graphics/surface.h"

// The demo's single pictures: backgrounds, characters, and the parts of the
// text window, the menus and the gauges, each sized and coloured by its
// asset line.
namespace vellum::tool::demo {

// A whole-stage background: scene=sky, room, night, title or map.
Surface DrawBackground(const AssetLine& a);

// A night sky taller than the stage, for the scroll command: stars and the
// moon above, the town's hills with lit windows at the bottom.
Surface DrawTallPicture(const AssetLine& a);

Surface DrawCharacter(const AssetLine& a);

Surface DrawPiece(const AssetLine& a);

// The text window: frame and body stacked over their opacity, and the mask of
// the body area that takes the player's colour (NAME and NAME1 in `dir`).
void DrawTextWindow(const AssetLine& a, const std::filesystem::path& dir);

Surface DrawPlate(const AssetLine& a);

// Frames side by side over their opacity: a triangle that bobs up and down.
Surface DrawClickWait(const AssetLine& a);

// A framed translucent panel over its opacity, with an optional label
// (label=TEXT, '_' for a blank): the selection tree's base and level.
Surface DrawPanel(const AssetLine& a);

// A date card that both of its users read: the map places it with its mask
// on the right, the date panel with its mask below. So the card is four
// quarters: the date top left, its mask top right and bottom left, and a
// clear quarter bottom right.
Surface DrawDateCard(const AssetLine& a);

// A sheet of labelled buttons in a row, each over its mask directly below it
// (the quick buttons' sheets): labels=A,B,... names them in order.
Surface DrawButtonSheet(const AssetLine& a);

// The auto-speed gauge's face (a frame) or its dot, each with its mask in
// the right half.
Surface DrawGaugePart(const AssetLine& a);

// A part of the backlog's scroll bar, colour left of its opacity: a framed
// rounded box, with an arrow for the buttons (arrow=up or down).
Surface DrawBarPart(const AssetLine& a);

// The backlog's voice icon, colour over its opacity: a small loudspeaker.
Surface DrawVoiceIcon(const AssetLine& a);

// A plain 24-bit bitmap file of the whole stage, kept beside the archives:
// a dull table of figures, for the picture that hides the game at once.
void DrawPanicPicture(const AssetLine& a, const std::filesystem::path& dir);

}  // namespace vellum::tool::demo
