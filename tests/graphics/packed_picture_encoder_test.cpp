/*
 * Tests the packed picture encoder in three ways. Whole pictures go through EncodePackedPicture
 * and DecodePackedPicture under every combination of the optional delta and run-length stages. The
 * run-length and dictionary stages are also round-tripped on their own, and compressed sizes are
 * held to bounds. CountItemForms walks a dictionary-stage stream by the same item rules the
 * decoder uses, to show that the encoder emits every form.
 */
#include "graphics/packed_picture_encoder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "graphics/packed_picture.h"
#include "graphics/test_pictures.h"

namespace vellum {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Tallies the dictionary-stage items of a packed stream by form.
std::map<std::string, int> CountItemForms(std::span<const std::uint8_t> packed, std::size_t target) {
    std::map<std::string, int> forms;
    std::size_t ip = 0, op = 0;
    // Each control byte governs up to eight items, read from its top bit down. A clear bit is one
    // literal byte; a set bit is a match or a literal run, told apart by its first byte f. op
    // counts output bytes so the walk stops at the target size.
    while (op < target && ip < packed.size()) {
        unsigned control = packed[ip++];
        for (int item = 0; item < 8 && op < target && ip < packed.size(); ++item, control <<= 1) {
            const unsigned f = packed[ip++];
            if (!(control & 0x80)) {
                ++forms["literal"];
                ++op;
            } else if (f >= 0x80 && (f & 0x40)) {
                // A long match takes two more bytes, and the second holds the length. 0xFD, 0xFE
                // and 0xFF mean 256, 1024 and 4096; any other value h means h + 3, so 0x02 gives
                // 5.
                const unsigned h = packed[ip + 1];
                ip += 2;
                const std::size_t length = h == 0xFF ? 4096 : h == 0xFE ? 1024 : h == 0xFD ? 256 : h + 3;
                ++forms[h >= 0xFD ? "long " + std::to_string(length) : "long"];
                op += length;
            } else if (f >= 0x80) {
                // A medium match takes one more byte, whose low four bits plus 3 give the length:
                // 0x26 gives 6 + 3 = 9.
                op += (packed[ip++] & 0x0F) + 3;
                ++forms["medium"];
            } else if ((f & 3) == 3) {
                // A literal run copies (f >> 2) + 9 raw bytes, which are skipped in both counts. f
                // = 0x0F gives 3 + 9 = 12, and the largest f below 0x80 gives 40.
                ip += (f >> 2) + 9;
                op += (f >> 2) + 9;
                ++forms["literal run"];
            } else {
                // A short match needs no extra byte. Its length is (f & 3) + 2, only 2 to 4,
                // because low bits 3 were taken by the literal run above.
                op += (f & 3) + 2;
                ++forms["short"];
            }
        }
    }
    return forms;
}

Bytes DecodeToPixels(const Bytes& member) {
    DecodedPicture picture;
    EXPECT_TRUE(DecodePackedPicture(member, picture));
    return picture.pixels;
}

struct PictureCase {
    const char* name;
    Surface picture;
};

// The set spans flat, smooth, noisy and striped content, along with the degenerate shapes of one
// pixel, one row, one column and an odd width.
std::vector<PictureCase> pictures() {
    return {
        {"flat colour", test::FlatPicture(320, 200)}, {"photo-like", test::PhotoPicture(160, 120)},
        {"noise", test::NoisePicture(64, 48)},        {"stripes", test::StripePicture(101, 37)},
        {"one pixel", test::NoisePicture(1, 1)},      {"one row", test::PhotoPicture(333, 1)},
        {"one column", test::StripePicture(1, 300)},  {"odd width", test::FlatPicture(7, 9)},
    };
}

TEST(PackedPictureEncoder, RoundTripsEveryPictureWithEveryStageChoice) {
    const PackedStageChoice choices[] = {PackedStageChoice::Automatic, PackedStageChoice::Always,
                                         PackedStageChoice::Never};
    for (const PictureCase& c : pictures()) {
        SCOPED_TRACE(c.name);
        const Bytes expected = test::TightPixels(c.picture);
        for (const PackedStageChoice delta : choices) {
            for (const PackedStageChoice runLength : choices) {
                // Each picture gets nine encodings, one for each pair of choices. Automatic leaves
                // a flag free, so the header is checked only for Always on delta and Never on run
                // length.
                const Bytes member = EncodePackedPicture(c.picture.View(), {delta, runLength});
                const auto header = ReadPackedPictureHeader(member);
                ASSERT_TRUE(header);
                EXPECT_EQ(header->width, c.picture.width());
                EXPECT_EQ(header->height, c.picture.height());
                if (delta == PackedStageChoice::Always) {
                    EXPECT_TRUE(header->flags & kPackedDeltaFilterFlag);
                }
                if (runLength == PackedStageChoice::Never) {
                    EXPECT_FALSE(header->flags & kPackedRunLengthFlag);
                }
                ASSERT_EQ(DecodeToPixels(member), expected)
                    << "delta " << int(delta) << " run length " << int(runLength);
            }
        }
    }
}

TEST(PackedPictureEncoder, OptionalStagesAreUsedWhereTheyPay) {
    const Surface flat = test::FlatPicture(320, 200);
    const Surface photo = test::PhotoPicture(320, 200);
    const Bytes flatMember = EncodePackedPicture(flat.View());
    const Bytes photoMember = EncodePackedPicture(photo.View());
    EXPECT_TRUE(ReadPackedPictureHeader(photoMember)->flags & kPackedDeltaFilterFlag);
    // Real compression: a flat picture shrinks to a sliver, a photo-like one
    // well below its raw size.
    EXPECT_LT(flatMember.size(), 320u * 200 * 3 / 100);
    // The raw picture is 192000 bytes, so the flat member must stay under 1920 bytes and the photo
    // under 134400. The 64-by-64 noise, 12288 bytes raw, may grow to at most 14131.
    EXPECT_LT(photoMember.size(), 320u * 200 * 3 * 7 / 10);
    const Bytes noise = EncodePackedPicture(test::NoisePicture(64, 64).View());
    EXPECT_LT(noise.size(), 64u * 64 * 3 * 115 / 100) << "incompressible data grows only a little";
}

TEST(PackedPictureEncoder, RunLengthStageRoundTripsAlone) {
    for (const PictureCase& c : pictures()) {
        SCOPED_TRACE(c.name);
        const Bytes pixels = test::TightPixels(c.picture);
        const Bytes intermediate = CompressRunLengthStage(pixels);
        Bytes back(pixels.size());
        ASSERT_TRUE(ExpandRunLengthStage(intermediate, back));
        EXPECT_EQ(back, pixels);
    }
}

TEST(PackedPictureEncoder, UsesEveryDictionaryForm) {
    std::map<std::string, int> total;
    for (const PictureCase& c : pictures()) {
        const Bytes pixels = test::TightPixels(c.picture);
        // The second argument is the row length in bytes, width × 3.
        const Bytes packed = CompressDictionaryStage(pixels, std::size_t(c.picture.width()) * 3);
        Bytes back(pixels.size());
        ASSERT_TRUE(ExpandDictionaryStage(packed, back)) << c.name;
        ASSERT_EQ(back, pixels) << c.name;
        // Forms are summed over all pictures, because no single picture has to produce every one.
        for (const auto& [form, n] : CountItemForms(packed, pixels.size())) total[form] += n;
    }
    for (const char* form :
         {"literal", "literal run", "short", "medium", "long", "long 256", "long 1024", "long 4096"})
        EXPECT_GT(total[form], 0) << form;
}

TEST(PackedPictureEncoder, LongRunsOfOneByteAndEmptyInput) {
    EXPECT_TRUE(CompressDictionaryStage({}).empty());
    const Bytes run(20000, 0x5A);
    const Bytes packed = CompressDictionaryStage(run);
    // 20000 copies of one byte must pack into under 40 bytes, which long matches of up to 4096
    // bytes make possible.
    EXPECT_LT(packed.size(), 40u);
    Bytes back(run.size());
    ASSERT_TRUE(ExpandDictionaryStage(packed, back));
    EXPECT_EQ(back, run);
}

}  // namespace
}  // namespace vellum
