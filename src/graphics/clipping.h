#pragma once
#include <algorithm>
#include <cstdint>

namespace vellum {

// Places come from scripts and game data and may lie anywhere an int can
// reach: clipping is done in 64 bits, so no sum or difference overflows.

// The part of a w x h picture placed at (x, y) that falls inside a tw x th
// target, as half-open row and column ranges of the picture.
struct Overlap {
    int firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;
    bool empty() const { return lastRow <= firstRow || lastColumn <= firstColumn; }
};

inline Overlap OverlapOf(std::int64_t x, std::int64_t y, int w, int h, int tw, int th) {
    Overlap o;
    o.firstColumn = int(std::clamp<std::int64_t>(-x, 0, std::max(w, 0)));
    o.lastColumn = int(std::clamp<std::int64_t>(tw - x, 0, std::max(w, 0)));
    o.firstRow = int(std::clamp<std::int64_t>(-y, 0, std::max(h, 0)));
    o.lastRow = int(std::clamp<std::int64_t>(th - y, 0, std::max(h, 0)));
    return o;
}

// a + b, kept within +-2^24: far outside any picture, far from overflow.
inline int AddOffset(std::int64_t a, std::int64_t b) {
    constexpr std::int64_t kLimit = 1 << 24;
    return int(std::clamp<std::int64_t>(a + b, -kLimit, kLimit));
}

}  // namespace vellum
