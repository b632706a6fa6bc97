#include "graphics/bmp_reader.h"

#include <cstdint>

#include "base/bytes.h"

namespace vellum {
namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::size_t kInfoHeaderBytes = 40;  // the smallest header that carries the fields read here
constexpr int kMaxSide = 1 << 14;

struct BmpHeader {
    std::uint32_t pixelOffset = 0;
    std::uint32_t headerSize = 0;
    int width = 0;
    int height = 0;  // rows, always positive
    bool topDown = false;
    int bitCount = 0;
    std::uint32_t paletteCount = 0;
};

bool ReadHeader(std::span<const std::uint8_t> bytes, BmpHeader& h) {
    if (bytes.size() < kFileHeaderBytes + kInfoHeaderBytes) return false;
    const std::uint8_t* p = bytes.data();
    if (p[0] != 'B' || p[1] != 'M') return false;
    h.pixelOffset = LoadU32(p + 10);
    h.headerSize = LoadU32(p + 14);
    if (h.headerSize < kInfoHeaderBytes || h.headerSize > bytes.size() - kFileHeaderBytes) return false;
    const auto width = std::int32_t(LoadU32(p + 18));
    const auto height = std::int32_t(LoadU32(p + 22));
    const int planes = LoadU16(p + 26);
    h.bitCount = LoadU16(p + 28);
    const std::uint32_t compression = LoadU32(p + 30);
    h.paletteCount = LoadU32(p + 46);
    if (planes != 1 || compression != 0) return false;
    if (h.bitCount != 24 && h.bitCount != 8 && h.bitCount != 4) return false;
    if (width <= 0 || width > kMaxSide || height == 0 || height < -kMaxSide || height > kMaxSide)
        return false;
    h.width = width;
    h.topDown = height < 0;
    h.height = height < 0 ? -height : height;
    if (h.bitCount != 24) {
        const std::uint32_t most = 1u << h.bitCount;
        if (h.paletteCount == 0) h.paletteCount = most;
        if (h.paletteCount > most) return false;
    } else {
        h.paletteCount = 0;
    }
    return true;
}

}  // namespace

bool DecodeBmp(std::span<const std::uint8_t> bytes, Surface& target) {
    BmpHeader h;
    if (!ReadHeader(bytes, h)) return false;
    const std::uint64_t paletteStart = kFileHeaderBytes + std::uint64_t(h.headerSize);
    const std::uint64_t paletteEnd = paletteStart + std::uint64_t(h.paletteCount) * 4;
    const std::uint64_t rowBytes = ((std::uint64_t(h.width) * std::uint64_t(h.bitCount) + 31) / 32) * 4;
    const std::uint64_t pixelEnd = std::uint64_t(h.pixelOffset) + rowBytes * std::uint64_t(h.height);
    if (paletteEnd > bytes.size() || h.pixelOffset < paletteEnd || pixelEnd > bytes.size()) return false;

    const std::uint8_t* palette = bytes.data() + paletteStart;
    Surface picture(h.width, h.height);
    for (int y = 0; y < h.height; ++y) {
        const int fileRow = h.topDown ? y : h.height - 1 - y;
        const std::uint8_t* in = bytes.data() + h.pixelOffset + rowBytes * std::uint64_t(fileRow);
        std::uint8_t* out = picture.row(y);
        for (int x = 0; x < h.width; ++x, out += 3) {
            if (h.bitCount == 24) {
                out[0] = in[x * 3];
                out[1] = in[x * 3 + 1];
                out[2] = in[x * 3 + 2];
                continue;
            }
            std::uint32_t index = h.bitCount == 8 ? in[x] : (in[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0f;
            // An index past the palette reads as its first entry rather than past the table.
            if (index >= h.paletteCount) index = 0;
            out[0] = palette[index * 4];
            out[1] = palette[index * 4 + 1];
            out[2] = palette[index * 4 + 2];
        }
    }
    target = std::move(picture);
    return true;
}

}  // namespace vellum
