/*
 * Checks the blend kernels and the routines built on them, where bytes are handled in groups of
 * eight. Any SSE2 or AVX2 kernel set the machine supports must match ScalarBlendKernels byte for
 * byte, on random and structured data and in place as well as into a separate output.
 * BlendWeighted, BlendMasked, MaskShift, DimSurface and BlendWeightedRect are checked for per-byte
 * arithmetic, whole-group handling, clipping and the banded stage-sized path. PlaceMaskedSide,
 * PlaceCharacter and PlaceMaskedBelow are checked for where a sheet lands and how its colour is
 * blended through its mask.
 */
#include "graphics/blend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <random>
#include <vector>

#include "graphics/blend_kernels.h"

namespace vellum {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Each byte is the low byte of one generator draw.
Bytes RandomBytes(std::mt19937& rng, std::size_t n) {
    Bytes b(n);
    for (auto& v : b) v = std::uint8_t(rng());
    return b;
}

// A mask with every kind of group: all clear, all opaque, mixed, and groups
// clear except for one byte.
Bytes RandomMask(std::mt19937& rng, std::size_t groups) {
    Bytes m(groups * 8);
    for (std::size_t g = 0; g < groups; ++g) {
        const unsigned kind = rng() % 4;
        for (int k = 0; k < 8; ++k) {
            std::uint8_t v = kind == 0 ? 0 : kind == 1 ? 255 : std::uint8_t(rng());
            // For kind 3, each byte is set only when a fresh draw from 0 to 7 equals its index,
            // and its low bit is forced on so it is nonzero. The other bytes stay 0.
            if (kind == 3) v = k == int(rng() % 8) ? std::uint8_t(rng() | 1) : 0;
            m[g * 8 + std::size_t(k)] = v;
        }
    }
    return m;
}

// A null return from a getter means that instruction set is missing, and it is left out.
std::vector<const BlendKernels*> VectorKernels() {
    std::vector<const BlendKernels*> k;
    if (auto* s = Sse2BlendKernels()) k.push_back(s);
    if (auto* a = Avx2BlendKernels()) k.push_back(a);
    return k;
}

// Every group count up to 37 covers each tail length of the 2-group and
// 4-group loops; the odd start offset keeps loads unaligned.
constexpr std::size_t kMaxGroups = 37;
constexpr std::size_t kOffset = 3;

// The fixed seed makes every run draw the same data, so a failure can be repeated.
TEST(BlendKernels, VectorVersionsMatchTheScalarReferenceByteForByte) {
    const auto kernels = VectorKernels();
    if (kernels.empty()) GTEST_SKIP() << "no vector instruction set on this machine";
    std::mt19937 rng(1234);
    const BlendKernels& ref = ScalarBlendKernels();
    for (const BlendKernels* vec : kernels) {
        SCOPED_TRACE(vec->name);
        for (std::size_t groups = 0; groups <= kMaxGroups; ++groups) {
            SCOPED_TRACE(groups);
            for (int round = 0; round < 8; ++round) {
                // Sixteen guard bytes follow the groups, and both outputs start as 0xAA. Any byte
                // the vector kernel writes that the scalar one does not then shows up as a
                // difference.
                const std::size_t n = groups * 8 + kOffset + 16;
                const Bytes p = RandomBytes(rng, n), q = RandomBytes(rng, n);
                // Three spare groups go at the end, and kOffset zero bytes at the front, so the
                // mask also starts at m[kOffset].
                Bytes m = RandomMask(rng, groups + 3);
                m.insert(m.begin(), kOffset, 0);
                // The list holds both ends (0 and 256), both sides of the midpoint and one random
                // weight. With 8 rounds and round % 7, weight 0 is used twice.
                const int weights[] = {0, 1, 127, 128, 255, 256, int(rng() % 257)};
                const int weight = weights[round % 7];
                const int level = int(rng() % 256);
                Bytes expected(n, 0xAA), actual(n, 0xAA);
                auto compare = [&](const char* what) {
                    ASSERT_EQ(expected, actual) << what << " weight " << weight << " level " << level;
                };
                ref.weighted(&p[kOffset], &q[kOffset], groups, weight, &expected[kOffset]);
                vec->weighted(&p[kOffset], &q[kOffset], groups, weight, &actual[kOffset]);
                compare("weighted");
                // keep = true is the row form, which copies wholly clear groups; false is the
                // surface form, which blends them too.
                for (bool keep : {false, true}) {
                    ref.masked(&p[kOffset], &q[kOffset], &m[kOffset], groups, keep, &expected[kOffset]);
                    vec->masked(&p[kOffset], &q[kOffset], &m[kOffset], groups, keep, &actual[kOffset]);
                    compare(keep ? "masked row form" : "masked surface form");
                }
                ref.shiftUp(&p[kOffset], groups, level, &expected[kOffset]);
                vec->shiftUp(&p[kOffset], groups, level, &actual[kOffset]);
                compare("shift up");
                ref.shiftDown(&p[kOffset], groups, level, &expected[kOffset]);
                vec->shiftDown(&p[kOffset], groups, level, &actual[kOffset]);
                compare("shift down");
                ref.dim(&p[kOffset], groups, weight, &expected[kOffset]);
                vec->dim(&p[kOffset], groups, weight, &actual[kOffset]);
                compare("dim");
            }
        }
    }
}

// Masks as characters have them: runs of 0 and of 255 of every length and at
// every alignment against the kernels' 16-, 32- and 128-byte steps, with soft
// bytes (1 and 254 among them) between.
Bytes StructuredMask(std::mt19937& rng, std::size_t n) {
    // Kinds 0 and 1 make runs of 1 to 300 clear or opaque bytes. Kind 2 makes 1 to 6 soft bytes.
    // The last run is cut to n.
    Bytes m;
    while (m.size() < n) {
        const unsigned kind = rng() % 3;
        const std::size_t length = kind == 2 ? rng() % 6 + 1 : rng() % 300 + 1;
        for (std::size_t k = 0; k < length; ++k) {
            const unsigned pick = rng() % 3;
            const std::uint8_t soft = std::uint8_t(pick == 0 ? 1 : pick == 1 ? 254 : rng() % 256);
            m.push_back(kind == 0 ? 0 : kind == 1 ? 255 : soft);
        }
    }
    m.resize(n);
    return m;
}

// The masked blend written out byte by byte, apart from every kernel.
Bytes MaskedByFormula(const Bytes& p, const Bytes& q, const Bytes& m, std::size_t groups,
                      bool keepClearGroups) {
    // The output starts as p, so a group skipped under the clear-group rule keeps p. Each term is
    // shifted on its own. Example: p 255, q 0, m 128 gives (255 * 127) >> 8 = 126. An opaque byte
    // gives (q * 255) >> 8, which is q - 1 for any q above 0.
    Bytes out = p;
    for (std::size_t g = 0; g < groups; ++g) {
        // A group counts as clear only if all eight mask bytes are 0.
        const bool clear = std::all_of(&m[g * 8], &m[g * 8 + 8], [](std::uint8_t v) { return v == 0; });
        if (keepClearGroups && clear) continue;
        for (std::size_t i = g * 8; i < g * 8 + 8; ++i)
            out[i] = std::uint8_t(((p[i] * (255 - m[i])) >> 8) + ((q[i] * m[i]) >> 8));
    }
    return out;
}

// The vector kernels skip the multiply over runs of clear or opaque mask
// bytes; the result must not change by a bit, in place or not.
TEST(BlendKernels, MaskedRunsMatchThePerByteFormula) {
    auto all = VectorKernels();
    all.push_back(&ScalarBlendKernels());
    std::mt19937 rng(77);
    for (const BlendKernels* k : all) {
        SCOPED_TRACE(k->name);
        for (const bool structured : {false, true}) {
            for (std::size_t groups : {std::size_t(1), std::size_t(2), std::size_t(5), std::size_t(31),
                                       std::size_t(37), std::size_t(300)}) {
                SCOPED_TRACE(testing::Message()
                             << (structured ? "structured" : "random") << " mask, " << groups << " groups");
                const std::size_t n = groups * 8;
                const Bytes p = RandomBytes(rng, n), q = RandomBytes(rng, n);
                const Bytes m = structured ? StructuredMask(rng, n) : RandomMask(rng, groups);
                for (const bool keep : {false, true}) {
                    const Bytes expected = MaskedByFormula(p, q, m, groups, keep);
                    // inPlace passes the same buffer as source p and as output.
                    Bytes separate(n, 0xAA), inPlace = p;
                    k->masked(p.data(), q.data(), m.data(), groups, keep, separate.data());
                    k->masked(inPlace.data(), q.data(), m.data(), groups, keep, inPlace.data());
                    EXPECT_EQ(separate, expected) << "separate output, clear-group rule " << keep;
                    EXPECT_EQ(inPlace, expected) << "in place, clear-group rule " << keep;
                }
            }
        }
    }
}

// The weighted kernels take shortcuts (a biased multiply-add, copies at the
// end weights) whose edges sit at particular byte values: try them all.
TEST(BlendKernels, WeightedMatchesForEveryWeightAndBytePair) {
    const auto kernels = VectorKernels();
    if (kernels.empty()) GTEST_SKIP() << "no vector instruction set on this machine";
    // p is the low byte of i and q the high byte, so each of the 65536 (p, q) pairs occurs once,
    // in 8192 groups.
    Bytes p(65536), q(65536);
    for (std::size_t i = 0; i < p.size(); ++i) {
        p[i] = std::uint8_t(i);
        q[i] = std::uint8_t(i >> 8);
    }
    const std::size_t groups = p.size() / 8;
    Bytes expected(p.size()), actual(p.size());
    for (const BlendKernels* vec : kernels) {
        SCOPED_TRACE(vec->name);
        for (int weight = 0; weight <= 256; ++weight) {
            ScalarBlendKernels().weighted(p.data(), q.data(), groups, weight, expected.data());
            vec->weighted(p.data(), q.data(), groups, weight, actual.data());
            ASSERT_EQ(expected, actual) << "weight " << weight;
        }
    }
}

TEST(BlendKernels, InPlaceBlendingMatchesSeparateOutput) {
    std::mt19937 rng(99);
    auto all = VectorKernels();
    all.push_back(&ScalarBlendKernels());
    for (const BlendKernels* k : all) {
        SCOPED_TRACE(k->name);
        for (std::size_t groups : {1u, 2u, 5u, 300u}) {
            const Bytes q = RandomBytes(rng, groups * 8);
            const Bytes m = RandomMask(rng, groups);
            Bytes p = RandomBytes(rng, groups * 8), out(groups * 8);
            k->masked(p.data(), q.data(), m.data(), groups, true, out.data());
            // From here p holds the masked result, and the weighted checks below use that as their
            // source.
            k->masked(p.data(), q.data(), m.data(), groups, true, p.data());
            EXPECT_EQ(out, p);
            for (int weight : {0, 77, 256}) {
                // The fresh copies let the output share its buffer with P in one call and with Q
                // in the other.
                Bytes intoP = p, intoQ = q;
                k->weighted(p.data(), q.data(), groups, weight, out.data());
                k->weighted(intoP.data(), q.data(), groups, weight, intoP.data());
                k->weighted(p.data(), intoQ.data(), groups, weight, intoQ.data());
                EXPECT_EQ(out, intoP) << "weight " << weight;
                EXPECT_EQ(out, intoQ) << "weight " << weight;
            }
        }
    }
}

struct ByteCase {
    const char* name;
    std::uint8_t p, q, m;
    int weight;
    // The expected results of BlendWeighted, of BlendMasked on raw rows, and of BlendMasked on
    // whole surfaces.
    std::uint8_t weighted, maskedRow, maskedSurface;
};

// One byte value across a whole group, through the dispatching routines.
TEST(BlendRoutines, PerByteArithmetic) {
    // Weighted is (weight * p + (256 - weight) * q) >> 8. For "clear mask keeps P": (64 * 200 +
    // 192 * 17) >> 8 = 16064 >> 8 = 62. The surface form blends that clear group, giving (200 *
    // 255) >> 8 = 199, while the row form copies 200.
    const ByteCase cases[] = {
        {"half of white and black", 255, 0, 128, 128, 127, 126, 126},
        {"half of white and white", 255, 255, 255, 128, 255, 254, 254},
        {"full weight gives P", 200, 10, 255, 256, 200, 9, 9},
        {"zero weight gives Q", 200, 10, 255, 0, 10, 9, 9},
        {"opaque mask gives Q - 1", 3, 200, 255, 64, 150, 199, 199},
        {"opaque mask on black stays 0", 3, 0, 255, 64, 0, 0, 0},
        {"clear mask keeps P in the row form only", 200, 17, 0, 64, 62, 200, 199},
        {"clear mask on black", 0, 90, 0, 64, 67, 0, 0},
    };
    for (const ByteCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes p(16, c.p), q(16, c.q), m(16, c.m);
        Bytes out(16);
        // Two groups cover all 16 bytes.
        BlendWeighted(p.data(), q.data(), 2, c.weight, out.data());
        EXPECT_EQ(out, Bytes(16, c.weighted));
        BlendMasked(p.data(), q.data(), 2, m.data(), out.data());
        EXPECT_EQ(out, Bytes(16, c.maskedRow));
        // An 8 × 2 surface has 24 bytes per row, which is exactly three groups; the first and last
        // bytes of row 1 are checked.
        Surface ps(8, 2), qs(8, 2), ms(8, 2), os(8, 2);
        ps.fill(c.p, c.p, c.p);
        qs.fill(c.q, c.q, c.q);
        ms.fill(c.m, c.m, c.m);
        BlendMasked(ps, qs, ms, os);
        EXPECT_EQ(os.row(1)[0], c.maskedSurface);
        EXPECT_EQ(os.row(1)[23], c.maskedSurface);
    }
}

TEST(BlendRoutines, ClearGroupRuleLooksAtWholeGroupsOnly) {
    // Group 0 is clear except one byte: the formula applies to all eight.
    Bytes p(16, 100), q(16, 50), m(16, 0);
    m[3] = 1;
    Bytes out(16);
    // The raw-row form keeps clear groups. Byte 3 makes group 0 not clear, so only group 1 is
    // copied.
    BlendMasked(p.data(), q.data(), 2, m.data(), out.data());
    EXPECT_EQ(out[0], 99);   // 100 * 255 >> 8
    EXPECT_EQ(out[3], 99);   // 100 * 254 >> 8 + 50 * 1 >> 8
    EXPECT_EQ(out[8], 100);  // the clear group is copied
}

TEST(BlendRoutines, WeightRegistersAreClampedAndShared) {
    BlendRegisters registers;
    // The weight is clamped to 0 ... 256.
    SetBlendWeight(registers, 300);
    EXPECT_EQ(registers.weight, 256);
    SetBlendWeight(registers, -5);
    EXPECT_EQ(registers.weight, 0);
    SetBlendWeight(registers, 192);
    const Bytes p(8, 200), q(8, 100);
    Bytes out(8);
    BlendWeighted(p.data(), q.data(), 1, registers, out.data());
    EXPECT_EQ(out[0], 175);  // (192 * 200 + 64 * 100) >> 8
}

TEST(BlendRoutines, WholeSurfaceFormsLeaveRowTailsAlone) {
    // 3 pixels = 9 bytes per row: one group, the ninth byte untouched.
    Surface p(3, 2), q(3, 2), out(3, 2);
    p.fill(255, 255, 255);
    out.fill(7, 7, 7);
    // (128 * 255 + 128 * 0) >> 8 = 127 for the bytes in the group.
    BlendWeighted(p, q, 128, out);
    EXPECT_EQ(out.row(1)[7], 127);
    EXPECT_EQ(out.row(1)[8], 7);

    Surface shifted;
    // The output is sized to the input's 3 × 2. Its ninth byte is expected to be 0 rather than
    // 245, because it lies outside the group.
    MaskShift(p, 10, MaskShiftDirection::Subtract, shifted);
    ASSERT_EQ(shifted.width(), 3);
    EXPECT_EQ(shifted.row(0)[0], 245);
    EXPECT_EQ(shifted.row(0)[8], 0);
}

// Stage-sized pictures are split into bands on worker threads; every row
// must come out as the kernels make it alone.
TEST(BlendRoutines, StageSizedFormsMatchTheKernelsRowByRow) {
    std::mt19937 rng(7);
    auto noise = [&] {
        Surface s(kStageWidth, kStageHeight);
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width() * 3; ++x) s.row(y)[x] = std::uint8_t(rng());
        return s;
    };
    const Surface p = noise(), q = noise(), mask = noise();
    const BlendKernels& k = ActiveBlendKernels();
    const std::size_t groups = GroupsForWidth(kStageWidth);
    // expected and actual start as the same noise, so bytes past the last whole group must also
    // come out equal.
    Surface expected = noise(), actual = expected;
    auto rowsMatch = [&](const char* what) {
        for (int y = 0; y < kStageHeight; ++y)
            ASSERT_TRUE(std::equal(expected.row(y), expected.row(y) + kStageWidth * 3, actual.row(y)))
                << what << " row " << y;
    };
    for (int y = 0; y < kStageHeight; ++y) k.weighted(p.row(y), q.row(y), groups, 99, expected.row(y));
    BlendWeighted(p, q, 99, actual);
    rowsMatch("weighted");
    for (int y = 0; y < kStageHeight; ++y)
        k.masked(p.row(y), q.row(y), mask.row(y), groups, false, expected.row(y));
    BlendMasked(p, q, mask, actual);
    rowsMatch("masked");
    for (int y = 0; y < kStageHeight; ++y) k.dim(p.row(y), groups, 200, expected.row(y));
    DimSurface(p, 200, actual);
    rowsMatch("dim");
    for (int y = 0; y < kStageHeight; ++y) k.shiftUp(p.row(y), groups, 40, expected.row(y));
    MaskShift(p, 40, MaskShiftDirection::Add, actual);
    rowsMatch("shift");
    // The rectangle starts at pixel 8 of rows 100 to 499 and covers the groups of a 700-pixel
    // width, at weight 3.
    for (int y = 100; y < 500; ++y)
        k.weighted(p.row(y) + 8 * 3, q.row(y) + 8 * 3, GroupsForWidth(700), 3, expected.row(y) + 8 * 3);
    BlendWeightedRect(p, q, 8, 100, 700, 400, 3, actual);
    rowsMatch("rectangle");
}

