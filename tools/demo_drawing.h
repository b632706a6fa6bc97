#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "demo_asset_list.h"
#include "graphics/surface.h"

// The 2-D drawing every demo picture is made of. Nothing is clipped by the
// caller: what falls outside a surface is left out.
namespace vellum::tool::demo {

Colour Mix(Colour a, Colour b, double t);

void FillRect(Surface& s, int x0, int y0, int x1, int y1, Colour c);
void FillEllipse(Surface& s, double cx, double cy, double rx, double ry, Colour c);
void VerticalGradient(Surface& s, int y0, int y1, Colour top, Colour bottom);
// A row of soft hills whose top follows two sine waves.
void Hills(Surface& s, int base, double height, double phase, Colour c);

struct MaskedPicture {
    Surface colour;
    Surface mask;
    Surface SideBySide() const;
    Surface stacked() const;
};

// Draws a shape into the colour and, fully opaque, into the mask.
template <typename Draw>
void paint(MaskedPicture& p, Colour c, Draw draw) {
    draw(p.colour, c);
    draw(p.mask, Colour{255, 255, 255});
}

// Labels in a 3 x 5 pixel font of capitals, digits and a few signs, each
// pixel `scale` wide; other characters leave their place blank.
constexpr int kLabelScale = 2;
void DrawLabel(Surface& s, const std::string& text, int x, int y, Colour c, int scale = kLabelScale);
int LabelWidth(const std::string& text, int scale = kLabelScale);

// Writes a PNG; throws AssetFailure when it cannot.
void SavePicture(const Surface& picture, const std::filesystem::path& path);

}  // namespace vellum::tool::demo
