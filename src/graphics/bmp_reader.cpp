/*
 * Decodes a BMP file held in memory into a 24-bit Surface. ReadHeader checks the signature, reads
 * either the 12-byte core header or an info header of 40 bytes or more, validates depth,
 * compression and size, and then ReadTables locates the masks and the palette. Uncompressed rows
 * go through DecodeRow and run-length data through RleDecoder; both write through a PixelWriter
 * that maps stored rows to picture rows and turns palette indices or packed pixels into three
 * bytes. The target is only replaced after a full success.
 */
#include "graphics/bmp_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "base/bytes.h"

namespace vellum {
namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::uint32_t kCoreHeaderBytes = 12;  // the old OS/2 header: 16-bit sizes, 3-byte palette
constexpr std::uint32_t kInfoHeaderBytes = 40;  // BITMAPINFOHEADER; V4 and V5 extend it
// Either side may be at most 16384 pixels.
constexpr int kMaxSide = 1 << 14;
// A compressed picture may claim any size in a few bytes: its pixels are
// bounded here, far above any screen picture.
constexpr std::uint64_t kMaxPixels = std::uint64_t(1) << 25;

// The compression codes as stored in the info header.
enum Compression : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

struct BmpHeader {
    std::uint32_t pixelOffset = 0;
    std::uint32_t headerSize = 0;
    int width = 0;
    int height = 0;  // rows, always positive
    bool topDown = false;
    int bitCount = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t paletteCount = 0;
    // Info-header palette entries have a fourth unused byte; core-header entries are 3 bytes.
    std::uint32_t paletteEntryBytes = 4;
    std::uint64_t tablesEnd = 0;           // where the masks and the palette end
    std::array<std::uint32_t, 3> masks{};  // red, green, blue of 16 and 32 bits per pixel
};

bool ValidDepth(int bits, std::uint32_t compression) {
    switch (compression) {
        case kRgb:
            return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
        case kRle8:
            return bits == 8;
        case kRle4:
            return bits == 4;
        case kBitFields:
        case kAlphaBitFields:
            return bits == 16 || bits == 32;
        default:
            return false;
    }
}

void ReadCoreHeader(const std::uint8_t* p, BmpHeader& h, int& width, int& height, int& planes) {
    // The core header's 16-bit sizes are unsigned, so such a picture is never top-down.
    width = LoadU16(p + 18);
    height = LoadU16(p + 20);
    planes = LoadU16(p + 22);
    h.bitCount = LoadU16(p + 24);
    h.paletteEntryBytes = 3;
}

void ReadInfoHeader(const std::uint8_t* p, BmpHeader& h, int& width, int& height, int& planes) {
    // Read as signed: a negative height marks rows stored top to bottom.
    width = std::int32_t(LoadU32(p + 18));
    height = std::int32_t(LoadU32(p + 22));
    planes = LoadU16(p + 26);
    h.bitCount = LoadU16(p + 28);
    h.compression = LoadU32(p + 30);
    // A palette count of 0 means the full palette for the depth, settled in ReadTables.
    h.paletteCount = LoadU32(p + 46);
}

// The masks follow a 40-byte header and are part of the longer ones; the
// palette (up to 8 bits per pixel) follows both.
bool ReadTables(std::span<const std::uint8_t> bytes, BmpHeader& h) {
    std::uint64_t end = kFileHeaderBytes + std::uint64_t(h.headerSize);
    if (h.compression == kBitFields || h.compression == kAlphaBitFields) {
        // The masks are read at byte 54, straight after a 40-byte info header, whatever the
        // header's length.
        const std::uint64_t maskEnd = kFileHeaderBytes + kInfoHeaderBytes + 12;
        if (maskEnd > bytes.size()) return false;
        for (std::size_t i = 0; i < 3; ++i) h.masks[i] = LoadU32(bytes.data() + 54 + 4 * i);
        // Only a 40-byte header has the masks as extra bytes after it: three of them, or four (16
        // bytes) with alpha bit fields.
        if (h.headerSize == kInfoHeaderBytes) end += h.compression == kAlphaBitFields ? 16 : 12;
    } else if (h.bitCount == 16) {
        // Default packing without bit fields: 5-5-5 at 16 bits, 8-8-8 at 32.
        h.masks = {0x7C00, 0x03E0, 0x001F};
    } else if (h.bitCount == 32) {
        h.masks = {0xFF0000, 0x00FF00, 0x0000FF};
    }
    if (h.bitCount <= 8) {
        // For example, 4 bits allow at most 16 entries, and a count of 0 becomes 16.
        const std::uint32_t most = 1u << h.bitCount;
        if (h.paletteCount == 0) h.paletteCount = most;
        if (h.paletteCount > most) return false;
        end += std::uint64_t(h.paletteCount) * h.paletteEntryBytes;
    } else {
        h.paletteCount = 0;  // an optional palette of a deep picture is not needed
    }
    h.tablesEnd = end;
    // The pixel data must start after the tables and inside the file; its length is checked by the
    // decoders.
    return end <= bytes.size() && h.pixelOffset >= end && h.pixelOffset <= bytes.size();
}

bool ReadHeader(std::span<const std::uint8_t> bytes, BmpHeader& h) {
    // 26 bytes cover a core header; the header-size check below guarantees the 54 an info header
    // reads.
    if (bytes.size() < kFileHeaderBytes + kCoreHeaderBytes) return false;
    const std::uint8_t* p = bytes.data();
    if (p[0] != 'B' || p[1] != 'M') return false;
    h.pixelOffset = LoadU32(p + 10);
    h.headerSize = LoadU32(p + 14);
    // The subtraction cannot underflow after the size check above.
    if (h.headerSize > bytes.size() - kFileHeaderBytes) return false;
    int width = 0, height = 0, planes = 0;
    if (h.headerSize == kCoreHeaderBytes) {
        ReadCoreHeader(p, h, width, height, planes);
    } else if (h.headerSize >= kInfoHeaderBytes) {
        ReadInfoHeader(p, h, width, height, planes);
    } else {
        return false;
    }
    if (planes != 1 || !ValidDepth(h.bitCount, h.compression)) return false;
    if (width <= 0 || width > kMaxSide || height == 0 || height < -kMaxSide || height > kMaxSide)
        return false;
    h.width = width;
    h.topDown = height < 0;
    h.height = height < 0 ? -height : height;
    // For example, 8192 x 8192 is 2^26 pixels and is refused, so a 16384-pixel side is only
    // accepted with the other at most 2048.
    if (std::uint64_t(h.width) * std::uint64_t(h.height) > kMaxPixels) return false;
    return ReadTables(bytes, h);
}

// One channel of a packed pixel, scaled to 0 ... 255 whatever its width.
std::uint8_t Channel(std::uint32_t pixel, std::uint32_t mask) {
    // A zero mask means the channel is absent and reads as 0.
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const std::uint32_t top = mask >> shift;
    const int width = int(std::bit_width(top));
    const std::uint32_t value = (pixel & mask) >> shift;
    // Wide channels keep their top 8 bits; narrow ones are rounded onto 0 ... 255, e.g. a 5-bit
    // value 16 gives (4080 + 15) / 31 = 132 and 31 gives 255.
    if (width >= 8) return std::uint8_t(value >> (width - 8));
    return std::uint8_t((value * 255 + top / 2) / top);
}

class PixelWriter {
  public:
    // The palette ends at tablesEnd, so its start is found by stepping back over its entries.
    PixelWriter(const BmpHeader& h, std::span<const std::uint8_t> bytes, Surface& picture)
        : h_(h),
          palette_(bytes.data() + h.tablesEnd - std::uint64_t(h.paletteCount) * h.paletteEntryBytes),
          picture_(picture) {}

