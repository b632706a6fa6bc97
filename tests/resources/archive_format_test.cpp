/*
 * Tests the two archive layouts. WriteArchive builds an archive from entries,
 * ParseArchiveDirectory reads its directory into upper-cased members plus a list of damaged
 * entries, and PickArchiveLayout chooses between the two parses of one file. Sized archives store
 * a count, a name width W and then (W + 8)-byte entries. Script archives store a count and then
 * 64-byte entries: a 56-byte name, an offset and a size. The name helpers fold only single-byte
 * letters, so Shift-JIS trail bytes keep their value.
 */
#include "resources/archive_format.h"

#include <gtest/gtest.h>

#include "base/bytes.h"
#include "base/shift_jis.h"

namespace vellum {
namespace {

std::vector<std::uint8_t> BytesOf(std::string_view s) {
    return {s.begin(), s.end()};
}

// On failure the test is marked failed and an empty file is returned, so the caller goes on to
// check it.
std::vector<std::uint8_t> WriteOrDie(ArchiveLayout layout, const std::vector<ArchiveEntry>& entries,
                                     std::uint32_t width = 0) {
    std::string error;
    auto bytes = WriteArchive(layout, entries, width, error);
    EXPECT_TRUE(bytes) << error;
    return bytes.value_or(std::vector<std::uint8_t>{});
}

std::optional<ArchiveDirectory> Parse(const std::vector<std::uint8_t>& file, ArchiveLayout layout) {
    // The whole file's size is passed in, so member offsets and sizes are checked against it.
    return ParseArchiveDirectory(file, layout, file.size());
}

TEST(ArchiveFormat, SizedLayoutIsByteExact) {
    // Data starts at 8 + 2 * (4 + 8) = 32, and the empty "C" sits at 35, right after "xyz".
    auto file = WriteOrDie(ArchiveLayout::Sized, {{"AB", BytesOf("xyz")}, {"C", {}}}, 4);
    // N, W, then (W + 8)-byte entries, then the data.
    const std::vector<std::uint8_t> expected = {
        2,   0,   0,  0, 4,  0, 0, 0,              // N = 2, W = 4
        'A', 'B', 0,  0, 32, 0, 0, 0, 3, 0, 0, 0,  // "AB" at 32, 3 bytes
        'C', 0,   0,  0, 35, 0, 0, 0, 0, 0, 0, 0,  // "C" at 35, empty
        'x', 'y', 'z'};
    EXPECT_EQ(file, expected);
}

TEST(ArchiveFormat, ScriptLayoutHasFixedSixtyFourByteEntries) {
    auto file = WriteOrDie(ArchiveLayout::Script, {{"MAIN", BytesOf("ab")}});
    ASSERT_EQ(file.size(), 4u + 64u + 2u);
    EXPECT_EQ(LoadU32(&file[0]), 1u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[4]), 4), "MAIN");
    for (std::size_t i = 8; i < 60; ++i) EXPECT_EQ(file[i], 0) << i;
    // 68 = 4 + 64: the data follows the single entry directly.
    EXPECT_EQ(LoadU32(&file[60]), 68u);
    EXPECT_EQ(LoadU32(&file[64]), 2u);
}

TEST(ArchiveFormat, ReadsWhatTheWriterWroteInBothLayouts) {
    const std::vector<ArchiveEntry> entries = {
        {"main", BytesOf("script")}, {"Empty", {}}, {"x_1", BytesOf("z")}};
    for (auto layout : {ArchiveLayout::Script, ArchiveLayout::Sized}) {
        SCOPED_TRACE(layout == ArchiveLayout::Script ? "script" : "sized");
        auto file = WriteOrDie(layout, entries);
        auto dir = Parse(file, layout);
        ASSERT_TRUE(dir);
        EXPECT_TRUE(dir->damaged.empty());
        EXPECT_TRUE(ReadsCleanly(*dir));
        ASSERT_EQ(dir->members.size(), 3u);
        // The parser stores names upper-cased, whichever case was written.
        EXPECT_EQ(dir->members[0].name, "MAIN");
        EXPECT_EQ(dir->members[1].name, "EMPTY");
        EXPECT_EQ(dir->members[2].name, "X_1");
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const auto& m = dir->members[i];
            std::vector<std::uint8_t> data(file.begin() + m.offset, file.begin() + m.offset + m.size);
            EXPECT_EQ(data, entries[i].data);
        }
    }
}

