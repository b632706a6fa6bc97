/*
 * Checks save0.dat, the checksummed file of bit banks, and kaiso.dat, the fixed-size recollection
 * records, both alone and as the engine reads them at start-up and writes them later.
 * MergeSystemData is the core: it ORs a file's banks into the VariableBanks in memory and returns
 * the merged 11140-byte file with its checksum in the last 4 bytes. LoadSystemData reads both
 * files and sets aside the ones it cannot take, and WriteSystemData writes the banks and the
 * global values once the files were read.
 */
#include "save/system_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "base/bytes.h"
#include "script/system_values.h"
#include "support/test_platform.h"

namespace vellum {
namespace {

using namespace system_data;

TEST(SystemDataChecksum, IsTheReflectedCrcWithoutFinalInversion) {
    const std::string check = "123456789";
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(check.data()), check.size());
    // The standard CRC-32 of "123456789" is 0xCBF43926 after the final inversion.
    EXPECT_EQ(SystemDataChecksum(bytes, 0xFFFFFFFFu), ~0xCBF43926u);
    // With no bytes, the start value comes back unchanged.
    EXPECT_EQ(SystemDataChecksum({}, 0x12345678u), 0x12345678u);
}

// A save0.dat as another tool could have left it: the given bytes set, a
// checksum that holds.
std::vector<std::uint8_t> FileWith(std::initializer_list<std::pair<std::size_t, std::uint8_t>> bytes) {
    // The checksum covers every byte before kChecksumOffset, with the call's default start value.
    std::vector<std::uint8_t> file(kFileBytes, 0);
    for (auto [offset, value] : bytes) file[offset] = value;
    StoreU32(file.data() + kChecksumOffset, SystemDataChecksum(std::span(file).first(kChecksumOffset)));
    return file;
}

TEST(MergeSystemData, BanksMergeBothWaysAtTheirPlacesInTheFile) {
    VariableBanks vars;
    vars.E.set(7);
    vars.cg.set(3999);
    vars.recollection.set(1999);
    vars.readMarks.set(80000);
    // Banks lie at E 0, cg 128, recollection 640 and read marks 896, and bit n is bit n % 8 of
    // byte n / 8: cg 3999 lands at byte 128 + 499 as 0x80, and the file's 0x01 at 128 + 1 is cg
    // bit 8.
    const auto file =
        MergeSystemData(vars, FileWith({{0, 0x20}, {128 + 1, 0x01}, {640 + 2, 0x04}, {896 + 3, 0x80}}));
    ASSERT_EQ(file.size(), 11140u);
    // Memory gained the file's bits ...
    EXPECT_TRUE(vars.E.get(5));
    EXPECT_TRUE(vars.cg.get(8));
    EXPECT_TRUE(vars.recollection.get(18));
    EXPECT_TRUE(vars.readMarks.get(31));
    // ... and the file holds both, each bit n at byte n / 8 of its bank.
    EXPECT_EQ(file[0], 0x20 | 0x80);
    EXPECT_EQ(file[128 + 499], 0x80);
    EXPECT_EQ(file[640 + 249], 0x80);
    EXPECT_EQ(file[896 + 10000], 0x01);
    // The checksum at 11136 is computed over the merged bytes.
    EXPECT_EQ(LoadU32(file.data() + 11136), SystemDataChecksum(std::span(file).first(11136)));
}

TEST(MergeSystemData, BytesNoBankHoldsAreKept) {
    VariableBanks vars;
    // Bytes past what each bank holds are copied into the result as they were.
    const auto file =
        MergeSystemData(vars, FileWith({{128 + 505, 0xAA}, {640 + 253, 0x55}, {896 + 10100, 0x11}}));
    EXPECT_EQ(file[128 + 505], 0xAA);
    EXPECT_EQ(file[640 + 253], 0x55);
    EXPECT_EQ(file[896 + 10100], 0x11);
}

TEST(MergeSystemData, ADamagedFileResetsOnlyTheReadMarks) {
    VariableBanks vars;
    vars.E.set(1);
    vars.cg.set(2);
    vars.readMarks.set(3);
    auto damaged = FileWith({{0, 0x10}, {896, 0x40}});
    damaged[500] ^= 1;  // one byte edited: the checksum fails
    const auto file = MergeSystemData(vars, damaged);
    // Read marks in memory are dropped too, so mark 3 is gone, while E and cg keep what memory
    // had.
    EXPECT_TRUE(vars.readMarks.SetBits().empty());
    EXPECT_TRUE(vars.E.get(1));
    EXPECT_FALSE(vars.E.get(4)) << "nothing of the damaged file is taken";
    EXPECT_TRUE(vars.cg.get(2));
    EXPECT_EQ(file[896], 0);
    // The result is built from memory alone: E bit 1 gives 0x02 at byte 0, and no read mark is
    // left at 896.
    EXPECT_EQ(file[0], 0x02);
}

TEST(MergeSystemData, ALongerFileIsReadFromItsFirstBytes) {
    VariableBanks vars;
    auto longer = FileWith({{0, 0x01}, {896, 0x02}});
    // Sixteen bytes of 0xFF past the end must not be read as bits.
    longer.resize(longer.size() + 16, 0xFF);
    const auto file = MergeSystemData(vars, longer);
    EXPECT_TRUE(vars.E.get(0));
    EXPECT_EQ(vars.readMarks.SetBits(), (std::vector<int>{1}));
    // The result is cut back to the format's length.
    EXPECT_EQ(file, FileWith({{0, 0x01}, {896, 0x02}}));
}

TEST(MergeSystemData, AMissingOrShortFileKeepsTheReadMarksInMemory) {
    // No file at all, then a 100-byte file: both keep memory's marks and build the result from
    // memory only, so mark 42 lands at byte 896 + 5 as 0x04.
    for (const auto& existing :
         {std::optional<std::vector<std::uint8_t>>{},
          std::optional<std::vector<std::uint8_t>>{std::vector<std::uint8_t>(100, 0xFF)}}) {
        VariableBanks vars;
        vars.readMarks.set(42);
        const auto file = MergeSystemData(vars, existing);
        EXPECT_TRUE(vars.readMarks.get(42));
        EXPECT_EQ(file[896 + 5], 0x04);
        EXPECT_EQ(file[0], 0) << "a short file's bytes are not trusted";
    }
}

TEST(RecollectionRecords, RoundTripAndRefuseOtherSizes) {
    RecollectionRecords records;
    records.values[0] = -2;
    records.values[499] = 0x01020304;
    records.block[639] = 9;
    const auto file = EncodeRecollectionRecords(records);
    // 500 words of values, the last at 1996, then a 640-byte block ending at 2640.
    ASSERT_EQ(file.size(), 2640u);
    EXPECT_EQ(LoadU32(file.data() + 1996), 0x01020304u);
    EXPECT_EQ(file[2639], 9);
    const auto back = DecodeRecollectionRecords(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->values, records.values);
    EXPECT_EQ(back->block, records.block);
    // One byte short is refused.
    EXPECT_FALSE(DecodeRecollectionRecords(std::span(file).first(2639)));
}

// Reads of the named files fail, as for a file the player cannot read.
class UnreadableFiles : public PosixFileSystem {
  public:
    // A name matches a path that ends in a slash and that name, so only those files fail to read.
    explicit UnreadableFiles(std::vector<std::string> names) : names_(std::move(names)) {}
    std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path) override {
        for (const std::string& name : names_)
            if (path.ends_with("/" + name)) return std::nullopt;
        return PosixFileSystem::ReadFile(path);
    }