TEST(BlendRoutines, MaskShiftSaturatesAndDimScales) {
    Surface picture(8, 1);
    picture.fill(250, 5, 128);
    Surface out;
    // 250 + 10 saturates at 255, and 5 + 10 gives 15. Subtracting, 5 - 10 stops at 0 and 128 - 10
    // gives 118.
    MaskShift(picture, 10, MaskShiftDirection::Add, out);
    EXPECT_EQ(out.row(0)[0], 255);
    EXPECT_EQ(out.row(0)[1], 15);
    MaskShift(picture, 10, MaskShiftDirection::Subtract, out);
    EXPECT_EQ(out.row(0)[1], 0);
    EXPECT_EQ(out.row(0)[2], 118);
    // (250 * 128) >> 8 = 125 and (128 * 128) >> 8 = 64. Weight 256 leaves the bytes as they were.
    DimSurface(picture, 128, out);
    EXPECT_EQ(out.row(0)[0], 125);
    EXPECT_EQ(out.row(0)[2], 64);
    DimSurface(picture, 256, out);
    EXPECT_EQ(out.row(0)[0], 250);
}

TEST(BlendRoutines, WeightedRectangleIsClippedToTheSurfaces) {
    Surface p(100, 100), q(100, 100), out(100, 100);
    p.fill(200, 200, 200);
    // Clipped to rows 90 to 99 and columns from 80 on. Column 79 and row 89 stay 0.
    BlendWeightedRect(p, q, 80, 90, 80, 60, 256, out);
    EXPECT_EQ(out.row(95)[80 * 3], 200);
    EXPECT_EQ(out.row(95)[79 * 3], 0);
    EXPECT_EQ(out.row(89)[85 * 3], 0);
    BlendWeightedRect(p, q, -10, -10, 5, 5, 256, out);  // wholly outside: nothing
    EXPECT_EQ(out.row(0)[0], 0);
    // A size reaching past the end of the int range still ends at the surface's edge.
    Surface far(100, 100);
    // x + INT_MAX does not fit in an int, yet the width still ends at the edge. Fifty pixels from
    // x 50 make 150 bytes, or 18 groups ending at byte 294, which still covers pixel 97 at byte
    // 291.
    BlendWeightedRect(p, q, 50, 50, INT_MAX, INT_MAX, 256, far);
    EXPECT_EQ(far.row(99)[97 * 3], 200);  // the last whole group of the row
    EXPECT_EQ(far.row(49)[97 * 3], 0);
    // A size far below zero ends before the surface begins: nothing.
    Surface none(100, 100);
    // Each call gives one side INT_MIN. Column 40 must stay 0 in every row.
    BlendWeightedRect(p, q, -41, 30, INT_MIN, 29, 256, none);
    BlendWeightedRect(p, q, 30, -41, 29, INT_MIN, 256, none);
    for (int y = 0; y < 100; ++y) EXPECT_EQ(none.row(y)[40 * 3], 0) << y;
}

