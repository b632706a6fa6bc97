/*
 * Tests DecodeBmp on bitmap files built in memory. MakeBmp writes the 3 × 2 reference picture in a
 * chosen Form (depth, header size, compression, channel masks, row order). Expected says what each
 * pixel must decode to, and each form is checked pixel by pixel and against every truncated copy.
 * Further cases corrupt single header fields, shorten the palette, and feed 8- and 4-bit
 * run-length data built by MakeRleBmp. Decoded pixels hold three bytes, in the same order as
 * kColours.
 */
#include "graphics/bmp_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace vellum {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Both helpers write little-endian, low byte first.
void PutU16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}
void PutU32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

// The reference picture, 3 x 2: pixel (x, y) has the colour index y * 3 + x.
constexpr std::array<std::array<std::uint8_t, 3>, 6> kColours = {
    {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {100, 110, 120}, {130, 140, 150}, {160, 170, 180}}};
constexpr int kWidth = 3;
constexpr int kHeight = 2;

// How a test bitmap is stored.
struct Form {
    const char* name;
    int bits;                              // 1, 4, 8, 16, 24 or 32
    std::uint32_t compression = 0;         // 0 plain, 3 channel masks
    std::uint32_t headerSize = 40;         // 12, 40, 108 (V4) or 124 (V5)
    std::array<std::uint32_t, 3> masks{};  // red, green, blue; with compression 3
    bool topDown = false;
};

constexpr std::array<std::uint32_t, 3> k555{0x7C00, 0x03E0, 0x001F};

// A channel kept in `bits` bits and stretched back to 0 ... 255.
int Kept(int value, std::uint32_t mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const std::uint32_t top = mask >> shift;
    int bits = 0;
    while (top >> bits) ++bits;
    if (bits >= 8) return value;
    const int stored = value >> (8 - bits);
    return (stored * 255 + int(top / 2)) / int(top);
}

// Each channel keeps its top bits and is placed at its mask's lowest set bit. With 0xF800, red 30
// becomes 30 >> 3 = 3, shifted left by 11.
std::uint32_t Packed(const std::array<std::uint8_t, 3>& bgr, const std::array<std::uint32_t, 3>& masks) {
    std::uint32_t pixel = 0;
    for (std::size_t c = 0; c < 3; ++c) {  // masks are red, green, blue; colours blue, green, red
        const std::uint32_t mask = masks[c];
        int shift = 0, bits = 0;
        while (!((mask >> shift) & 1)) ++shift;
        while ((mask >> shift) >> bits) ++bits;
        const std::uint32_t value = bits >= 8 ? bgr[2 - c] : bgr[2 - c] >> (8 - bits);
        pixel |= value << shift;
    }
    return pixel;
}

std::array<std::uint32_t, 3> MasksOf(const Form& f) {
    if (f.compression == 3) return f.masks;
    // Without compression 3, 16-bit pixels use the 5-5-5 layout and 32-bit pixels use one byte per
    // channel.
    return f.bits == 16 ? k555 : std::array<std::uint32_t, 3>{0xFF0000, 0xFF00, 0xFF};
}