  private:
    std::vector<std::string> names_;
};

class SystemDataFilesTest : public ::testing::Test {
  protected:
    // The files as a start-up that read them leaves them, unless a test says otherwise.
    SystemDataFilesTest() {
        // Points the engine at the temporary folder and marks the system data as already read, so
        // writes go ahead; tests of a first read clear the mark again.
        state->launch.saveDirectory = dir.path();
        state->systemDataLoaded = true;
    }
    std::optional<std::vector<std::uint8_t>> Read(const std::string& name) {
        return platform.files.ReadFile(dir.File(name));
    }

    test::TempDir dir;
    test::TestPlatform platform;
    std::unique_ptr<EngineState> state = platform.MakeState();
};

TEST_F(SystemDataFilesTest, StartUpReadsGlobalsAndRecordsThenWritesEveryFile) {
    // Globals and the clear count come from the settings, the records from kaiso.dat and the read
    // marks from save0.dat, and save0.dat is then rewritten at its full size.
    state->settings.GV[4] = 77;
    state->settings.Clear = 2;
    RecollectionRecords records;
    records.values[3] = 12;
    ASSERT_TRUE(platform.files.WriteFileAtomic(dir.File("kaiso.dat"), EncodeRecollectionRecords(records)));
    ASSERT_TRUE(platform.files.WriteFileAtomic(dir.File("save0.dat"), FileWith({{896, 0x01}})));
    LoadSystemData(*state);
    EXPECT_EQ(state->vars.G(4), 77);
    EXPECT_EQ(state->vars.S(kClearCountValue), 2);
    EXPECT_EQ(state->recollectionRecords.values[3], 12);
    EXPECT_TRUE(state->vars.readMarks.get(0));
    EXPECT_EQ(Read("save0.dat")->size(), 11140u);
}

