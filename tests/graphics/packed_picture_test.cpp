/*
 * Tests DecodePackedPicture on members built by hand with test::PackedMember. It covers each
 * dictionary item kind, run-length fills and the channel delta filter. Damaged, truncated and
 * randomly altered members must fail without touching the target, and a success must still give a
 * buffer of the right size. The last test checks that UndoChannelDeltaFilter reverses
 * ApplyChannelDeltaFilter and writes nothing past the span it is given.
 */
#include "graphics/packed_picture.h"

#include <gtest/gtest.h>

#include <random>

#include "graphics/packed_picture_encoder.h"
#include "graphics/test_pictures.h"

namespace vellum {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::PackedMember;

// Cycles through unit until the output holds total bytes. unit must not be empty, or the modulo
// divides by zero.
Bytes Repeat(const Bytes& unit, std::size_t total) {
    Bytes out;
    while (out.size() < total) out.push_back(unit[out.size() % unit.size()]);
    return out;
}

struct DecodeCase {
    const char* name;
    Bytes member;
    Bytes expected;
};

std::vector<DecodeCase> DecodeCases() {
    // Control 0x18 makes items four and five matches. Three literals are followed by a long match
    // with length code 0xFF (4096), another with 0xFE (1024), and the literal 5: 3 + 4096 + 1024 +
    // 1 = 5124 bytes, or 1708 pixels.
    Bytes longForms = {0x18, 9, 8, 7, 0xC0, 0x02, 0xFF, 0xC0, 0x02, 0xFE, 5};
    Bytes longExpected = Repeat({9, 8, 7}, 3 + 4096 + 1024);
    longExpected.push_back(5);
    // Control 0x80 makes the first item a match. f = 0x0F, below 0x80 with low bits 3, is a
    // literal run of (0x0F >> 2) + 9 = 12 bytes.
    Bytes literalRun = {0x80, 0x0F};
    for (int i = 0; i < 12; ++i) literalRun.push_back(std::uint8_t(i * 3));
    Bytes literalRunExpected(literalRun.begin() + 2, literalRun.end());
    // In the distance-1 case, control 0x60 sets bits two and three. So 7 is a literal and each
    // 0x02 is a short match of 2 + 2 = 4 bytes, 9 in all for a 3-pixel row. In the cut case the
    // same match meets a 1-pixel picture and stops at 3 bytes.
    return {
        {"flags 0: the dictionary stage alone", PackedMember(0, 1, 1, {0x00, 1, 2, 3}), {1, 2, 3}},
        {"a distance-1 match repeats the previous byte", PackedMember(0, 3, 1, {0x60, 7, 0x02, 0x02}),
         Bytes(9, 7)},
        {"a medium match copies from up to 1024 back", PackedMember(0, 4, 1, {0x10, 1, 2, 3, 0x80, 0x26}),
         Repeat({1, 2, 3}, 12)},
        {"a long match with length code 0xFD copies 256",
         PackedMember(0, 86, 1, {0x20, 0xAA, 0xBB, 0xC0, 0x01, 0xFD}), Repeat({0xAA, 0xBB}, 258)},
        {"long matches of 4096 and 1024 overlap their own output", PackedMember(0, 1708, 1, longForms),
         longExpected},
        {"a literal run copies 9 to 40 bytes", PackedMember(0, 4, 1, literalRun), literalRunExpected},
        {"a match passing the picture end is cut", PackedMember(0, 1, 1, {0x40, 4, 0x02}), {4, 4, 4}},
        {"a fill of unit 3 repeats a pixel",
         PackedMember(kPackedRunLengthFlag, 4, 1, {0x00, 0xC0, 3, 10, 20, 30}, 5), Repeat({10, 20, 30}, 12)},
        {"a fill passing the end is shortened to whole units",
         PackedMember(kPackedRunLengthFlag, 2, 1, {0x80, 0x03, 0xE0, 4, 1, 2, 3, 4, 0x01, 8, 9}, 9),
         {1, 2, 3, 4, 8, 9}},
        {"with the delta filter, zero bytes decode to black",
         PackedMember(kPackedDeltaFilterFlag, 2, 2, {0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0, 0, 0, 0}),
         Bytes(12, 0)},
        {"a delta byte adds to every later byte of its channel, across rows",
         PackedMember(kPackedDeltaFilterFlag, 1, 3, {0x00, 0, 5, 0, 0, 0, 0, 0, 0, 0x00, 1}),
         {0, 5, 0, 0, 5, 0, 0, 5, 1}},
    };
}

TEST(PackedPictureDecoder, DecodesEachItemKind) {
    // In the last delta case the dictionary gives 0,5,0 then 0,0,0 then 0,0,1. Summing each
    // channel down the rows turns these into 0,5,0, 0,5,0 and 0,5,1.
    for (const DecodeCase& c : DecodeCases()) {
        SCOPED_TRACE(c.name);
        DecodedPicture picture;
        ASSERT_TRUE(DecodePackedPicture(c.member, picture));
        EXPECT_EQ(picture.pixels, c.expected);
    }
}

TEST(PackedPictureDecoder, ResizesTheTargetToThePicture) {
    Surface target(800, 600);
    // The 800-by-600 target shrinks to the 1-by-1 picture, and byte 2 of row 0 holds its third
    // value, 3.
    ASSERT_TRUE(DecodePackedPicture(PackedMember(0, 1, 1, {0x00, 1, 2, 3}), target));
    EXPECT_EQ(target.width(), 1);
    EXPECT_EQ(target.height(), 1);
    EXPECT_EQ(target.row(0)[2], 3);
}

std::vector<std::pair<const char*, Bytes>> DamagedMembers() {
    // The header asks for two pixels, but the data gives only three bytes, one pixel's worth.
    Bytes tooFew = PackedMember(0, 2, 1, {0x00, 1, 2, 3});
    Bytes shortSize = PackedMember(0, 1, 1, {0x00, 1, 2, 3});
    shortSize[4] = 100;  // P says 100 bytes follow; 4 do
    Bytes hugeIntermediate = PackedMember(kPackedRunLengthFlag, 1, 1, {0x00, 0, 0, 0}, 0xFFFFFFFF);
    return {
        {"shorter than its header", Bytes(10, 0)},
        {"packed size past the end of the member", shortSize},
        {"four bytes per pixel", PackedMember(0, 1, 1, {0x00, 1, 2, 3}, 0, 4)},
        {"zero width", PackedMember(0, 0, 5, {0x00})},
        {"a match reaching before the start", PackedMember(0, 1, 1, {0x80, 0x04})},
        {"the data ends before the picture", tooFew},
        {"a long match cut short", PackedMember(0, 1, 1, {0x80, 0xC0})},
        {"a medium match cut short", PackedMember(0, 1, 1, {0x80, 0x80})},
        {"a literal run cut short", PackedMember(0, 5, 1, {0x80, 0x0F, 1, 2, 3})},
        {"no control byte at all", PackedMember(0, 1, 1, {})},
        {"the run-length input ends early", PackedMember(kPackedRunLengthFlag, 2, 1, {0x00, 0x02, 1, 2}, 3)},
        {"a fill without its value", PackedMember(kPackedRunLengthFlag, 2, 1, {0x00, 0xE0, 1}, 2)},
        {"an intermediate size no data can reach", hugeIntermediate},
        {"a picture larger than any data can describe", PackedMember(0, 65535, 65535, {0x00, 1, 2, 3})},
    };
}

TEST(PackedPictureDecoder, DamagedMembersFailAndLeaveTheTargetAlone) {
    for (const auto& [name, member] : DamagedMembers()) {
        SCOPED_TRACE(name);
        Surface target(5, 4);
        target.fill(1, 2, 3);
        EXPECT_FALSE(DecodePackedPicture(member, target));
        EXPECT_EQ(target.width(), 5);
        EXPECT_EQ(target.height(), 4);
        // row(3)[14] is the last byte of the 5-by-4 target and must still hold the fill's third
        // value.
        EXPECT_EQ(target.row(3)[14], 3);
    }
}

TEST(PackedPictureDecoder, TrailingBytesAfterThePackedDataAreIgnored) {
    Bytes member = PackedMember(0, 1, 1, {0x00, 1, 2, 3});
    // Bytes after the packed size named in the header do not change the result.
    member.insert(member.end(), {0xFF, 0xFF, 0xFF});
    DecodedPicture picture;
    ASSERT_TRUE(DecodePackedPicture(member, picture));
    EXPECT_EQ(picture.pixels, (Bytes{1, 2, 3}));
}

// Every prefix of a real member, and random damage to it, must decode or fail
// cleanly; the sanitizer build checks that no byte outside the buffers is
// touched.
TEST(PackedPictureDecoder, SurvivesTruncationAndRandomDamage) {
    const Surface source = test::StripePicture(37, 23);
    for (const bool runLength : {false, true}) {
        PackedPictureOptions options;
        options.runLength = runLength ? PackedStageChoice::Always : PackedStageChoice::Never;
        options.deltaFilter = PackedStageChoice::Always;
        const Bytes member = EncodePackedPicture(source.View(), options);
        // Every strict prefix, from zero bytes up, must fail; none may pass as a shorter valid
        // picture.
        for (std::size_t n = 0; n < member.size(); ++n) {
            DecodedPicture picture;
            ASSERT_FALSE(DecodePackedPicture(std::span(member.data(), n), picture)) << n;
        }
        std::mt19937 rng(5);
        for (int round = 0; round < 3000; ++round) {
            Bytes damaged = member;
            // One to four bytes are overwritten each round, drawn from a fixed seed so that any
            // failure repeats.
            const int hits = 1 + int(rng() % 4);
            for (int k = 0; k < hits; ++k) damaged[rng() % damaged.size()] = std::uint8_t(rng());
            DecodedPicture picture;
            if (DecodePackedPicture(damaged, picture)) {
                EXPECT_EQ(picture.pixels.size(), std::size_t(picture.width) * picture.height * 3);
            }
        }
    }
}

TEST(PackedPictureDecoder, DeltaFilterUndoesItsEncoding) {
    // Small pictures take one chain of sums; large ones two, which meet in
    // the middle: every size around where the second chain starts.
    for (const int width : {17, 320, 321, 330, 331, 800}) {
        Bytes pixels = test::TightPixels(test::NoisePicture(width, width == 17 ? 5 : 3));
        Bytes filtered = pixels;
        ApplyChannelDeltaFilter(filtered);
        // Bytes past the end stay as they are.
        filtered.insert(filtered.end(), 16, 0xA5);
        // The undo is given only the original length, so the 16 marker bytes after it show whether
        // it writes past its span.
        UndoChannelDeltaFilter(std::span(filtered.data(), pixels.size()));
        EXPECT_EQ(Bytes(filtered.begin(), filtered.begin() + std::ptrdiff_t(pixels.size())), pixels) << width;
        EXPECT_EQ(Bytes(filtered.end() - 16, filtered.end()), Bytes(16, 0xA5)) << width;
    }
}

}  // namespace
}  // namespace vellum