// A bitmap file of the reference picture in form `f`.
Bytes MakeBmp(const Form& f) {
    // The 12-byte core header has 16-bit width and height fields and 3-byte palette entries.
    const bool core = f.headerSize == 12;
    const std::uint32_t entryBytes = core ? 3 : 4;
    // The old header has no colour count: its palette is always full.
    const std::uint32_t paletteEntries = f.bits > 8 ? 0 : core ? 1u << f.bits : f.bits == 1 ? 2 : 6;
    // After a 40-byte header the three masks follow as 12 extra bytes. V4 and V5 headers hold them
    // inside. Either way they start at offset 54.
    const std::uint32_t maskBytes = f.compression == 3 && f.headerSize == 40 ? 12 : 0;
    // Rows are padded to whole 4-byte words: 3 pixels at 4 bits is 12 bits, so 4 bytes; at 24 bits
    // it is 9 bytes, padded to 12.
    const std::uint32_t rowBytes = ((kWidth * std::uint32_t(f.bits) + 31) / 32) * 4;
    const std::uint32_t tables = 14 + f.headerSize + maskBytes;
    const std::uint32_t offset = tables + paletteEntries * entryBytes;
    Bytes b(offset + rowBytes * kHeight, 0);
    b[0] = 'B';
    b[1] = 'M';
    PutU32(b, 2, std::uint32_t(b.size()));
    PutU32(b, 10, offset);
    PutU32(b, 14, f.headerSize);
    if (core) {
        PutU16(b, 18, kWidth);
        PutU16(b, 20, kHeight);
        PutU16(b, 22, 1);
        PutU16(b, 24, std::uint32_t(f.bits));
    } else {
        PutU32(b, 18, kWidth);
        // A negative height marks top-down row order.
        PutU32(b, 22, std::uint32_t(f.topDown ? -kHeight : kHeight));
        PutU16(b, 26, 1);
        PutU16(b, 28, std::uint32_t(f.bits));
        PutU32(b, 30, f.compression);
        PutU32(b, 46, paletteEntries);
        if (f.compression == 3)
            for (std::size_t i = 0; i < 3; ++i) PutU32(b, 54 + 4 * i, f.masks[i]);
    }
    for (std::uint32_t i = 0; i < std::min<std::uint32_t>(paletteEntries, 6); ++i)
        for (std::uint32_t c = 0; c < 3; ++c) b[tables + i * entryBytes + c] = kColours[i][c];
    for (int y = 0; y < kHeight; ++y) {
        const int fileRow = f.topDown ? y : kHeight - 1 - y;
        std::uint8_t* row = b.data() + offset + rowBytes * std::uint32_t(fileRow);
        for (int x = 0; x < kWidth; ++x) {
            // One bit holds two colours: the 1-bit picture is a checkerboard of entries 0 and 1.
            const int index = f.bits == 1 ? (x + y) % 2 : y * kWidth + x;
            const auto& colour = kColours[std::size_t(index)];
            if (f.bits == 1) {
                // The leftmost pixel takes the high bit. At 4 bits it takes the high nibble.
                row[x / 8] |= std::uint8_t(index << (7 - x % 8));
            } else if (f.bits == 4) {
                row[x / 2] |= std::uint8_t(index << (x % 2 == 0 ? 4 : 0));
            } else if (f.bits == 8) {
                row[x] = std::uint8_t(index);
            } else if (f.bits == 24) {
                for (int c = 0; c < 3; ++c) row[x * 3 + c] = colour[std::size_t(c)];
            } else {
                const std::uint32_t pixel =
                    Packed(colour, MasksOf(f)) | (f.bits == 32 && f.compression == 0 ? 0xAA000000u : 0);
                for (int k = 0; k < f.bits / 8; ++k)
                    row[x * (f.bits / 8) + k] = std::uint8_t(pixel >> (8 * k));
            }
        }
    }
    return b;
}

// What form `f` keeps of pixel (x, y) of the reference picture.
std::array<int, 3> Expected(const Form& f, int x, int y) {
    const auto& colour = kColours[std::size_t(f.bits == 1 ? (x + y) % 2 : y * kWidth + x)];
    if (f.bits <= 8 || f.bits == 24) return {colour[0], colour[1], colour[2]};
    const auto masks = MasksOf(f);
    // The masks run red, green, blue while colours run blue, green, red, hence the reversed mask
    // indices.
    return {Kept(colour[0], masks[2]), Kept(colour[1], masks[1]), Kept(colour[2], masks[0])};
}

class BmpFormTest : public ::testing::TestWithParam<Form> {};