TEST(ArchiveFormat, NameFillingTheWholeWidthIsTakenWithoutTerminator) {
    // N = 1 and W = 3. "abc" fills all three name bytes, the offset is 19 = 8 + 3 + 8, and the
    // size is 1, which reaches the last byte 'q'.
    std::vector<std::uint8_t> file = {1, 0, 0, 0, 3, 0, 0, 0, 'a', 'b', 'c', 19, 0, 0, 0, 1, 0, 0, 0, 'q'};
    auto dir = Parse(file, ArchiveLayout::Sized);
    ASSERT_TRUE(dir);
    ASSERT_EQ(dir->members.size(), 1u);
    EXPECT_EQ(dir->members[0].name, "ABC");
}

TEST(ArchiveFormat, UpperCasesOnlySingleByteLetters) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"sys_tw1", "SYS_TW1"},
        // "ビ" is 0x83 0x72: its trail byte looks like 'r' and must stay.
        {"\x83\x72"
         "a",
         "\x83\x72"
         "A"},
        // Full-width 'ａ' (0x82 0x81) is a double-byte character, kept.
        {"\x82\x81z", "\x82\x81Z"},
        // A lead byte as the last byte does not reach beyond the name.
        {"ab\x83", "AB\x83"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(UpperCaseSjis(c.in), c.out) << c.in;
}

TEST(ArchiveFormat, ComparesNamesWithoutCaseButNotTrailBytes) {
    EXPECT_TRUE(SameMemberName("Main", "MAIN"));
    EXPECT_TRUE(
        SameMemberName("\x83\x72"
                       "b",
                       "\x83\x72"
                       "B"));
    EXPECT_FALSE(SameMemberName("\x83\x72", "\x83\x52"));  // ビ is not ベ
    EXPECT_FALSE(SameMemberName("MAIN", "MAIN2"));
}

// Builds a Sized file from raw signed fields, so a test can write values the writer would refuse.
// Each entry gets a name of `width` zero bytes followed by an offset and a size taken in pairs; an
// odd last field is left out. `trailing` zero bytes follow as the data.
std::vector<std::uint8_t> SizedFile(std::int32_t count, std::int32_t width, std::vector<std::int32_t> fields,
                                    std::size_t trailing) {
    ByteWriter w;
    w.I32(count);
    w.I32(width);
    for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
        w.Zeros(std::size_t(width));
        w.I32(fields[i]);
        w.I32(fields[i + 1]);
    }
    w.Zeros(trailing);
    return w.Take();
}

TEST(ArchiveFormat, RefusesDirectoriesThatDoNotFit) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
        ArchiveLayout layout;
    };
    // A directory that cannot fit inside the file refuses the whole parse. For example, 1000
    // entries of 12 bytes need far more than the 20 bytes given, and a Script count of 2 needs 128
    // bytes of entries after the count.
    const Case cases[] = {
        {"empty file", {}, ArchiveLayout::Sized},
        {"count cut short", {1, 0}, ArchiveLayout::Script},
        {"width missing", {0, 0, 0, 0}, ArchiveLayout::Sized},
        {"negative count", SizedFile(-1, 4, {}, 100), ArchiveLayout::Sized},
        {"zero width", SizedFile(1, 0, {}, 100), ArchiveLayout::Sized},
        {"negative width", SizedFile(1, -8, {}, 100), ArchiveLayout::Sized},
        {"count beyond the file", SizedFile(1000, 4, {12, 0}, 0), ArchiveLayout::Sized},
        {"huge count and width", SizedFile(0x7FFFFFFF, 0x7FFFFFFF, {}, 16), ArchiveLayout::Sized},
        {"script entries beyond the file", {2, 0, 0, 0, 0, 0, 0, 0}, ArchiveLayout::Script},
    };
    for (const auto& c : cases) EXPECT_FALSE(Parse(c.file, c.layout)) << c.what;
}

