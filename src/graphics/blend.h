#pragma once
#include <cstddef>
#include <cstdint>

#include "graphics/surface.h"

namespace vellum {

// Every translucent drawing goes through these byte-wise routines over 24-bit
// rows. Rows are processed in groups of 8 bytes (2 2/3 pixels): a group count
// g covers bytes 0 ... 8g - 1, and an 800-pixel row is 300 groups. The byte
// arithmetic is fixed exactly; games are drawn for it.

// The shared weight of the weighted row blends: W (0 ... 256) on the first
// picture, 256 - W on the second. Effects set it once and blend many rows.
struct BlendRegisters {
    int weight = 256;
};
void SetBlendWeight(BlendRegisters& registers, int weight);

// Groups in the whole-byte part of a row of `width` pixels: floor(3w / 8).
inline std::size_t GroupsForWidth(int width) {
    return width > 0 ? std::size_t(width) * 3 / 8 : 0;
}

// out = (W * p + (256 - W) * q) >> 8 per byte. `out` may be `p` or `q`.
void BlendWeighted(const std::uint8_t* p, const std::uint8_t* q, std::size_t groups, int weight,
                   std::uint8_t* out);
void BlendWeighted(const std::uint8_t* p, const std::uint8_t* q, std::size_t groups,
                   const BlendRegisters& registers, std::uint8_t* out);
// Whole pictures: every common row, floor(3w / 8) groups of the common width.
void BlendWeighted(const Surface& p, const Surface& q, int weight, Surface& out);
// A rectangle at (x, y) of p and q into the same place of out, clipped to all
// three; the rectangle's byte width is cut to whole groups.
void BlendWeightedRect(const Surface& p, const Surface& q, int x, int y, int width, int height, int weight,
                       Surface& out);

// Row form: out = (p * (255 - m)) >> 8 + (q * m) >> 8 per byte, except that a
// group whose eight mask bytes are all 0 copies p exactly. `out` may be `p`.
void BlendMasked(const std::uint8_t* p, const std::uint8_t* q, std::size_t groups, const std::uint8_t* mask,
                 std::uint8_t* out);
// Whole-picture form (the pattern wipe): the formula everywhere, with no
// exception for clear groups.
void BlendMasked(const Surface& p, const Surface& q, const Surface& mask, Surface& out);

// Saturating addition or subtraction of `level` (0 ... 255) on every byte of
// the whole groups of each row; `out` is given the picture's size first.
enum class MaskShiftDirection { Add, Subtract };
void MaskShift(const Surface& picture, int level, MaskShiftDirection direction, Surface& out);

// out = (p * level) >> 8 over the whole groups of each row, level 0 ... 256.
void DimSurface(const Surface& picture, int level, Surface& out);

// A sheet whose left half is the colour and right half the mask, placed with
// its top-left at (x, y) and clipped to the surface.
void PlaceMaskedSide(Surface& surface, int x, int y, const Surface& sheet);
// The same with the colour and the mask in two pictures of the same size.
void PlaceCharacter(Surface& surface, int x, int y, const Surface& colour, const Surface& mask);
// A sheet whose upper half is the colour and lower half the mask. Nothing is
// drawn unless the whole colour part lies inside the surface.
void PlaceMaskedBelow(Surface& surface, int x, int y, const Surface& sheet);

}  // namespace vellum