TEST_P(BmpFormTest, ReadsEveryPixelInPlace) {
    const Bytes file = MakeBmp(GetParam());
    Surface picture;
    ASSERT_TRUE(DecodeBmp(file, picture));
    ASSERT_EQ(picture.width(), kWidth);
    ASSERT_EQ(picture.height(), kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(picture.row(y)[x * 3 + c], Expected(GetParam(), x, y)[std::size_t(c)])
                    << "pixel " << x << "," << y << " channel " << c;
}

TEST_P(BmpFormTest, RefusesEveryCutShortFileAndLeavesTheTargetAlone) {
    const Bytes file = MakeBmp(GetParam());
    // Every prefix, from empty to one byte short, must be refused, and the 1 × 1 target must stay
    // as it was.
    for (std::size_t size = 0; size < file.size(); ++size) {
        Surface picture(1, 1);
        EXPECT_FALSE(DecodeBmp(std::span(file.data(), size), picture)) << "cut at " << size;
        EXPECT_EQ(picture.width(), 1);
    }
}

constexpr std::array<std::uint32_t, 3> k565{0xF800, 0x07E0, 0x001F};
// Blue, green, red, alpha in the bytes of each pixel, high to low: not the default order.
constexpr std::array<std::uint32_t, 3> kRgbaHigh{0x0000FF00, 0x00FF0000, 0xFF000000};

INSTANTIATE_TEST_SUITE_P(
    Forms, BmpFormTest,
    ::testing::Values(Form{"Bits24BottomUp", 24}, Form{"Bits24TopDown", 24, 0, 40, {}, true},
                      Form{"Bits8BottomUp", 8}, Form{"Bits8TopDown", 8, 0, 40, {}, true}, Form{"Bits4", 4},
                      Form{"Bits4TopDown", 4, 0, 40, {}, true}, Form{"Bits1", 1},
                      Form{"Bits8CoreHeader", 8, 0, 12}, Form{"Bits16Plain555", 16},
                      Form{"Bits16Masks565", 16, 3, 40, k565}, Form{"Bits16Masks565V4", 16, 3, 108, k565},
                      Form{"Bits32Plain", 32}, Form{"Bits32PlainV5", 32, 0, 124},
                      Form{"Bits32Masks", 32, 3, 40, kRgbaHigh},
                      Form{"Bits32MasksV5TopDown", 32, 3, 124, kRgbaHigh, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BmpReaderTest, RefusesHeadersThatDoNotFitTheFile) {
    struct Case {
        const char* what;
        std::size_t at;
        int width;  // 2 or 4 bytes
        std::uint32_t value;
    } const cases[] = {
        {"not a bitmap", 0, 2, 'X' | ('X' << 8)}, {"pixels past the end", 10, 4, 0xFFFFFF00u},
        {"pixels inside the palette", 10, 4, 54}, {"header larger than the file", 14, 4, 0x7FFFFFFFu},
        {"header too small", 14, 4, 12},          {"no width", 18, 4, 0},
        {"negative width", 18, 4, 0xFFFFFFFDu},   {"huge height", 22, 4, 0x7FFFFFFFu},
        {"lowest height", 22, 4, 0x80000000u},    {"two planes", 26, 2, 2},
        {"12 bits per pixel", 28, 2, 12},         {"unknown compression", 30, 4, 4},
        {"masks on 8 bits per pixel", 30, 4, 3},  {"more colours than the depth holds", 46, 4, 257},
    };
    for (const Case& c : cases) {
        Bytes file = MakeBmp(Form{"8", 8});
        if (c.width == 2)
            PutU16(file, c.at, c.value);
        else
            PutU32(file, c.at, c.value);
        Surface picture;
        EXPECT_FALSE(DecodeBmp(file, picture)) << c.what;
    }
}

TEST(BmpReaderTest, AnIndexPastAShortPaletteReadsTheFirstEntry) {
    // The file is top-down with two declared colours. Pixel (2, 1) has index 5, past the palette,
    // and reads entry 0. Pixel (1, 0) has index 1 and reads entry 1.
    Bytes file = MakeBmp(Form{"8", 8, 0, 40, {}, true});
    PutU32(file, 46, 2);  // only two of the six entries are declared
    Surface picture;
    ASSERT_TRUE(DecodeBmp(file, picture));
    EXPECT_EQ(picture.row(1)[2 * 3], kColours[0][0]);
    EXPECT_EQ(picture.row(0)[1 * 3], kColours[1][0]);
}

// Run-length data for a 4 x 3 picture with the reference palette, rows from
// the bottom; each case gives the colour indices it makes (top row first,
// -1 for a pixel the data never reaches, which stays black).
struct RleCase {
    const char* what;
    int bits;  // 8 or 4
    Bytes data;
    std::array<std::array<int, 4>, 3> rows;
};

// Compression is 1 for 8 bits and 2 for 4 bits. The six-entry palette ends at offset 78, where the
// data is appended.
Bytes MakeRleBmp(int bits, const Bytes& data) {
    const std::uint32_t offset = 14 + 40 + 6 * 4;
    Bytes b(offset, 0);
    b[0] = 'B';
    b[1] = 'M';
    PutU32(b, 10, offset);
    PutU32(b, 14, 40);
    PutU32(b, 18, 4);
    PutU32(b, 22, 3);
    PutU16(b, 26, 1);
    PutU16(b, 28, std::uint32_t(bits));
    PutU32(b, 30, bits == 8 ? 1 : 2);
    PutU32(b, 46, 6);
    for (std::uint32_t i = 0; i < 6; ++i)
        for (std::uint32_t c = 0; c < 3; ++c) b[54 + i * 4 + c] = kColours[i][c];
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

TEST(BmpReaderTest, ReadsRunLengthData) {
    // A pair (n, c) draws n pixels of c. (0, 0) ends a line, (0, 1) ends the picture, (0, 2, dx,
    // dy) jumps, and (0, n) begins n literal indices. Trace of the jump case: (1, 1) puts index 1
    // at x 0 of the bottom row. (0, 2, 1, 1) moves right 1 and up 1 to x 2 of the middle row, and
    // (1, 2) draws index 2 there.
    const RleCase cases[] = {
        {"runs and line ends",
         8,
         {4, 1, 0, 0, 2, 2, 2, 3, 0, 0, 4, 5, 0, 1},
         {{{5, 5, 5, 5}, {2, 2, 3, 3}, {1, 1, 1, 1}}}},
        {"a literal stretch padded to two bytes",
         8,
         {0, 3, 1, 2, 3, 0, 1, 4, 0, 1},
         {{{-1, -1, -1, -1}, {-1, -1, -1, -1}, {1, 2, 3, 4}}}},
        {"a jump, and the end before the picture is full",
         8,
         {1, 1, 0, 2, 1, 1, 1, 2, 0, 1},
         {{{-1, -1, -1, -1}, {-1, -1, 2, -1}, {1, -1, -1, -1}}}},
        {"runs past the row's end are cut",
         8,
         {9, 3, 0, 0, 0, 1},
         {{{-1, -1, -1, -1}, {-1, -1, -1, -1}, {3, 3, 3, 3}}}},
        {"a jump past the picture drops the rest",
         8,
         {0, 2, 0, 9, 5, 1, 0, 1},
         {{{-1, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}}}},
        {"4 bits: runs alternate two colours",
         4,
         {4, 0x12, 0, 0, 3, 0x45, 0, 1},
         {{{-1, -1, -1, -1}, {4, 5, 4, -1}, {1, 2, 1, 2}}}},
        {"4 bits: a literal stretch of three",
         4,
         {0, 3, 0x53, 0x20, 0, 1},
         {{{-1, -1, -1, -1}, {-1, -1, -1, -1}, {5, 3, 2, -1}}}},
    };
    for (const RleCase& c : cases) {
        SCOPED_TRACE(c.what);
        Surface picture;
        ASSERT_TRUE(DecodeBmp(MakeRleBmp(c.bits, c.data), picture));
        ASSERT_EQ(picture.width(), 4);
        ASSERT_EQ(picture.height(), 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) {
                // rows lists the top row first, although the data starts at the bottom. -1 expects
                // blue 0 because those pixels stay black.
                const int index = c.rows[std::size_t(y)][std::size_t(x)];
                const std::uint8_t blue = index < 0 ? 0 : kColours[std::size_t(index)][0];
                EXPECT_EQ(picture.row(y)[x * 3], blue) << x << "," << y;
            }
    }
}

TEST(BmpReaderTest, RefusesRunLengthDataWithoutItsEnd) {
    const Bytes cases[] = {
        {4, 1, 0, 0},  // no end mark
        {0, 5, 1, 2},  // a literal stretch longer than the data
        {0, 2, 1},     // a jump without its distances
        {4},           // half a pair
    };
    // Each stream must be refused, and the target must stay 1 × 1.
    for (const Bytes& data : cases) {
        Surface picture(1, 1);
        EXPECT_FALSE(DecodeBmp(MakeRleBmp(8, data), picture)) << data.size();
        EXPECT_EQ(picture.width(), 1);
    }
}

}  // namespace
}  // namespace vellum