// ---- placement -------------------------------------------------------------

// A side-by-side sheet: colour `colour` on the left half, mask `mask` on the
// right half, with the sheet column number in the green byte of the colour.
Surface MakeSideSheet(int halfWidth, int height, std::uint8_t colour, std::uint8_t mask) {
    Surface sheet(halfWidth * 2, height);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* r = sheet.row(y);
        for (int x = 0; x < halfWidth; ++x) {
            r[x * 3] = colour;
            // The column number goes into green.
            r[x * 3 + 1] = std::uint8_t(x);
            r[x * 3 + 2] = colour;
        }
        std::memset(r + halfWidth * 3, mask, std::size_t(halfWidth) * 3);
    }
    return sheet;
}

TEST(PlaceMaskedSide, LeftClipTakesTheSheetsRightColumns) {
    Surface surface(800, 10);
    const Surface sheet = MakeSideSheet(100, 4, 200, 255);
    // Sheet columns 50 to 99 land on surface columns 0 to 49, and sheet rows 0 to 3 on surface
    // rows 2 to 5.
    PlaceMaskedSide(surface, -50, 2, sheet);
    // Opaque mask on a black surface gives Q - 1; the green byte shows which
    // sheet column landed where.
    EXPECT_EQ(surface.row(2)[0], 199);
    EXPECT_EQ(surface.row(2)[1], 49);           // sheet column 50, minus one
    EXPECT_EQ(surface.row(2)[49 * 3 + 1], 98);  // sheet column 99
    EXPECT_EQ(surface.row(2)[50 * 3], 0);
    EXPECT_EQ(surface.row(1)[0], 0);
    EXPECT_EQ(surface.row(6)[0], 0);
}