    // Row `fileRow` as stored (0 is the first row of the file).
    std::uint8_t* Row(int fileRow) { return picture_.row(h_.topDown ? fileRow : h_.height - 1 - fileRow); }

    void Index(std::uint8_t* out, std::uint32_t index) const {
        // An index past the palette reads as its first entry rather than past the table.
        if (index >= h_.paletteCount) index = 0;
        // Only the first three bytes of an entry are copied, keeping their stored order.
        const std::uint8_t* entry = palette_ + std::size_t(index) * h_.paletteEntryBytes;
        out[0] = entry[0];
        out[1] = entry[1];
        out[2] = entry[2];
    }
    void Packed(std::uint8_t* out, std::uint32_t pixel) const {
        // The masks are red, green, blue, so the blue channel goes to byte 0, the same order as
        // 24-bit pixels in the file.
        out[0] = Channel(pixel, h_.masks[2]);
        out[1] = Channel(pixel, h_.masks[1]);
        out[2] = Channel(pixel, h_.masks[0]);
    }

  private:
    const BmpHeader& h_;
    const std::uint8_t* palette_;
    Surface& picture_;
};

void DecodeRow(const BmpHeader& h, const PixelWriter& writer, const std::uint8_t* in, std::uint8_t* out) {
    for (int x = 0; x < h.width; ++x, out += 3) {
        switch (h.bitCount) {
            case 1:
                // One bit per pixel, the most significant bit first.
                writer.Index(out, (in[x / 8] >> (7 - x % 8)) & 1);
                break;
            case 4:
                // The high nibble holds the left pixel.
                writer.Index(out, (in[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F);
                break;
            case 8:
                writer.Index(out, in[x]);
                break;
            case 16:
                writer.Packed(out, LoadU16(in + 2 * x));
                break;
            case 24:
                out[0] = in[x * 3];
                out[1] = in[x * 3 + 1];
                out[2] = in[x * 3 + 2];
                break;
            default:
                // Only 32 bits reach here, as ValidDepth admits no other depth.
                writer.Packed(out, LoadU32(in + 4 * x));
                break;
        }
    }
}

bool DecodeUncompressed(std::span<const std::uint8_t> bytes, const BmpHeader& h, PixelWriter& writer) {
    // Stored rows are padded to 4 bytes: width 3 at 24 bits is 72 bits, rounded up to 3 words or
    // 12 bytes.
    const std::uint64_t rowBytes = ((std::uint64_t(h.width) * std::uint64_t(h.bitCount) + 31) / 32) * 4;
    // The whole pixel array is checked once, so DecodeRow reads without further bounds checks.
    if (std::uint64_t(h.pixelOffset) + rowBytes * std::uint64_t(h.height) > bytes.size()) return false;
    for (int fileRow = 0; fileRow < h.height; ++fileRow)
        DecodeRow(h, writer, bytes.data() + h.pixelOffset + rowBytes * std::uint64_t(fileRow),
                  writer.Row(fileRow));
    return true;
}

// Run-length data: runs of one index (two alternating ones at 4 bits),
// literal stretches padded to two bytes, line ends, jumps and the end mark.
// Pixels it never reaches stay black; anything past the picture's edges is
// dropped. False when the data ends before its end mark.
class RleDecoder {
  public:
    // ReadTables has already made sure pixelOffset lies within the file, so the subspan is valid.
    RleDecoder(std::span<const std::uint8_t> bytes, const BmpHeader& h, PixelWriter& writer)
        : in_(bytes.subspan(h.pixelOffset)), h_(h), writer_(writer) {}

    bool Run() {
        while (Has(2)) {
            const std::uint8_t count = in_[at_], value = in_[at_ + 1];
            at_ += 2;
            if (count > 0) {
                // An encoded run: count pixels of one index, alternating high and low nibbles at 4
                // bits.
                for (int i = 0; i < count; ++i) Put(Nibble(value, i));
            } else if (value == 0) {
                // End of line; y is capped at the height, so anything after the last row is
                // dropped by Put.
                x_ = 0;
                y_ = std::min(y_ + 1, h_.height);
            } else if (value == 1) {
                // The end-of-bitmap mark is the only successful exit.
                return true;
            } else if (value == 2) {
                // A jump needs two more bytes: right and down offsets, each capped at the
                // picture's edge.
                if (!Has(2)) return false;
                x_ = std::min(x_ + in_[at_], h_.width);
                y_ = std::min(y_ + in_[at_ + 1], h_.height);
                at_ += 2;
            } else if (!Literal(value)) {
                return false;
            }
        }
        return false;
    }

  private:
    bool Has(std::size_t n) const { return at_ + n <= in_.size(); }
    std::uint32_t Nibble(std::uint8_t byte, int i) const {
        if (h_.bitCount == 8) return byte;
        return i % 2 == 0 ? byte >> 4 : byte & 0x0F;
    }
    bool Literal(int count) {
        // At 4 bits two pixels share a byte: count 5 takes 3 bytes, padded to 4.
        const std::size_t stored = h_.bitCount == 8 ? std::size_t(count) : std::size_t(count + 1) / 2;
        const std::size_t padded = (stored + 1) & ~std::size_t(1);
        if (!Has(padded)) return false;
        for (int i = 0; i < count; ++i)
            Put(Nibble(in_[at_ + (h_.bitCount == 8 ? std::size_t(i) : std::size_t(i / 2))], i));
        at_ += padded;
        return true;
    }
    void Put(std::uint32_t index) {
        // A pixel past an edge is dropped and x does not advance.
        if (x_ >= h_.width || y_ >= h_.height) return;
        writer_.Index(writer_.Row(y_) + std::size_t(x_) * 3, index);
        ++x_;
    }

    std::span<const std::uint8_t> in_;
    std::size_t at_ = 0;
    const BmpHeader& h_;
    PixelWriter& writer_;
    int x_ = 0, y_ = 0;  // y counts rows as stored
};

}  // namespace

bool DecodeBmp(std::span<const std::uint8_t> bytes, Surface& target) {
    BmpHeader h;
    if (!ReadHeader(bytes, h)) return false;
    Surface picture(h.width, h.height);
    PixelWriter writer(h, bytes, picture);
    const bool decoded = h.compression == kRle8 || h.compression == kRle4
                             ? RleDecoder(bytes, h, writer).Run()
                             : DecodeUncompressed(bytes, h, writer);
    if (!decoded) return false;
    // The picture is moved in only after decoding succeeds; on any failure the target keeps its
    // old contents.
    target = std::move(picture);
    return true;
}

}  // namespace vellum
