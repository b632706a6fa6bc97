/*
 * Tests FindFolderEntry and GameFilePath, which look up a file name in a game folder without
 * regard to case. Each parameter case writes its entries into a temporary folder, asks for one
 * name, and expects the spelling found on disk. An exact match wins. A single entry that differs
 * only in case is used as found. Two such entries and no exact match is an error naming both. No
 * match at all yields the name asked for.
 */
#include "resources/game_files.h"

#include <gtest/gtest.h>

#include "platform/posix/posix_file_system.h"
#include "support/test_platform.h"

namespace vellum {
namespace {

struct LookupCase {
    const char* name;
    std::vector<std::string> entries;
    const char* asked;
    const char* found;  // "" for an error
};

class FolderEntryTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(FolderEntryTest, FindsTheEntryAsTheFolderSpellsIt) {
    const LookupCase& c = GetParam();
    test::TempDir dir;
    for (const std::string& entry : c.entries) test::WriteText(dir.File(entry), entry);
    PosixFileSystem files;
    const FolderEntry entry = FindFolderEntry(files, dir.path(), c.asked);
    // An empty found marks a case that must fail.
    if (*c.found) {
        EXPECT_EQ(entry.name, c.found);
        EXPECT_EQ(entry.error, "");
        EXPECT_EQ(GameFilePath(files, dir.path(), c.asked), dir.File(c.found));
    } else {
        // The error must mention both entries, so every failing case lists at least two.
        EXPECT_NE(entry.error.find(c.entries[0]), std::string::npos) << entry.error;
        EXPECT_NE(entry.error.find(c.entries[1]), std::string::npos) << entry.error;
        EXPECT_EQ(GameFilePath(files, dir.path(), c.asked), "");
    }
}

// The lambda names each instantiation after its case, so gtest reports read
// "GameFiles/FolderEntryTest.FindsTheEntryAsTheFolderSpellsIt/Exact".
INSTANTIATE_TEST_SUITE_P(
    GameFiles, FolderEntryTest,
    ::testing::Values(
        LookupCase{"Exact", {"vx_data.vlm"}, "vx_data.vlm", "vx_data.vlm"},
        LookupCase{"UpperCase", {"VX_DATA.VLM"}, "vx_data.vlm", "VX_DATA.VLM"},
        LookupCase{"MixedCase", {"Vx_Data.vlm", "other"}, "vx_data.vlm", "Vx_Data.vlm"},
        LookupCase{"ExactWinsOverOtherCases", {"VX_DATA.VLM", "vx_data.vlm"}, "vx_data.vlm", "vx_data.vlm"},
        LookupCase{"TwoOtherCasesAreAnError", {"VX_DATA.VLM", "Vx_Data.vlm"}, "vx_data.vlm", ""},
        LookupCase{"NoneGivesTheNameAskedFor", {"vx_gra.vlm"}, "vx_data.vlm", "vx_data.vlm"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vellum
