/*
 * Keeps up to 1000 rendered glyph cells, with codes and cell bytes in two parallel vectors filled
 * in order. find scans linearly from entry 0, so if a code is stored twice the first copy wins.
 * clear only resets the count.
 */
#include "text/glyph_cache.h"

#include <algorithm>

namespace vellum {

void GlyphCache::Allocate() {
    codes_.assign(kGlyphCacheEntries, 0);
    cells_.assign(std::size_t(kGlyphCacheEntries) * kGlyphCellBytes, 0);
    count_ = 0;
}

const std::uint8_t* GlyphCache::find(std::uint32_t code) const {
    for (int i = 0; i < count_; ++i)
        if (codes_[std::size_t(i)] == code) return cells_.data() + std::size_t(i) * kGlyphCellBytes;
    return nullptr;
}

bool GlyphCache::store(std::uint32_t code, const std::uint8_t* cell) {
    if (!Allocated() || count_ >= kGlyphCacheEntries) return false;
    codes_[std::size_t(count_)] = code;
    std::copy_n(cell, kGlyphCellBytes, cells_.data() + std::size_t(count_) * kGlyphCellBytes);
    ++count_;
    return true;
}

}  // namespace vellum
