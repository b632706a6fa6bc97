/*
 * Checks the slot file format alone, with no game running: EncodeSlot turns a SlotImage into the
 * fixed 220738-byte file, and DecodeSlot reads it back or returns nothing with an error text.
 * MarkedImage gives each section a marked byte or value, and the tests check where those land,
 * that decoding gives back the same file, which bad record values are refused and which are pulled
 * into range. The header tests cover how MakeSlotHeader and ReadSlotHeader lay out the date, title
 * and comment.
 */
#include "save/slot_file.h"

#include <gtest/gtest.h>

#include <functional>

#include "base/bytes.h"

namespace vellum {
namespace {

using namespace slot_file;

// A resumable image with something distinctive in every section.
SlotImage MarkedImage() {
    // Script size 5000 and resume position 4000 keep the image valid, so each damage case below
    // breaks one value across a limit, as a resume of 5001 does.
    SlotImage image;
    image.header[0] = 'H';
    image.flagsF[0] = 0xF0;
    image.reserved[1023] = 0x5E;
    image.valuesV[0] = 0x11223344;
    image.valuesV[999] = -1;
    image.systemValues[199] = 199;
    image.readMarks[10239] = 0x80;
    image.flagsT[1249] = 0x7E;
    image.record[kScriptSize] = 5000;
    image.record[kResumePosition] = 4000;
    image.record[63] = 63;
    image.backlog[199][0] = 'L';
    image.lineBuffer[2047] = 0x4C;
    // The speaker's name lands at byte 540 of the names section.
    image.SetName(kSpeaker, "name");
    image.strings[9][0] = 'S';
    image.pageText[19][99] = 0x54;
    image.pageColour[0][0] = 3;
    image.historyText[49][19][99] = 0x48;
    image.historyOverlayLevel[49] = 23;
    image.historyValues80[1][0] = 80;
    image.historyValues90[49][9] = 99;
    image.historyStage[49][0] = 'G';
    image.historyVoices[49][0] = 'C';
    image.historyLayout[49] = 1;
    // First and last of the 57600 thumbnail bytes, 160 by 120 pixels of 3 bytes.
    image.thumbnail[0] = 0xB0;
    image.thumbnail[57599] = 0xE0;
    return image;
}

// The offsets of the file layout, written out here from the format, not taken from the writer.
TEST(SlotFile, EachSectionLiesAtItsOffset) {
    // Each section starts where the one before ends: header 0, flagsF 128, reserved 256, valuesV
    // 1280 (1000 words), systemValues 5280 (200 words), readMarks 6080, flagsT 16320, record 17570
    // (64 words), backlog 17826 (200 lines of 70), lineBuffer 31826, names 33874, strings 34898
    // (10 of 64), pageText 35538 (20 rows of 100), pageColour 37538, historyText 39538 (50 pages
    // of 2000), then per page an overlay level, two sets of 10 words, a stage of 128, voices of
    // 256 and a layout word, and the thumbnail at 163138.
    const auto file = EncodeSlot(MarkedImage());
    ASSERT_EQ(file.size(), 220738u);
    const auto u8 = [&](std::size_t at) { return int(file[at]); };
    const auto i32 = [&](std::size_t at) { return std::int32_t(LoadU32(file.data() + at)); };
    EXPECT_EQ(u8(0), 'H');
    EXPECT_EQ(u8(128), 0xF0);
    EXPECT_EQ(u8(256 + 1023), 0x5E);
    EXPECT_EQ(i32(1280), 0x11223344);
    EXPECT_EQ(i32(1280 + 999 * 4), -1);
    EXPECT_EQ(i32(5280 + 199 * 4), 199);
    EXPECT_EQ(u8(6080 + 10239), 0x80);
    EXPECT_EQ(u8(16320 + 1249), 0x7E);
    // Record word 26 is the resume position and word 27 the script size.
    EXPECT_EQ(i32(17570 + 26 * 4), 4000);
    EXPECT_EQ(i32(17570 + 27 * 4), 5000);
    EXPECT_EQ(i32(17570 + 63 * 4), 63);
    EXPECT_EQ(u8(17826 + 199 * 70), 'L');
    EXPECT_EQ(u8(31826 + 2047), 0x4C);
    EXPECT_EQ(u8(33874 + 540), 'n');
    EXPECT_EQ(u8(34898 + 9 * 64), 'S');
    EXPECT_EQ(u8(35538 + 19 * 100 + 99), 0x54);
    EXPECT_EQ(u8(37538), 3);
    EXPECT_EQ(u8(39538 + 49 * 2000 + 19 * 100 + 99), 0x48);
    EXPECT_EQ(i32(139538 + 49 * 4), 23);
    EXPECT_EQ(i32(139738 + 1 * 40), 80);
    EXPECT_EQ(i32(141738 + 49 * 40 + 9 * 4), 99);
    EXPECT_EQ(u8(143738 + 49 * 128), 'G');
    EXPECT_EQ(u8(150138 + 49 * 256), 'C');
    EXPECT_EQ(i32(162938 + 49 * 4), 1);
    EXPECT_EQ(u8(163138), 0xB0);
    EXPECT_EQ(u8(220737), 0xE0);
}

TEST(SlotFile, ReadsBackWhatItWrote) {
    const SlotImage image = MarkedImage();
    std::string error;
    const auto back = DecodeSlot(EncodeSlot(image), error);
    ASSERT_TRUE(back) << error;
    // The round trip is compared as encoded bytes, which covers every section at once.
    EXPECT_EQ(EncodeSlot(*back), EncodeSlot(image));
    EXPECT_EQ(back->Name(kSpeaker), "name");
}

TEST(SlotFile, FlagsReadAsZeroOrOne) {
    SlotImage image = MarkedImage();
    // Two flag words get values other than 0 and 1; nonzero values such as 7 and -1 come back as
    // 1.
    image.record[kWindowShown] = 7;
    image.record[kScriptRunning] = -1;
    std::string error;
    const auto back = DecodeSlot(EncodeSlot(image), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->record[kWindowShown], 1);
    EXPECT_EQ(back->record[kScriptRunning], 1);
}

// One named way to break an otherwise valid image; the name becomes the test's name.
struct DamageCase {
    const char* name;
    std::function<void(SlotImage&)> damage;
};

class DamagedSlot : public ::testing::TestWithParam<DamageCase> {};

// Only the refusal and a nonempty reason are checked, not the reason's wording.
TEST_P(DamagedSlot, IsRefusedWithAReason) {
    SlotImage image = MarkedImage();
    GetParam().damage(image);
    std::string error;
    EXPECT_FALSE(DecodeSlot(EncodeSlot(image), error));
    EXPECT_FALSE(error.empty());
}

// Limits the cases show: depth 10 and -1, a return position of -5, a resume of 5001 past a script
// of 5000, a line position of 2048, the line buffer's size, 201 backlog lines where the section
// holds 200, a backlog write position of 70, the line length, run modes 1, 2 and 9, wait kind 6,
// and name, string, backlog and page-stage fields with no zero byte.
INSTANTIATE_TEST_SUITE_P(
    SlotFile, DamagedSlot,
    ::testing::Values(
        DamageCase{"CallTooDeep", [](SlotImage& i) { i.record[kDepth] = 10; }},
        DamageCase{"NegativeDepth", [](SlotImage& i) { i.record[kDepth] = -1; }},
        DamageCase{"ReturnPositionOutOfRange",
                   [](SlotImage& i) {
                       // Depth 1 puts the first return position in use, so its -5 is checked.
                       i.record[kDepth] = 1;
                       i.record[kReturnPositions] = -5;
                   }},
        DamageCase{"ResumePastTheScript", [](SlotImage& i) { i.record[kResumePosition] = 5001; }},
        DamageCase{"ScriptLargerThanABuffer", [](SlotImage& i) { i.record[kScriptSize] = 262145; }},
        DamageCase{"LinePositionOutsideTheBuffer", [](SlotImage& i) { i.record[kLinePosition] = 2048; }},
        DamageCase{"TooManyBacklogLines", [](SlotImage& i) { i.record[kBacklogCount] = 201; }},
        DamageCase{"BacklogWritePastTheLine", [](SlotImage& i) { i.record[kBacklogWritePosition] = 70; }},
        DamageCase{"NegativePageCount", [](SlotImage& i) { i.record[kPageCount] = -1; }},
        DamageCase{"UnknownRunMode", [](SlotImage& i) { i.record[kRunMode] = 2; }},
        DamageCase{"RunModeOfAScreenWithoutItsState", [](SlotImage& i) { i.record[kRunMode] = 9; }},
        DamageCase{"HiddenTextWindow", [](SlotImage& i) { i.record[kRunMode] = 1; }},
        DamageCase{"UnknownWaitKind", [](SlotImage& i) { i.record[kWaitKind] = 6; }},
        DamageCase{"UnterminatedName", [](SlotImage& i) { std::fill_n(i.names.begin() + 330, 30, 'x'); }},
        DamageCase{"UnterminatedCallStackName",
                   [](SlotImage& i) { std::fill_n(i.names.begin() + 30, 30, 'x'); }},
        DamageCase{"UnterminatedStringVariable", [](SlotImage& i) { i.strings[3].fill('x'); }},
        DamageCase{"UnterminatedBacklogLine", [](SlotImage& i) { i.backlog[5].fill('x'); }},
        DamageCase{"UnterminatedPageStage", [](SlotImage& i) { i.historyStage[7].fill('x'); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SlotFile, ALongerFileIsReadFromItsFirstBytesAShorterOneNot) {
    auto file = EncodeSlot(MarkedImage());
    std::string error;
    // 16 extra bytes past the format's size are ignored, and the record still decodes as written.
    file.resize(file.size() + 16, 0xEE);
    const auto back = DecodeSlot(file, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->record, MarkedImage().record);
    // One byte short of 220738 is refused, and the error names the size it found.
    file.resize(220737);
    EXPECT_FALSE(DecodeSlot(file, error));
    EXPECT_NE(error.find("220737"), std::string::npos) << error;
}

// Values the engine itself can save (a cursor past the page after it
// overflowed) or a damaged file can hold load as the nearest usable value.
struct RecordRepair {
    // A record index, the value given to it before encoding and the value expected after decoding.
    const char* name;
    int index;
    std::int32_t saved, loaded;
};

class RepairedSlot : public ::testing::TestWithParam<RecordRepair> {};

TEST_P(RepairedSlot, LoadsWithTheValueBroughtBack) {
    SlotImage image = MarkedImage();
    image.record[std::size_t(GetParam().index)] = GetParam().saved;
    std::string error;
    const auto back = DecodeSlot(EncodeSlot(image), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->record[std::size_t(GetParam().index)], GetParam().loaded);
}

// Cursor column 100 becomes 99 and row 20 becomes 19, the last places of pageText's 20 rows of 100
// bytes; a negative row or wait becomes 0; a wait of 5000 is kept, not cut.
INSTANTIATE_TEST_SUITE_P(SlotFile, RepairedSlot,
                         ::testing::Values(RecordRepair{"CursorPastTheRow", kCursorColumn, 100, 99},
                                           RecordRepair{"CursorBelowThePage", kCursorRow, 20, 19},
                                           RecordRepair{"CursorBeforeThePage", kCursorRow, -3, 0},
                                           RecordRepair{"NegativeWait", kWaitTicks, -40, 0},
                                           RecordRepair{"LongWaitKept", kWaitTicks, 5000, 5000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SlotHeader, HoldsDateTitleAndCommentAtTheirPlaces) {
    // With the flag set, the details column gets (Map) after the title and starts with a space.
    const auto header = MakeSlotHeader({2026, 12, 14, 9, 5, 7}, "Scene 1", true, "Quick Save");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(header.data()), 21), "2026/12/14 09:05:07  ");
    const SlotHeaderColumns columns = ReadSlotHeader(header);
    EXPECT_EQ(columns.date, "2026/12/14 09:05:07");
    EXPECT_EQ(columns.details, " Scene 1(Map)");
    EXPECT_EQ(columns.comment, "Quick Save");
    EXPECT_EQ(header[94], 0);
    EXPECT_EQ(header[95], 0);
}

TEST(SlotHeader, TitleAndCommentAreCutBetweenCharacters) {
    // 62 letters and a two-byte character: the character does not fit in 63 bytes.
    const std::string title = std::string(62, 'T') + "\x82\xA0";
    // 29 letters and a two-byte character make 31 bytes, one past the comment's 30, so the
    // character is dropped, not split.
    const std::string comment = std::string(29, 'c') + "\x82\xA0";
    const auto header = MakeSlotHeader({2000, 1, 1, 0, 0, 0}, title, false, comment);
    const SlotHeaderColumns columns = ReadSlotHeader(header);
    EXPECT_EQ(columns.details, " " + std::string(62, 'T'));
    EXPECT_EQ(columns.comment, std::string(29, 'c'));
}

}  // namespace
}  // namespace vellum
