// Runs the built vellum-tool's save command.
#include <gtest/gtest.h>

#include "platform/posix/iconv_text_codec.h"
#include "save/slot_file.h"
#include "save/system_data.h"
#include "support/test_platform.h"

namespace vellum {
namespace {

using test::RunCommand;

class SaveTool : public ::testing::Test {
  protected:
    // ASSERT_TRUE inside this void helper ends only the helper, and gtest then records the test as
    // failed.
    void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        ASSERT_TRUE(files.WriteFileAtomic(dir.File(name), bytes));
    }
    // Runs "save show" on one file in the temporary folder and returns its exit code and output.
    test::CommandResult Show(const std::string& name) {
        return RunCommand({VELLUM_TOOL_BIN, "save", "show", dir.File(name)});
    }

    test::TempDir dir;
    PosixFileSystem files;
    // Converts UTF-8 test text to the form the save files store.
    IconvTextCodec codec;
};

TEST_F(SaveTool, ShowsASlotWithItsJapaneseTextAsUtf8) {
    SlotImage slot;
    // The date parts are year, month, day, hour, minute and second, and show as "2026/12/14
    // 01:02:03".
    slot.header = MakeSlotHeader({2026, 12, 14, 1, 2, 3}, *codec.FromUtf8("第一話"), false, "Quick Save");
    slot.record[slot_file::kScriptSize] = 100;
    slot.record[slot_file::kResumePosition] = 42;
    slot.SetName(slot_file::kSpeaker, *codec.FromUtf8("葵"));
    slot.SetName(slot_file::kRunningScript, "SCENE1");
    // Bit 0 of byte 1 shows as F 8: eight flags a byte, lowest bit first, so 1 x 8 + 0 = 8.
    slot.flagsF[1] = 0x01;  // F8
    Write("save01.dat", EncodeSlot(slot));
    const auto result = Show("save01.dat");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    // The details field is expected with a leading space before the title.
    for (const char* expected :
         {"\"kind\": \"slot\"", "\"date\": \"2026/12/14 01:02:03\"", "\"details\": \" 第一話\"",
          "\"comment\": \"Quick Save\"", "\"speaker\": \"葵\"", "\"running_script\": \"SCENE1\"",
          "\"resume_position\": 42", "\"F\": [8]"})
        EXPECT_NE(result.output.find(expected), std::string::npos) << expected << "\n" << result.output;
}

TEST_F(SaveTool, ShowsSystemDataAndSaysWhetherItsChecksumHolds) {
    VariableBanks banks;
    banks.E.set(999);
    // Passing nullopt builds the system data from the banks alone.
    auto file = MergeSystemData(banks, std::nullopt);
    Write("save0.dat", file);
    auto result = Show("save0.dat");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("\"checksum_holds\": true"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("\"E\": [999]"), std::string::npos) << result.output;
    // Flipping one bit of byte 0 must make the shown checksum fail, while the file still shows.
    file[0] ^= 1;
    Write("save0.dat", file);
    result = Show("save0.dat");
    EXPECT_NE(result.output.find("\"checksum_holds\": false"), std::string::npos) << result.output;
}

TEST_F(SaveTool, RefusesFilesItCannotShowWithTheReason) {
    SlotImage slot;
    // A call depth of 12 is refused, and the message gives the depth.
    slot.record[slot_file::kDepth] = 12;
    Write("save02.dat", EncodeSlot(slot));
    auto result = Show("save02.dat");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.output.find("call depth 12"), std::string::npos) << result.output;
    // Ten zero bytes are neither kind of save file; the message gives their size.
    Write("other.bin", std::vector<std::uint8_t>(10, 0));
    result = Show("other.bin");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.output.find("10 bytes"), std::string::npos) << result.output;
}

}  // namespace
}  // namespace vellum
