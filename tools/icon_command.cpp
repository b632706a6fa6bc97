// vellum-tool icon SIZE OUT.png: the program's icon, drawn here like the demo
// game's art, so the desktop entry carries no third-party picture.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "tool_commands.h"

namespace vellum::tool {
namespace {

// SIZE must lie in this range, in pixels on each side of the square icon.
constexpr int kSmallestIcon = 16;
constexpr int kLargestIcon = 1024;
// Each pixel averages kSamples × kSamples points, so edges stay smooth at 16 pixels.
constexpr int kSamples = 4;

struct Rgba {
    double r = 0, g = 0, b = 0, a = 0;
};

// Paints colour over what is there with the given coverage (0…1).
void Blend(Rgba& under, Rgba over, double coverage) {
    // Compositing over, with non-premultiplied colours, where coverage scales the top colour's
    // alpha. Opaque colour at coverage 0.5 on a transparent pixel keeps its colour unchanged with
    // alpha 0.5, so edges fade out in alpha rather than darkening.
    const double a = over.a * coverage;
    const double outA = a + under.a * (1 - a);
    // Both layers are fully transparent, so there is nothing to divide by and the pixel stays as
    // it is.
    if (outA <= 0) return;
    auto mix = [&](double o, double u) { return (o * a + u * under.a * (1 - a)) / outA; };
    under = {mix(over.r, under.r), mix(over.g, under.g), mix(over.b, under.b), outA};
}

// The shapes work in unit coordinates (0…1 across the icon), so every size
// is the same drawing.
bool InRoundedSquare(double x, double y) {
    constexpr double kMargin = 0.06, kRadius = 0.2;
    // Clamping to the inner rectangle 0.26 ... 0.74 and measuring the distance rounds only the
    // corners: (0.06, 0.06) lies 0.28 from (0.26, 0.26), more than the radius, so the square's
    // corner is cut away.
    const double cx = std::clamp(x, kMargin + kRadius, 1 - kMargin - kRadius);
    const double cy = std::clamp(y, kMargin + kRadius, 1 - kMargin - kRadius);
    return std::hypot(x - cx, y - cy) <= kRadius;
}

bool InBalloon(double x, double y) {
    // An ellipse centred at (0.5, 0.45) with half-axes 0.32 across and 0.23 down.
    const double dx = (x - 0.5) / 0.32, dy = (y - 0.45) / 0.23;
    if (dx * dx + dy * dy <= 1) return true;
    // The tail: a triangle from the balloon's lower left down to its point.
    const double ax = 0.33, ay = 0.58, bx = 0.47, by = 0.66, px = 0.27, py = 0.82;
    auto side = [&](double x0, double y0, double x1, double y1) {
        return (x1 - x0) * (y - y0) - (y1 - y0) * (x - x0);
    };
    const double s1 = side(ax, ay, bx, by), s2 = side(bx, by, px, py), s3 = side(px, py, ax, ay);
    // A point is inside the triangle when it lies on the same side of all three edges; both sign
    // cases count, so the corner order does not matter.
    return (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
}

bool InDot(double x, double y) {
    // Three dots on the balloon's centre line, all inside the ellipse.
    for (double cx : {0.37, 0.5, 0.63})
        if (std::hypot(x - cx, y - 0.45) <= 0.045) return true;
    return false;
}

std::vector<std::uint8_t> DrawIcon(int size) {
    const Rgba top{0.23, 0.16, 0.43, 1}, bottom{0.69, 0.29, 0.48, 1};
    const Rgba paper{0.99, 0.96, 0.91, 1}, ink{0.23, 0.16, 0.43, 1};
    std::vector<std::uint8_t> pixels(std::size_t(size) * std::size_t(size) * 4);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            double square = 0, balloon = 0, dots = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // The sample points sit at the centres of a kSamples × kSamples grid of
                    // sub-cells inside the pixel.
                    const double x = (px + (sx + 0.5) / kSamples) / size;
                    const double y = (py + (sy + 0.5) / kSamples) / size;
                    square += InRoundedSquare(x, y);
                    balloon += InBalloon(x, y);
                    dots += InDot(x, y);
                }
            }
            constexpr double kPoints = kSamples * kSamples;
            // The square's gradient runs top to bottom, taken at the centre of the pixel row.
            const double t = (py + 0.5) / size;
            Rgba pixel;
            // Layers go gradient square, then paper balloon, then ink dots, each over the last;
            // pixels outside the square keep alpha 0, so the icon's corners stay transparent.
            Blend(pixel,
                  {top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                   top.b + (bottom.b - top.b) * t, 1},
                  square / kPoints);
            Blend(pixel, paper, balloon / kPoints);
            Blend(pixel, ink, dots / kPoints);
            // Rows of RGBA bytes, four per pixel, matching PNG_FORMAT_RGBA below.
            std::uint8_t* out = &pixels[(std::size_t(py) * std::size_t(size) + std::size_t(px)) * 4];
            for (double channel : {pixel.r, pixel.g, pixel.b, pixel.a})
                *out++ = std::uint8_t(std::lround(std::clamp(channel, 0.0, 1.0) * 255));
        }
    }
    return pixels;
}

}  // namespace

int RunIconCommand(const std::vector<std::string>& args) {
    if (args.size() != 2) return UsageError("icon", "icon takes SIZE and OUT.png");
    std::size_t used = 0;
    int size = 0;
    // The used-character count rejects a partly numeric SIZE such as 32px; when stoi throws, used
    // is set to 0, so non-numbers and overflow fail the same check.
    try {
        size = std::stoi(args[0], &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != args[0].size() || size < kSmallestIcon || size > kLargestIcon)
        return UsageError("icon", "SIZE must be a whole number from " + std::to_string(kSmallestIcon) +
                                      " to " + std::to_string(kLargestIcon));
    const std::vector<std::uint8_t> pixels = DrawIcon(size);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(size);
    image.height = png_uint_32(size);
    image.format = PNG_FORMAT_RGBA;
    // Row stride 0 lets libpng derive the stride from the width and format; convert_to_8bit is 0
    // because the pixels are already 8-bit.
    if (!png_image_write_to_file(&image, args[1].c_str(), 0, pixels.data(), 0, nullptr))
        return Fail(args[1] + ": cannot write the PNG file");
    return 0;
}

}  // namespace vellum::tool
