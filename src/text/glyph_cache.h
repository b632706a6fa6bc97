#pragma once
#include <cstdint>
#include <vector>

namespace vellum {

// A normal glyph cell: 32 x 36 shown, in a working buffer of 72 rows so that
// glyphs reaching below the cell land in rows nobody shows.
constexpr int kGlyphCellWidth = 32;
constexpr int kGlyphCellHeight = 36;
constexpr int kGlyphCellBufferRows = 72;
constexpr int kGlyphCellBytes = kGlyphCellWidth * kGlyphCellBufferRows;  // 2304
// The staff roll's large cell: 56 x 64, no spare rows.
constexpr int kLargeGlyphCellWidth = 56;
constexpr int kLargeGlyphCellHeight = 64;
constexpr int kLargeGlyphCellBytes = kLargeGlyphCellWidth * kLargeGlyphCellHeight;  // 3584

constexpr int kGlyphCacheEntries = 1000;

// Pre-rendered grey cells by character code (lead byte high for a two-byte
// character). Entries are never evicted: once full, further characters are
// rendered each time they are drawn.
class GlyphCache {
  public:
    // Takes the 2,304,000 bytes of cells; until then nothing is cached.
    void Allocate();
    bool Allocated() const { return !cells_.empty(); }
    void clear() { count_ = 0; }
    int count() const { return count_; }
    // The cell of `code`, searched from entry 0; null when absent.
    const std::uint8_t* find(std::uint32_t code) const;
    // Stores a copy of `cell` (kGlyphCellBytes) under `code`; false when full.
    bool store(std::uint32_t code, const std::uint8_t* cell);

  private:
    std::vector<std::uint32_t> codes_;
    std::vector<std::uint8_t> cells_;
    int count_ = 0;
};

}  // namespace vellum
