#include "graphics/blend.h"

#include "graphics/clipping.h"

#include <algorithm>

#include "graphics/blend_kernels.h"
#include "graphics/row_bands.h"

namespace vellum {
namespace {

int ClampWeight(int weight) {
    return std::clamp(weight, 0, 256);
}

int CommonHeight(std::initializer_list<const Surface*> surfaces) {
    int h = surfaces.begin()[0]->height();
    for (const Surface* s : surfaces) h = std::min(h, s->height());
    return h;
}

int CommonWidth(std::initializer_list<const Surface*> surfaces) {
    int w = surfaces.begin()[0]->width();
    for (const Surface* s : surfaces) w = std::min(w, s->width());
    return w;
}

void FitTo(const Surface& picture, Surface& out) {
    if (out.width() != picture.width() || out.height() != picture.height())
        out.resize(picture.width(), picture.height());
}

// A colour part and its mask, each a rectangle `width` x `height` of a
// picture starting at the given column.
struct MaskedSource {
    const Surface& colour;
    int colourColumn;
    const Surface& mask;
    int maskColumn;
    int width;
    int height;
};

// Masked placement clipped on all sides: whole 8-pixel runs go through the
// group blend (24 bytes = 3 groups), the last f mod 8 pixels use one exact sum
// per byte.
void PlaceClipped(Surface& surface, int x, int y, const MaskedSource& src) {
    const Overlap o = OverlapOf(x, y, src.width, src.height, surface.width(), surface.height());
    if (o.empty()) return;
    const int sourceRow = o.firstRow, sourceColumn = o.firstColumn;
    const int height = o.lastRow - o.firstRow, visible = o.lastColumn - o.firstColumn;
    const int left = int(x + std::int64_t(sourceColumn));
    const int top = int(y + std::int64_t(sourceRow));

    const std::size_t groups = std::size_t(visible / 8) * 3;
    const int groupBytes = (visible / 8) * 24;
    const int rowBytes = visible * 3;
    for (int r = 0; r < height; ++r) {
        std::uint8_t* s = surface.row(top + r) + left * 3;
        const std::uint8_t* q = src.colour.row(sourceRow + r) + (src.colourColumn + sourceColumn) * 3;
        const std::uint8_t* m = src.mask.row(sourceRow + r) + (src.maskColumn + sourceColumn) * 3;
        if (groups > 0) BlendMasked(s, q, groups, m, s);
        for (int i = groupBytes; i < rowBytes; ++i)
            s[i] = std::uint8_t(((255u - m[i]) * s[i] + unsigned(q[i]) * m[i]) >> 8);
    }
}

}  // namespace

void SetBlendWeight(BlendRegisters& registers, int weight) {
    registers.weight = ClampWeight(weight);
}

void BlendWeighted(const std::uint8_t* p, const std::uint8_t* q, std::size_t groups, int weight,
                   std::uint8_t* out) {
    ActiveBlendKernels().weighted(p, q, groups, ClampWeight(weight), out);
}

void BlendWeighted(const std::uint8_t* p, const std::uint8_t* q, std::size_t groups,
                   const BlendRegisters& registers, std::uint8_t* out) {
    BlendWeighted(p, q, groups, registers.weight, out);
}

void BlendWeighted(const Surface& p, const Surface& q, int weight, Surface& out) {
    const std::size_t groups = GroupsForWidth(CommonWidth({&p, &q, &out}));
    const int rows = CommonHeight({&p, &q, &out});
    const BlendKernels& kernels = ActiveBlendKernels();
    weight = ClampWeight(weight);
    out.data();  // pixels of its own before the workers write them
    ForEachRowBand(rows, groups * 8, [&](int first, int end) {
        for (int y = first; y < end; ++y) kernels.weighted(p.row(y), q.row(y), groups, weight, out.row(y));
    });
}

void BlendWeightedRect(const Surface& p, const Surface& q, int x, int y, int width, int height, int weight,
                       Surface& out) {
    // In 64 bits, clamped before narrowing: the rectangle may reach anywhere an
    // int does, and a far negative end must stay below the picture.
    const int right = int(std::clamp<std::int64_t>(std::int64_t(x) + width, 0, CommonWidth({&p, &q, &out})));
    const int bottom =
        int(std::clamp<std::int64_t>(std::int64_t(y) + height, 0, CommonHeight({&p, &q, &out})));
    x = std::max(x, 0);
    y = std::max(y, 0);
    if (right <= x || bottom <= y) return;
    const std::size_t groups = GroupsForWidth(right - x);
    const BlendKernels& kernels = ActiveBlendKernels();
    weight = ClampWeight(weight);
    out.data();  // pixels of its own before the workers write them
    ForEachRowBand(bottom - y, groups * 8, [&](int first, int end) {
        for (int r = y + first; r < y + end; ++r)
            kernels.weighted(p.row(r) + x * 3, q.row(r) + x * 3, groups, weight, out.row(r) + x * 3);
    });
}

void BlendMasked(const std::uint8_t* p, const std::uint8_t* q, std::size_t groups, const std::uint8_t* mask,
                 std::uint8_t* out) {
    ActiveBlendKernels().masked(p, q, mask, groups, true, out);
}

void BlendMasked(const Surface& p, const Surface& q, const Surface& mask, Surface& out) {
    const std::size_t groups = GroupsForWidth(CommonWidth({&p, &q, &mask, &out}));
    const int rows = CommonHeight({&p, &q, &mask, &out});
    const BlendKernels& kernels = ActiveBlendKernels();
    out.data();  // pixels of its own before the workers write them
    ForEachRowBand(rows, groups * 8, [&](int first, int end) {
        for (int y = first; y < end; ++y)
            kernels.masked(p.row(y), q.row(y), mask.row(y), groups, false, out.row(y));
    });
}

void MaskShift(const Surface& picture, int level, MaskShiftDirection direction, Surface& out) {
    FitTo(picture, out);
    const std::size_t groups = GroupsForWidth(picture.width());
    const BlendKernels& kernels = ActiveBlendKernels();
    const auto shift = direction == MaskShiftDirection::Add ? kernels.shiftUp : kernels.shiftDown;
    level = std::clamp(level, 0, 255);
    out.data();  // pixels of its own before the workers write them
    ForEachRowBand(picture.height(), groups * 8, [&](int first, int end) {
        for (int y = first; y < end; ++y) shift(picture.row(y), groups, level, out.row(y));
    });
}

void DimSurface(const Surface& picture, int level, Surface& out) {
    FitTo(picture, out);
    const std::size_t groups = GroupsForWidth(picture.width());
    const BlendKernels& kernels = ActiveBlendKernels();
    level = std::clamp(level, 0, 256);
    out.data();  // pixels of its own before the workers write them
    ForEachRowBand(picture.height(), groups * 8, [&](int first, int end) {
        for (int y = first; y < end; ++y) kernels.dim(picture.row(y), groups, level, out.row(y));
    });
}

void PlaceMaskedSide(Surface& surface, int x, int y, const Surface& sheet) {
    const int half = sheet.width() / 2;
    PlaceClipped(surface, x, y, MaskedSource{sheet, 0, sheet, half, half, sheet.height()});
}

void PlaceCharacter(Surface& surface, int x, int y, const Surface& colour, const Surface& mask) {
    // A mask smaller than its colour picture only covers the common part.
    const int width = std::min(colour.width(), mask.width());
    const int height = std::min(colour.height(), mask.height());
    PlaceClipped(surface, x, y, MaskedSource{colour, 0, mask, 0, width, height});
}

void PlaceMaskedBelow(Surface& surface, int x, int y, const Surface& sheet) {
    const int width = sheet.width();
    const int height = sheet.height() / 2;
    // Negative positions are refused as well: the placement is not clipped.
    if (x < 0 || y < 0 || std::int64_t(x) + width > surface.width() ||
        std::int64_t(y) + height > surface.height())
        return;
    const std::size_t groups = GroupsForWidth(width);
    for (int r = 0; r < height; ++r) {
        std::uint8_t* s = surface.row(y + r) + x * 3;
        BlendMasked(s, sheet.row(r), groups, sheet.row(height + r), s);
    }
}

}  // namespace vellum