TEST(PlaceMaskedSide, ThirteenVisiblePixelsUseGroupsThenExactSums) {
    // Mask 128 over white on white: the group formula gives 126 + 127 = 253,
    // the exact sum (127 * 255 + 255 * 128) / 256 gives 254.
    Surface surface(13, 1);
    surface.fill(255, 255, 255);
    Surface sheet(26, 1);
    for (int x = 0; x < 13; ++x) std::memset(sheet.row(0) + x * 3, 255, 3);
    std::memset(sheet.row(0) + 13 * 3, 128, 13 * 3);
    // 13 pixels are 39 bytes. The first 24 bytes (three groups) get 253, and the remaining 15 get
    // 254.
    PlaceMaskedSide(surface, 0, 0, sheet);
    for (int b = 0; b < 24; ++b) EXPECT_EQ(surface.row(0)[b], 253) << b;
    for (int b = 24; b < 39; ++b) EXPECT_EQ(surface.row(0)[b], 254) << b;
}

struct ClipCase {
    const char* name;
    int x, y;
    // lastRow is inclusive.
    int firstRow, lastRow;        // surface rows changed (-1: none)
    int firstColumn, lastColumn;  // surface columns changed
};

// Each case places the same sheet on a fresh black surface. A pixel counts as changed when its
// blue byte is not 0, and an opaque mask over black turns colour 200 into 199.
TEST(PlaceMaskedSide, ClipsOnEverySide) {
    // Surface 40 x 20, sheet 16 x 6 visible (32 x 6 with its mask).
    const ClipCase cases[] = {
        {"inside", 5, 3, 3, 8, 5, 20},
        {"above", 5, -4, 0, 1, 5, 20},
        {"below", 5, 17, 17, 19, 5, 20},
        {"right", 30, 0, 0, 5, 30, 39},
        {"left", -10, 0, 0, 5, 0, 5},
        {"past the right edge", 40, 0, -1, -1, 0, 0},
        {"past the bottom", 0, 20, -1, -1, 0, 0},
        {"far above", 0, -6, -1, -1, 0, 0},
        {"far left", -16, 0, -1, -1, 0, 0},
    };
    const Surface sheet = MakeSideSheet(16, 6, 200, 255);
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.name);
        Surface surface(40, 20);
        PlaceMaskedSide(surface, c.x, c.y, sheet);
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 40; ++x) {
                const bool inside =
                    y >= c.firstRow && y <= c.lastRow && x >= c.firstColumn && x <= c.lastColumn;
                ASSERT_EQ(surface.row(y)[x * 3] != 0, inside) << "at " << x << "," << y;
            }
        }
    }
}

