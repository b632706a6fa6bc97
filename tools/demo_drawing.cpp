/*
 * Provides the basic 2-D drawing for the demo pictures on three-byte-per-pixel Surfaces: pixels,
 * rectangles, ellipses, gradients, hills, a tiny label font, and joining a colour picture with its
 * mask. Every shape ends in put, which drops pixels outside the surface, so callers may draw
 * partly off the edge. SavePicture writes the result as PNG and turns a failed write into
 * AssetFailure.
 */
#include "demo_drawing.h"

#include <algorithm>
#include <cmath>

#include "platform/png_writer.h"

namespace vellum::tool::demo {
namespace {

void put(Surface& s, int x, int y, Colour c) {
    if (x < 0 || y < 0 || x >= s.width() || y >= s.height()) return;
    // Pixels are stored blue, green, red, three bytes each, so x is scaled by 3 within the row.
    std::uint8_t* p = s.row(y) + x * 3;
    p[0] = std::uint8_t(c.b);
    p[1] = std::uint8_t(c.g);
    p[2] = std::uint8_t(c.r);
}

// A 3 x 5 pixel font for button labels: each glyph is five rows of three bits.
struct LabelGlyph {
    char c;
    std::uint8_t rows[5];
};
// Each row uses its 3 low bits, with 4 for the left column and 1 for the right. 'T' {7,2,2,2,2} is
// a full top row over a centre stroke. J, Z and all lower-case letters have no glyph.
constexpr LabelGlyph kLabelFont[] = {
    {'A', {2, 5, 7, 5, 5}}, {'C', {7, 4, 4, 4, 7}}, {'D', {6, 5, 5, 5, 6}}, {'E', {7, 4, 6, 4, 7}},
    {'F', {7, 4, 6, 4, 4}}, {'G', {7, 4, 5, 5, 7}}, {'H', {5, 5, 7, 5, 5}}, {'I', {7, 2, 2, 2, 7}},
    {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}}, {'N', {6, 5, 5, 5, 5}}, {'O', {7, 5, 5, 5, 7}},
    {'P', {7, 5, 7, 4, 4}}, {'Q', {7, 5, 5, 7, 1}}, {'S', {7, 4, 7, 1, 7}}, {'T', {7, 2, 2, 2, 2}},
    {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}}, {'W', {5, 5, 7, 7, 5}}, {'+', {0, 2, 7, 2, 0}},
    {'-', {0, 0, 7, 0, 0}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 7, 1, 7}},
    {'0', {7, 5, 5, 5, 7}}, {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}},
    {'7', {7, 1, 1, 1, 1}}, {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'/', {1, 1, 2, 4, 4}},
    {'M', {5, 7, 7, 5, 5}}, {'R', {7, 5, 6, 5, 5}}, {'Y', {5, 5, 2, 2, 2}}, {'B', {6, 5, 6, 5, 6}},
    {'X', {5, 5, 2, 5, 5}},
};

}  // namespace

Colour Mix(Colour a, Colour b, double t) {
    // Each channel is rounded to the nearest integer: mixing 0 and 200 at t 0.25 gives 50. t is
    // not clamped, so values outside 0 ... 1 extrapolate.
    auto lerp = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b)};
}

void FillRect(Surface& s, int x0, int y0, int x1, int y1, Colour c) {
    // The range is half-open: x1 and y1 are excluded, so an empty or inverted range draws nothing.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) put(s, x, y, c);
}

void FillEllipse(Surface& s, double cx, double cy, double rx, double ry, Colour c) {
    // Scans the bounding box and keeps the pixels whose normalised distance from the centre is at
    // most 1. Radius 6 around (10,10) reaches from x 4 to 16.
    for (int y = int(cy - ry); y <= int(cy + ry); ++y)
        for (int x = int(cx - rx); x <= int(cx + rx); ++x) {
            const double dx = (x - cx) / rx, dy = (y - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) put(s, x, y, c);
        }
}

void VerticalGradient(Surface& s, int y0, int y1, Colour top, Colour bottom) {
    // Row y gets t = (y - y0)/(y1 - y0), so the first row is exactly top and the last row stops
    // one step short of bottom. When y1 equals y0 the loop never runs, so the division is never
    // reached.
    for (int y = y0; y < y1; ++y)
        FillRect(s, 0, y, s.width(), y + 1, Mix(top, bottom, double(y - y0) / (y1 - y0)));
}

// A row of soft hills whose top follows two sine waves.
void Hills(Surface& s, int base, double height, double phase, Colour c) {
    for (int x = 0; x < s.width(); ++x) {
        // The sine factor ranges from 0.2 to 1 and the cosine from -1 to 1, so the top moves
        // within height of base on either side. Each column is then filled down to the surface's
        // bottom edge.
        const double top =
            base - height * (0.6 + 0.4 * std::sin(x / 97.0 + phase)) * std::cos(x / 211.0 - phase);
        FillRect(s, x, int(top), x + 1, s.height(), c);
    }
}

Surface MaskedPicture::SideBySide() const {
    // Colour and mask are assumed to be the same size; each output row holds the colour row
    // followed by the mask row, so the output is twice as wide.
    Surface out(colour.width() * 2, colour.height());
    for (int y = 0; y < colour.height(); ++y) {
        std::copy_n(colour.row(y), colour.width() * 3, out.row(y));
        std::copy_n(mask.row(y), mask.width() * 3, out.row(y) + colour.width() * 3);
    }
    return out;
}

Surface MaskedPicture::stacked() const {
    // The mask rows go below the colour rows, doubling the height.
    Surface out(colour.width(), colour.height() * 2);
    for (int y = 0; y < colour.height(); ++y) {
        std::copy_n(colour.row(y), colour.width() * 3, out.row(y));
        std::copy_n(mask.row(y), mask.width() * 3, out.row(y + colour.height()));
    }
    return out;
}

void DrawLabel(Surface& s, const std::string& text, int x, int y, Colour c, int scale) {
    for (char ch : text) {
        for (const LabelGlyph& g : kLabelFont) {
            if (g.c != ch) continue;
            for (int r = 0; r < 5; ++r)
                for (int b = 0; b < 3; ++b)
                    if (g.rows[r] & (4 >> b))
                        FillRect(s, x + b * scale, y + r * scale, x + (b + 1) * scale, y + (r + 1) * scale,
                                 c);
        }
        // Every character advances 4 units, a 3-unit glyph plus a 1-unit gap, even without a
        // glyph, so unknown characters become spaces.
        x += 4 * scale;
    }
}

int LabelWidth(const std::string& text, int scale) {
    // The trailing gap is dropped: "OPEN" at scale 2 is 4 * 8 - 2 = 30 pixels wide. Empty text
    // gives -scale.
    return int(text.size()) * 4 * scale - scale;
}

void SavePicture(const Surface& picture, const std::filesystem::path& path) {
    if (!WritePng(path.string(), picture.View()))
        throw AssetFailure(path.string() + ": cannot write the file");
}

}  // namespace vellum::tool::demo