TEST_F(SystemDataFilesTest, WhatWasNotReadIsNotWritten) {
    // Nothing was read, so the write refuses: no save0.dat appears, kaiso.dat keeps its bytes and
    // no GV03 setting is made.
    state->systemDataLoaded = false;
    const std::vector<std::uint8_t> kaiso(2640, 0x21);
    ASSERT_TRUE(platform.files.WriteFileAtomic(dir.File("kaiso.dat"), kaiso));
    state->vars.G(3) = 9;
    state->vars.readMarks.set(4);
    EXPECT_FALSE(WriteSystemData(*state));
    EXPECT_FALSE(Read("save0.dat"));
    EXPECT_EQ(Read("kaiso.dat"), kaiso);
    EXPECT_FALSE(platform.settings.ReadInteger(state->settings.keyPath, state->settings.section, "GV03"));
}

// A player file the engine cannot take as it is goes beside itself under a
// name that says why, with the headless calendar's time, before the start-up's
// write puts a new one in its place.
struct SetAsideCase {
    const char* name;
    const char* file;
    std::vector<std::uint8_t> bytes;
    bool unreadable;
    const char* keptAs;
};

class SetAsideTest : public SystemDataFilesTest, public ::testing::WithParamInterface<SetAsideCase> {};

std::vector<std::uint8_t> Longer(std::vector<std::uint8_t> bytes) {
    bytes.resize(bytes.size() + 16, 0xEE);
    return bytes;
}

std::vector<std::uint8_t> Damaged(std::vector<std::uint8_t> bytes) {
    bytes[500] ^= 1;
    return bytes;
}

TEST_P(SetAsideTest, TheOldFileIsKeptBesideTheNewOne) {
    const SetAsideCase& c = GetParam();
    ASSERT_TRUE(platform.files.WriteFileAtomic(dir.File(c.file), c.bytes));
    // The files seen by the engine fail reads of c.file when the case asks for it, and
    // LoadSystemData runs as a first read.
    UnreadableFiles files(c.unreadable ? std::vector<std::string>{c.file} : std::vector<std::string>{});
    state->platform.files = files;
    state->systemDataLoaded = false;
    LoadSystemData(*state);
    // The kept copy is named after the file, then the reason, then the headless calendar's date
    // and time, and holds the old bytes unchanged.
    EXPECT_EQ(Read(std::string(c.file) + "." + c.keptAs + "-20000101-000000"), c.bytes);
    const auto fresh = Read(c.file);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->size(), std::string(c.file) == "save0.dat" ? kFileBytes : 2640u);
    // The next write finds a file it can take and sets nothing more aside.
    state->platform.files = platform.files;
    // With the normal files back, the write takes the fresh file as it is; the folder then holds
    // the two files and the one kept copy.
    WriteSystemData(*state);
    EXPECT_EQ(platform.files.ListDirectory(dir.path()).size(), 3u);
}