TEST(PlaceCharacter, UsesTheSecondPictureAsMask) {
    Surface colour(10, 3), mask(10, 3);
    colour.fill(100, 100, 100);
    for (int x = 0; x < 5; ++x) std::memset(mask.row(1) + x * 3, 255, 3);
    Surface surface(20, 5);
    surface.fill(50, 50, 50);
    PlaceCharacter(surface, 2, 1, colour, mask);
    // Row 1 of the picture: opaque first half, clear second half. Pixels 0-7
    // go through groups (opaque: 99), pixels 8-9 through the exact sum, where
    // a clear mask still takes 1 off: 255 * 50 / 256 = 49.
    EXPECT_EQ(surface.row(2)[2 * 3], 99);
    EXPECT_EQ(surface.row(2)[(2 + 9) * 3], 49);
    EXPECT_EQ(surface.row(1)[2 * 3], 50);  // picture row 0: wholly clear
    EXPECT_EQ(surface.row(2)[0], 50);
}

// Five pixels are 15 bytes. All of them expect the exact sum 254, never the group value 253, so
// narrow pictures skip the group path.
TEST(PlaceCharacter, NarrowPicturesUseOnlyTheExactSum) {
    Surface colour(5, 1), mask(5, 1);
    colour.fill(255, 255, 255);
    std::memset(mask.row(0), 128, 15);
    Surface surface(5, 1);
    surface.fill(255, 255, 255);
    PlaceCharacter(surface, 0, 0, colour, mask);
    for (int b = 0; b < 15; ++b) EXPECT_EQ(surface.row(0)[b], 254);
}

