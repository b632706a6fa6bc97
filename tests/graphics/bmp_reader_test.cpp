#include "graphics/bmp_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace vellum {
namespace {

using Bytes = std::vector<std::uint8_t>;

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

// A bitmap file of the reference picture at `bits` per pixel (24, 8 or 4).
Bytes MakeBmp(int bits, bool topDown) {
    const std::uint32_t paletteEntries = bits == 24 ? 0 : 6;
    const std::uint32_t rowBytes = ((kWidth * bits + 31) / 32) * 4;
    const std::uint32_t offset = 14 + 40 + paletteEntries * 4;
    Bytes b(offset + rowBytes * kHeight, 0);
    b[0] = 'B';
    b[1] = 'M';
    PutU32(b, 2, std::uint32_t(b.size()));
    PutU32(b, 10, offset);
    PutU32(b, 14, 40);
    PutU32(b, 18, kWidth);
    PutU32(b, 22, std::uint32_t(topDown ? -kHeight : kHeight));
    PutU16(b, 26, 1);
    PutU16(b, 28, std::uint32_t(bits));
    PutU32(b, 46, paletteEntries);
    for (std::uint32_t i = 0; i < paletteEntries; ++i)
        for (int c = 0; c < 3; ++c) b[54 + i * 4 + std::uint32_t(c)] = kColours[i][std::size_t(c)];
    for (int y = 0; y < kHeight; ++y) {
        const int fileRow = topDown ? y : kHeight - 1 - y;
        std::uint8_t* row = b.data() + offset + rowBytes * std::uint32_t(fileRow);
        for (int x = 0; x < kWidth; ++x) {
            const int index = y * kWidth + x;
            if (bits == 24) {
                for (int c = 0; c < 3; ++c) row[x * 3 + c] = kColours[std::size_t(index)][std::size_t(c)];
            } else if (bits == 8) {
                row[x] = std::uint8_t(index);
            } else {
                row[x / 2] |= std::uint8_t(index << (x % 2 == 0 ? 4 : 0));
            }
        }
    }
    return b;
}

struct Layout {
    int bits;
    bool topDown;
};

class BmpLayoutTest : public ::testing::TestWithParam<Layout> {};

TEST_P(BmpLayoutTest, ReadsEveryPixelInPlace) {
    const Bytes file = MakeBmp(GetParam().bits, GetParam().topDown);
    Surface picture;
    ASSERT_TRUE(DecodeBmp(file, picture));
    ASSERT_EQ(picture.width(), kWidth);
    ASSERT_EQ(picture.height(), kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(picture.row(y)[x * 3 + c], kColours[std::size_t(y * kWidth + x)][std::size_t(c)])
                    << "pixel " << x << "," << y << " channel " << c;
}

TEST_P(BmpLayoutTest, RefusesEveryCutShortFileAndLeavesTheTargetAlone) {
    const Bytes file = MakeBmp(GetParam().bits, GetParam().topDown);
    for (std::size_t size = 0; size < file.size(); ++size) {
        Surface picture(1, 1);
        EXPECT_FALSE(DecodeBmp(std::span(file.data(), size), picture)) << "cut at " << size;
        EXPECT_EQ(picture.width(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, BmpLayoutTest,
                         ::testing::Values(Layout{24, false}, Layout{24, true}, Layout{8, false},
                                           Layout{8, true}, Layout{4, false}, Layout{4, true}),
                         [](const auto& info) {
                             return std::to_string(info.param.bits) +
                                    (info.param.topDown ? "BitTopDown" : "BitBottomUp");
                         });

TEST(BmpReaderTest, RefusesHeadersThatDoNotFitTheFile) {
    struct Case {
        const char* what;
        std::size_t at;
        int width;  // 2 or 4 bytes
        std::uint32_t value;
    } const cases[] = {
        {"not a bitmap", 0, 2, 'X' | ('X' << 8)},
        {"pixels past the end", 10, 4, 0xFFFFFF00u},
        {"pixels inside the palette", 10, 4, 54},
        {"header larger than the file", 14, 4, 0x7FFFFFFFu},
        {"header too small", 14, 4, 12},
        {"no width", 18, 4, 0},
        {"negative width", 18, 4, 0xFFFFFFFDu},
        {"huge height", 22, 4, 0x7FFFFFFFu},
        {"lowest height", 22, 4, 0x80000000u},
        {"two planes", 26, 2, 2},
        {"16 bits per pixel", 28, 2, 16},
        {"compressed", 30, 4, 1},
        {"more colours than the depth holds", 46, 4, 257},
    };
    for (const Case& c : cases) {
        Bytes file = MakeBmp(8, false);
        if (c.width == 2)
            PutU16(file, c.at, c.value);
        else
            PutU32(file, c.at, c.value);
        Surface picture;
        EXPECT_FALSE(DecodeBmp(file, picture)) << c.what;
    }
}

TEST(BmpReaderTest, AnIndexPastAShortPaletteReadsTheFirstEntry) {
    Bytes file = MakeBmp(8, true);
    PutU32(file, 46, 2);  // only two of the six entries are declared
    Surface picture;
    ASSERT_TRUE(DecodeBmp(file, picture));
    EXPECT_EQ(picture.row(1)[2 * 3], kColours[0][0]);
    EXPECT_EQ(picture.row(0)[1 * 3], kColours[1][0]);
}

}  // namespace
}  // namespace vellum
