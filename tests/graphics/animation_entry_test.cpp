/*
 * Tests the animation entry format: WriteAnimationEntry lays out a 24-byte header, five per-frame
 * tables, the frame bytes and the sound bytes. ReadAnimationEntry and the byte accessors then read
 * them back, and damaged entries are refused with a reason.
 */
#include "graphics/animation_entry.h"

#include <gtest/gtest.h>

#include "base/bytes.h"

namespace vellum {
namespace {

AnimationSource ThreeFrames() {
    AnimationSource source;
    source.periodMs = 66;
    source.storedWidth = 400;
    source.storedHeight = 300;
    // A key frame, a partial frame offset by -5,7 and an empty catch-up frame; the frames hold 5
    // bytes in all.
    source.frames = {{kAnimationKeyFrame, 0, 0, {1, 2, 3}},
                     {kAnimationPartialFrame, -5, 7, {4, 5}},
                     {kAnimationCatchUpFrame, 0, 0, {}}};
    source.sound = {9, 9, 9, 9};
    return source;
}

TEST(AnimationEntryTest, WriterLaysOutTheTablesAndReaderGivesThemBack) {
    const auto bytes = WriteAnimationEntry(ThreeFrames());
    // Header, five tables of three frames, 5 frame bytes, 4 sound bytes.
    ASSERT_EQ(bytes.size(), 24u + 3 * 14 + 5 + 4);
    // The frame count is the header's first word.
    EXPECT_EQ(LoadU32(bytes.data()), 3u);
    EXPECT_EQ(LoadU16(bytes.data() + 24 + 2), kAnimationPartialFrame) << "types first";
    EXPECT_EQ(std::int16_t(LoadU16(bytes.data() + 24 + 6 + 2)), -5) << "then the x offsets";
    // The offsets table starts at 24 + 18, and the first frame begins after 66 bytes of header and
    // tables.
    EXPECT_EQ(LoadU32(bytes.data() + 24 + 18), 24u + 42) << "the first frame follows the tables";

    const auto entry = ReadAnimationEntry(bytes);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->periodMs, 66u);
    EXPECT_EQ(entry->storedWidth, 400);
    EXPECT_EQ(entry->storedHeight, 300);
    ASSERT_EQ(entry->frames.size(), 3u);
    EXPECT_EQ(entry->frames[1].dx, -5);
    EXPECT_EQ(entry->frames[1].dy, 7);
    EXPECT_EQ(entry->frames[2].type, kAnimationCatchUpFrame);
    const auto second = AnimationFrameBytes(*entry, bytes, 1);
    EXPECT_EQ(std::vector<std::uint8_t>(second.begin(), second.end()), (std::vector<std::uint8_t>{4, 5}));
    // Frame indices run from 0 to 2, so index 3 gives an empty span.
    EXPECT_TRUE(AnimationFrameBytes(*entry, bytes, 3).empty()) << "no frame 3";
    EXPECT_EQ(AnimationSoundBytes(*entry, bytes).size(), 4u);
}

// Each damaged entry is refused with its reason, never read past its end.
TEST(AnimationEntryTest, RefusesCountsOffsetsAndSizesOutsideTheEntry) {
    const auto good = WriteAnimationEntry(ThreeFrames());
    struct Case {
        const char* what;
        std::size_t at;
        std::uint32_t value;
        const char* reason;
    };
    // 0x20000000 frames need 14 * 2^29 table bytes, past 32 bits. A count of 4 needs 80 bytes, but
    // the entry has 75. Offset 24 + 18 is the first frame's offset and 24 + 30 is its size.
    const Case cases[] = {
        {"no frames", 0, 0, "no frames"},
        {"a count whose tables overflow 32 bits", 0, 0x20000000, "frame tables beyond the entry"},
        {"a count beyond the bytes", 0, 4, "frame tables beyond the entry"},
        {"a frame offset past the end", 24 + 6 * 3, 10'000, "frame data beyond the entry"},
        {"a frame size that wraps with its offset", 24 + 10 * 3, 0xFFFFFFFF, "frame data beyond the entry"},
        {"a sound past the end", 16, 1'000, "sound beyond the entry"},
        {"a sound offset that wraps", 20, 0xFFFFFFFE, "sound beyond the entry"},
    };
    for (const Case& c : cases) {
        auto bytes = good;
        StoreU32(bytes.data() + c.at, c.value);
        std::string reason;
        EXPECT_FALSE(ReadAnimationEntry(bytes, &reason)) << c.what;
        EXPECT_EQ(reason, c.reason) << c.what;
    }
    std::string reason;
    // 23 bytes is one short of the 24-byte header.
    EXPECT_FALSE(ReadAnimationEntry(std::span(good).first(23), &reason));
    EXPECT_EQ(reason, "shorter than the animation header");
}

}  // namespace
}  // namespace vellum