// The 8 × 2 mask limits the placement to 8 columns and 2 rows, although the colour picture is 16 ×
// 4.
TEST(PlaceCharacter, MaskSmallerThanColourLimitsThePlacement) {
    Surface colour(16, 4), mask(8, 2);
    colour.fill(200, 200, 200);
    mask.fill(255, 255, 255);
    Surface surface(32, 8);
    PlaceCharacter(surface, 0, 0, colour, mask);
    EXPECT_EQ(surface.row(1)[7 * 3], 199);
    EXPECT_EQ(surface.row(1)[8 * 3], 0);
    EXPECT_EQ(surface.row(2)[0], 0);
}

Surface MakeBelowSheet(int width, int height, std::uint8_t colour, std::uint8_t mask) {
    // The top height rows hold the colour and the rows below hold the mask.
    Surface sheet(width, height * 2);
    for (int y = 0; y < height * 2; ++y)
        std::memset(sheet.row(y), y < height ? colour : mask, std::size_t(width) * 3);
    return sheet;
}

TEST(PlaceMaskedBelow, BlendsWholeGroupsOfEachRow) {
    // 5 pixels = 15 bytes: one group blended, the last 7 bytes unchanged.
    Surface surface(20, 10);
    surface.fill(10, 10, 10);
    // The sheet is 5 × 2 at (3, 4), so surface rows 4 and 5 change and row 6 does not.
    PlaceMaskedBelow(surface, 3, 4, MakeBelowSheet(5, 2, 200, 255));
    const std::uint8_t* r = surface.row(4) + 3 * 3;
    EXPECT_EQ(r[0], 199);
    EXPECT_EQ(r[7], 199);
    EXPECT_EQ(r[8], 10);
    EXPECT_EQ(surface.row(5)[3 * 3], 199);
    EXPECT_EQ(surface.row(6)[3 * 3], 10);
}

TEST(PlaceMaskedBelow, DrawsNothingUnlessWhollyInside) {
    const Surface sheet = MakeBelowSheet(8, 4, 200, 255);
    // The sheet is 8 × 4 and the surface 20 × 10. (13, 0) reaches column 21, and (0, 7) reaches
    // row 11.
    const struct {
        const char* name;
        int x, y;
    } cases[] = {{"one pixel past the right edge", 13, 0},
                 {"one row past the bottom", 0, 7},
                 {"left of the surface", -1, 0},
                 {"above the surface", 0, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Surface surface(20, 10);
        PlaceMaskedBelow(surface, c.x, c.y, sheet);
        for (int y = 0; y < 10; ++y)
            for (int b = 0; b < 60; ++b) ASSERT_EQ(surface.row(y)[b], 0);
    }
    Surface surface(20, 10);
    // 12 + 8 = 20 and 6 + 4 = 10 end exactly on the edges.
    PlaceMaskedBelow(surface, 12, 6, sheet);  // touching both edges is inside
    EXPECT_EQ(surface.row(9)[12 * 3], 199);
}

}  // namespace
}  // namespace vellum
