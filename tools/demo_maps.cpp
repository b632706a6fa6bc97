/*
 * Draws the demo's town pictures on stage-sized surfaces: a block-town background, a click map
 * with its glowing parts sheet, and round character icons with their masks. Every shape comes from
 * demo_drawing. Later shapes overwrite earlier ones, so the drawing order decides what lies on
 * top.
 */
#include "demo_maps.h"

#include <cmath>

#include "demo_drawing.h"
#include "graphics/stage_layers.h"

namespace vellum::tool::demo {

void DrawBlockTownBackground(Surface& s, Colour ground, Colour accent) {
    FillRect(s, 0, 0, kStageWidth, kStageHeight, ground);
    // The road is the accent darkened by a quarter, and the blocks lie 45% of the way from the
    // ground colour to the accent.
    const Colour road = Mix(accent, {0, 0, 0}, 0.25), block = Mix(ground, accent, 0.45);
    for (int y = 0; y < kStageHeight; ++y) {
        // The river is a 46-pixel-wide blue strip whose left edge swings between 520 and 600 down
        // the picture.
        const int x = int(560 + 40 * std::sin(y / 70.0));
        FillRect(s, x, y, x + 46, y + 1, {80, 140, 210});
    }
    FillRect(s, 0, 250, kStageWidth, 276, road);
    FillRect(s, 300, 0, 326, kStageHeight, road);
    // Six blocks are laid out in two rows of three, 86 pixels apart across and 300 down, each with
    // a lighter top inset by 6 pixels.
    for (int by = 0; by < 2; ++by)
        for (int bx = 0; bx < 3; ++bx) {
            const int x = 40 + bx * 86, y = 60 + by * 300;
            FillRect(s, x, y, x + 70, y + 150, block);
            FillRect(s, x + 6, y + 6, x + 64, y + 144, Mix(block, {255, 255, 255}, 0.25));
        }
    FillEllipse(s, 440, 430, 80, 60, Mix(ground, {0, 80, 0}, 0.3));
    FillRect(s, 660, 60, 770, 200, block);
}

Surface DrawClickMapTown(const AssetLine& a) {
    const bool lit = a.number("lit", 0) != 0;
    const Colour key = a.colour("key", {0, 168, 248});
    const Colour glow{255, 236, 160};
    // shade blends 55% towards the warm glow only on the lit sheet. Both sheets share the same
    // geometry, so every part sits at the same place on each.
    auto shade = [lit, glow](Colour c) { return lit ? Mix(c, glow, 0.55) : c; };
    Surface s(kStageWidth, kStageHeight);
    VerticalGradient(s, 0, kStageHeight, {92, 140, 76}, {60, 108, 64});
    FillRect(s, 0, 236, kStageWidth, 262, {196, 176, 128});  // the main road
    FillRect(s, 300, 0, 326, 440, {196, 176, 128});
    // The house: walls under a roof.
    FillRect(s, 100, 140, 260, 220, shade({220, 200, 170}));
    // The roof narrows by one pixel on each side per row upwards: it spans 101 ... 259 at y 139
    // and 140 ... 220 at y 100.
    for (int y = 100; y < 140; ++y)
        FillRect(s, 100 + (140 - y), y, 260 - (140 - y), y + 1, shade({150, 60, 50}));
    FillRect(s, 166, 180, 194, 220, shade({110, 70, 40}));
    // The shop with its sign at the top right.
    FillRect(s, 360, 80, 500, 200, shade({230, 220, 200}));
    FillRect(s, 360, 80, 500, 104, shade({60, 120, 170}));
    FillRect(s, 600, 20, 780, 60, lit ? Colour{250, 210, 80} : Colour{70, 60, 50});
    DrawLabel(s, "OPEN", 660, 30, lit ? Colour{120, 40, 20} : Colour{150, 140, 120});
    // The gate: two towers and a beam.
    FillRect(s, 620, 140, 650, 280, shade({140, 140, 150}));
    FillRect(s, 710, 140, 740, 280, shade({140, 140, 150}));
    FillRect(s, 620, 140, 740, 166, shade({170, 90, 60}));
    // The lake.
    FillEllipse(s, 220, 350, 150, 60, lit ? key : Colour{48, 112, 192});
    if (!lit) FillEllipse(s, 190, 335, 60, 14, {120, 170, 230});
    return s;
}

Surface DrawMapIcon(const AssetLine& a) {
    const int size = a.number("size", 56);
    // size is checked before any surface is made, so out-of-range sizes fail through Fail with the
    // line number.
    if (size < 16 || size > 128) a.Fail("size must be 16 ... 128");
    const Colour skin = a.colour("skin", {255, 224, 200}), hair = a.colour("hair", {90, 50, 40});
    // c is the centre in pixel coordinates: for size 56 it is 27.5, so the ring fills the square
    // from edge to edge.
    const double c = (size - 1) / 2.0;
    MaskedPicture p{Surface(size, size), Surface(size, size)};
    // The ring appears only when a non-empty ring value is given. The ring and the hair disc, 4
    // pixels inside it, are painted into both colour and mask. The face, hair cap and eyes below
    // go into the colour only, so the mask stays the outer disc.
    if (!a.text("ring").empty())
        paint(p, a.colour("ring", {255, 240, 160}),
              [&](Surface& s, Colour k) { FillEllipse(s, c, c, c, c, k); });
    paint(p, Mix(hair, {255, 255, 255}, 0.2),
          [&](Surface& s, Colour k) { FillEllipse(s, c, c, c - 4, c - 4, k); });
    FillEllipse(p.colour, c, c + size / 10.0, size * 0.3, size * 0.3, skin);
    FillEllipse(p.colour, c, c - size * 0.22, size * 0.32, size * 0.14, hair);
    FillEllipse(p.colour, c - size * 0.11, c + size / 10.0, 2, 3, Mix(hair, {0, 0, 0}, 0.5));
    FillEllipse(p.colour, c + size * 0.11, c + size / 10.0, 2, 3, Mix(hair, {0, 0, 0}, 0.5));
    // The colour goes on the left and the mask on the right, so a 56-pixel icon gives a 112 x 56
    // picture.
    return p.SideBySide();
}

}  // namespace vellum::tool::demo