TEST(ArchiveFormat, MembersOutsideTheFileCountAsDamaged) {
    // Three members in a 20 + 24-byte directory followed by 10 data bytes (file of 54 bytes).
    auto file = SizedFile(3, 4,
                          {44, 10,                   // fine
                           50, 5,                    // runs past the end
                           0x7FFFFFFF, 0x7FFFFFFF},  // far beyond, and the sum overflows 32 bits
                          10);
    auto dir = Parse(file, ArchiveLayout::Sized);
    ASSERT_TRUE(dir);
    // Only the member that lies inside the 54 bytes is kept. The other two go to damaged, and any
    // damaged entry makes ReadsCleanly false.
    ASSERT_EQ(dir->members.size(), 1u);
    EXPECT_EQ(dir->members[0].offset, 44u);
    EXPECT_EQ(dir->damaged.size(), 2u);
    EXPECT_FALSE(ReadsCleanly(*dir));

    // A negative offset (-4) and a negative size (-1) each count as damaged.
    auto negative = SizedFile(2, 4, {-4, 1, 0, -1}, 10);
    dir = Parse(negative, ArchiveLayout::Sized);
    ASSERT_TRUE(dir);
    EXPECT_TRUE(dir->members.empty());
    EXPECT_EQ(dir->damaged.size(), 2u);
}

TEST(ArchiveFormat, EmptyMemberAtTheEndOfTheFileIsFine) {
    // The directory ends at byte 20, so a member at 20 of size 0 ends exactly at the end of the
    // file.
    auto file = SizedFile(1, 4, {20, 0}, 0);
    auto dir = Parse(file, ArchiveLayout::Sized);
    ASSERT_TRUE(dir);
    ASSERT_EQ(dir->members.size(), 1u);
    EXPECT_EQ(dir->members[0].size, 0u);
}

TEST(ArchiveFormat, PicksTheLayoutThatReadsCleanly) {
    auto script = WriteOrDie(ArchiveLayout::Script, {{"MAIN", BytesOf("abc")}, {"SUB", BytesOf("de")}});
    auto sized = WriteOrDie(ArchiveLayout::Sized, {{"BG01", BytesOf("abc")}, {"BG02", BytesOf("de")}});
    // Each file is parsed both ways. The layout that reads cleanly wins, the flag settles the
    // choice when both do, and an empty result means neither did.
    auto pick = [](const std::vector<std::uint8_t>& file, bool preferScript) {
        return PickArchiveLayout(Parse(file, ArchiveLayout::Script), Parse(file, ArchiveLayout::Sized),
                                 preferScript);
    };
    EXPECT_EQ(pick(script, false), ArchiveLayout::Script);
    EXPECT_EQ(pick(sized, true), ArchiveLayout::Sized);
    // An empty archive reads both ways; the preference decides.
    auto empty = WriteOrDie(ArchiveLayout::Sized, {});
    EXPECT_EQ(pick(empty, true), ArchiveLayout::Script);
    EXPECT_EQ(pick(empty, false), ArchiveLayout::Sized);
    EXPECT_FALSE(pick(BytesOf("not an archive at all"), false));
}

TEST(ArchiveFormat, WriterRefusesNamesThatDoNotFit) {
    std::string error;
    EXPECT_FALSE(
        WriteArchive(ArchiveLayout::Script, std::vector<ArchiveEntry>{{std::string(56, 'A'), {}}}, 0, error));
    EXPECT_NE(error.find("member 1"), std::string::npos) << error;
    EXPECT_TRUE(
        WriteArchive(ArchiveLayout::Script, std::vector<ArchiveEntry>{{std::string(55, 'A'), {}}}, 0, error));
    // The writer wants a terminator inside the width, so "ABCD" does not fit width 4, even though
    // the parser accepts a name that fills its field. A name with an embedded NUL is refused as
    // well.
    EXPECT_FALSE(WriteArchive(ArchiveLayout::Sized, std::vector<ArchiveEntry>{{"ABCD", {}}}, 4, error));
    EXPECT_FALSE(WriteArchive(ArchiveLayout::Sized, std::vector<ArchiveEntry>{{std::string("A\0B", 3), {}}},
                              0, error));
    // 5 is the longest name, 4 bytes, plus one.
    EXPECT_EQ(FittingNameWidth(std::vector<ArchiveEntry>{{"ABCD", {}}, {"E", {}}}), 5u);
}

}  // namespace
}  // namespace vellum