// save0.dat is set aside when longer, shorter, failing its checksum or unreadable; kaiso.dat when
// its size is not 2640 or it is unreadable.
INSTANTIATE_TEST_SUITE_P(
    PlayerFiles, SetAsideTest,
    ::testing::Values(
        SetAsideCase{"LongerSystemData", "save0.dat", Longer(FileWith({{0, 1}})), false, "other-size"},
        SetAsideCase{"ShortSystemData", "save0.dat", std::vector<std::uint8_t>(100, 7), false, "other-size"},
        SetAsideCase{"DamagedSystemData", "save0.dat", Damaged(FileWith({{896, 1}})), false, "damaged"},
        SetAsideCase{"UnreadableSystemData", "save0.dat", FileWith({{0, 1}}), true, "unreadable"},
        SetAsideCase{"LongerRecords", "kaiso.dat", std::vector<std::uint8_t>(2656, 1), false, "other-size"},
        SetAsideCase{"ShortRecords", "kaiso.dat", std::vector<std::uint8_t>(10, 1), false, "other-size"},
        SetAsideCase{"UnreadableRecords", "kaiso.dat", std::vector<std::uint8_t>(2640, 1), true,
                     "unreadable"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SystemDataFilesTest, ALongerFileIsReadFromItsFirstBytesBeforeItIsSetAside) {
    auto save0 = FileWith({{0, 0x01}, {896, 0x02}});
    save0.resize(save0.size() + 16, 0xEE);
    std::vector<std::uint8_t> kaiso(2656, 0);
    // Values word 3 sits at byte 12 and is read although the file is 16 bytes too long.
    StoreU32(kaiso.data() + 12, 44);
    ASSERT_TRUE(platform.files.WriteFileAtomic(dir.File("save0.dat"), save0));
    ASSERT_TRUE(platform.files.WriteFileAtomic(dir.File("kaiso.dat"), kaiso));
    state->systemDataLoaded = false;
    LoadSystemData(*state);
    EXPECT_TRUE(state->vars.E.get(0));
    EXPECT_TRUE(state->vars.readMarks.get(1));
    EXPECT_EQ(state->recollectionRecords.values[3], 44);
    // save0.dat is rewritten at its own length, holding the bits it held.
    EXPECT_EQ(Read("save0.dat"), FileWith({{0, 0x01}, {896, 0x02}}));
}

TEST_F(SystemDataFilesTest, AMissingRecordsFileIsMadeWithZeros) {
    // Neither file exists: kaiso.dat is made all zero, and save0.dat is made zero with a checksum
    // that holds.
    LoadSystemData(*state);
    EXPECT_EQ(Read("kaiso.dat"), std::vector<std::uint8_t>(2640, 0));
    EXPECT_EQ(Read("save0.dat"), FileWith({}));
}

TEST_F(SystemDataFilesTest, GlobalValuesGoToTheSettings) {
    state->vars.G(9) = -5;
    ASSERT_TRUE(WriteSystemData(*state));
    SettingsStore reread;
    // Reads back only key GV09 from the platform settings, where G(9) was written.
    RereadSettings(reread, platform.settings, {"GV09"});
    EXPECT_EQ(reread.GV[9], -5);
}

// Loading a slot replaces the read marks in memory with the slot's; the
// write that follows brings back everything read in the run.
TEST_F(SystemDataFilesTest, ReadMarksAreTheUnionOverLoads) {
    // The second write merges the file, which still holds mark 10 from the first write, into
    // memory, so both marks end up set.
    state->vars.readMarks.set(10);
    WriteSystemData(*state);
    state->vars.readMarks.clear();
    state->vars.readMarks.set(20);
    WriteSystemData(*state);
    EXPECT_EQ(state->vars.readMarks.SetBits(), (std::vector<int>{10, 20}));
}

// A disk that takes no more writes.
class FullDisk : public PosixFileSystem {
  public:
    // Every atomic write fails.
    bool WriteFileAtomic(const std::string&, std::span<const std::uint8_t>) override { return false; }
};

TEST_F(SystemDataFilesTest, AFailedWriteLeavesTheFileAndTheMarks) {
    const auto before = FileWith({{896, 0x02}});
    ASSERT_TRUE(platform.files.WriteFileAtomic(dir.File("save0.dat"), before));
    FullDisk full;
    state->platform.files = full;
    state->vars.readMarks.set(7);
    EXPECT_FALSE(WriteSystemData(*state));
    EXPECT_EQ(Read("save0.dat"), before);
    // Mark 1 from the file is merged into memory even though the write failed, and mark 7 stays.
    EXPECT_EQ(state->vars.readMarks.SetBits(), (std::vector<int>{1, 7}));
}

}  // namespace
}  // namespace vellum
