/*
 * Checks SlotFilePath, which turns a slot number into a file path under a real temporary save
 * folder: it finds an existing folder and file in any letter case, otherwise names a lower-case
 * file, and gives nothing for slots outside 1 to 99.
 */
#include "save/slot_paths.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_platform.h"

namespace vellum {
namespace {

class SlotPaths : public ::testing::Test {
  protected:
    test::TempDir saves;
    PosixFileSystem files;
};

TEST_F(SlotPaths, NewSlotsGoIntoTheLowerCaseSaveFolder) {
    EXPECT_EQ(SlotFilePath(files, saves.path(), 1), saves.File("save/save01.dat"));
    EXPECT_EQ(SlotFilePath(files, saves.path(), 99), saves.File("save/save99.dat"));
}

TEST_F(SlotPaths, SavesMadeElsewhereAreFoundInAnyLetterCase) {
    std::filesystem::create_directory(saves.File("SAVE"));
    ASSERT_TRUE(files.WriteFileAtomic(saves.File("SAVE/SAVE03.DAT"), std::vector<std::uint8_t>{1}));
    EXPECT_EQ(SlotFilePath(files, saves.path(), 3), saves.File("SAVE/SAVE03.DAT"));
    EXPECT_EQ(SlotFilePath(files, saves.path(), 4), saves.File("SAVE/save04.dat"))
        << "a new slot beside them";
}

TEST_F(SlotPaths, OnlySlotsOneToNinetyNineHaveAFile) {
    for (int slot : {0, -1, 100, 1000}) EXPECT_FALSE(SlotFilePath(files, saves.path(), slot)) << slot;
}

}  // namespace
}  // namespace vellum
