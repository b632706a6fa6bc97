// Runs the built vellum-tool on archives made by the engine's writer.
#include <gtest/gtest.h>

#include "base/bytes.h"

#include "platform/posix/posix_file_system.h"
#include "resources/archive_format.h"
#include "support/test_platform.h"

namespace vellum {
namespace {

using test::RunCommand;

class ArchiveToolTest : public ::testing::Test {
  protected:
    // Puts the tool binary's path in front of the arguments, so each call lists only the
    // subcommand and its operands.
    test::CommandResult Tool(std::vector<std::string> args) {
        args.insert(args.begin(), VELLUM_TOOL_BIN);
        return RunCommand(args);
    }
    // Uses the engine's WriteArchive instead of the tool, so a test can choose any member names,
    // even ones the tool would rename; ASSERT ends only this helper on failure.
    void writeArchive(const std::string& path, ArchiveLayout layout,
                      const std::vector<ArchiveEntry>& entries) {
        std::string error;
        auto bytes = WriteArchive(layout, entries, 0, error);
        ASSERT_TRUE(bytes) << error;
        ASSERT_TRUE(files.WriteFileAtomic(path, *bytes));
    }

    test::TempDir dir;
    PosixFileSystem files;
};

TEST_F(ArchiveToolTest, PackListUnpackRoundTrip) {
    // The packed names are the file names upper-cased without extensions (BG01, EMPTY, 音声), listed
    // with sizes 13, 0 and 5.
    test::WriteText(dir.File("bg01.pic"), "picture bytes");
    test::WriteText(dir.File("Empty.bin"), "");
    test::WriteText(dir.File("音声.ogg"), "voice");
    auto packed = Tool({"archive", "pack", dir.File("out.vlm"), dir.File("bg01.pic"), dir.File("Empty.bin"),
                        dir.File("音声.ogg")});
    ASSERT_EQ(packed.exitCode, 0) << packed.output;

    auto listed = Tool({"archive", "list", dir.File("out.vlm")});
    ASSERT_EQ(listed.exitCode, 0) << listed.output;
    // The longest name, "EMPTY", takes 5 bytes ("音声" only 4 in Shift-JIS): the fitting width is 6.
    EXPECT_NE(listed.output.find("# sized layout, name width 6, 3 members\n"), std::string::npos)
        << listed.output;
    EXPECT_NE(listed.output.find("BG01\t13\t"), std::string::npos) << listed.output;
    EXPECT_NE(listed.output.find("EMPTY\t0\t"), std::string::npos) << listed.output;
    EXPECT_NE(listed.output.find("音声\t5\t"), std::string::npos) << listed.output;

    auto unpacked = Tool({"archive", "unpack", dir.File("out.vlm"), dir.File("out")});
    ASSERT_EQ(unpacked.exitCode, 0) << unpacked.output;
    // Unpack must produce exactly these three files, and the empty member must arrive as a
    // zero-byte file.
    EXPECT_EQ(files.ListDirectory(dir.File("out")), (std::vector<std::string>{"BG01", "EMPTY", "音声"}));
    EXPECT_EQ(test::ReadText(dir.File("out/BG01")), "picture bytes");
    EXPECT_EQ(test::ReadText(dir.File("out/音声")), "voice");
    EXPECT_EQ(*files.FileSize(dir.File("out/EMPTY")), 0u);

    // Packing the unpacked files again gives the same archive.
    auto again = Tool({"archive", "pack", dir.File("again.vlm"), dir.File("out/BG01"), dir.File("out/EMPTY"),
                       dir.File("out/音声")});
    ASSERT_EQ(again.exitCode, 0) << again.output;
    // Repacking the unpacked files must reproduce out.vlm byte for byte, so pack output depends
    // only on the member names and contents.
    EXPECT_EQ(test::ReadText(dir.File("again.vlm")), test::ReadText(dir.File("out.vlm")));
}

TEST_F(ArchiveToolTest, PacksTheScriptLayoutAndAChosenNameWidth) {
    test::WriteText(dir.File("main.txt"), "x");
    ASSERT_EQ(
        Tool({"archive", "pack", "--layout", "script", dir.File("s.vlm"), dir.File("main.txt")}).exitCode, 0);
    auto listed = Tool({"archive", "list", dir.File("s.vlm")});
    EXPECT_EQ(listed.exitCode, 0) << listed.output;
    // The script layout's header omits a name width; the expected text pins the full line for the
    // single member MAIN of size 1.
    EXPECT_NE(listed.output.find("# script layout, 1 members\nMAIN\t1\t68\n"), std::string::npos)
        << listed.output;

    ASSERT_EQ(
        Tool({"archive", "pack", "--name-width", "32", dir.File("w.vlm"), dir.File("main.txt")}).exitCode, 0);
    listed = Tool({"archive", "list", dir.File("w.vlm")});
    EXPECT_NE(listed.output.find("name width 32"), std::string::npos) << listed.output;
}

TEST_F(ArchiveToolTest, BadInputExitsNonZeroWithOneLine) {
    test::WriteText(dir.File("a.txt"), "1");
    test::WriteText(dir.File("A.bin"), "2");
    test::WriteText(dir.File("junk.vlm"), "this is no archive");
    test::WriteText(dir.File("longname.txt"), "3");
    // The cases are: no subcommand, an unknown subcommand, missing operands, a missing or
    // non-archive input, layout zip, width 0, a width together with the script layout, width 4 for
    // LONGNAME, the clash of a.txt and A.bin, and a missing input file.
    const std::vector<std::vector<std::string>> cases = {
        {"archive"},
        {"archive", "explode", "x"},
        {"archive", "list"},
        {"archive", "list", dir.File("missing.vlm")},
        {"archive", "list", dir.File("junk.vlm")},
        {"archive", "pack", dir.File("o.vlm")},
        {"archive", "pack", "--layout", "zip", dir.File("o.vlm"), dir.File("a.txt")},
        {"archive", "pack", "--name-width", "0", dir.File("o.vlm"), dir.File("a.txt")},
        {"archive", "pack", "--layout", "script", "--name-width", "8", dir.File("o.vlm"), dir.File("a.txt")},
        {"archive", "pack", "--name-width", "4", dir.File("o.vlm"), dir.File("longname.txt")},
        {"archive", "pack", dir.File("o.vlm"), dir.File("a.txt"), dir.File("A.bin")},  // both are member "A"
        {"archive", "pack", dir.File("o.vlm"), dir.File("missing.txt")},
    };
    // Every case must end with a non-zero exit and a single output line prefixed "vellum-tool: ".
    for (const auto& args : cases) {
        auto result = Tool(args);
        EXPECT_NE(result.exitCode, 0) << args.back();
        EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1) << result.output;
        EXPECT_TRUE(result.output.starts_with("vellum-tool: ")) << result.output;
    }
    // No failing pack may leave o.vlm on disk, even though several of them named it as their
    // output.
    EXPECT_FALSE(files.FileSize(dir.File("o.vlm")));
}

TEST_F(ArchiveToolTest, UnpackKeepsHostileMemberNamesInsideTheFolder) {
    // The archive holds parent references, an absolute path, a backslash, a control byte, a
    // leading dot, an empty name and a duplicate name.
    writeArchive(dir.File("evil.vlm"), ArchiveLayout::Sized,
                 {{"../ESCAPE", {'1'}},
                  {"..", {'2'}},
                  {"/TMP/ABS", {'3'}},
                  {"A\\B", {'4'}},
                  {"C\x01"
                   "D",
                   {'5'}},
                  {".HIDDEN", {'6'}},
                  {"", {'7'}},
                  {"SAME", {'8'}},
                  {"SAME", {'9'}}});
    ASSERT_TRUE(files.MakeDirectories(dir.File("box/out")));
    auto result = Tool({"archive", "unpack", dir.File("evil.vlm"), dir.File("box/out")});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    // Only out may appear in box, so nothing escaped the target folder.
    EXPECT_EQ(files.ListDirectory(dir.File("box")), std::vector<std::string>{"out"});
    // The expected names turn each dot, slash, backslash and control byte in these names into an
    // underscore, the empty name into "_", and the second SAME into SAME~2. They are sorted to
    // match the folder listing.
    std::vector<std::string> expected = {"___ESCAPE", "__", "_TMP_ABS", "A_B",   "C_D",
                                         "_HIDDEN",   "_",  "SAME",     "SAME~2"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(files.ListDirectory(dir.File("box/out")), expected);
    // The first SAME in archive order keeps the plain name and the second gets ~2.
    EXPECT_EQ(test::ReadText(dir.File("box/out/SAME")), "8");
    EXPECT_EQ(test::ReadText(dir.File("box/out/SAME~2")), "9");
}

TEST_F(ArchiveToolTest, DamagedArchiveIsReportedAndGoodMembersStillUnpack) {
    std::string error;
    auto bytes = *WriteArchive(ArchiveLayout::Sized,
                               std::vector<ArchiveEntry>{{"GOOD", {'g'}}, {"BAD", {'b'}}}, 0, error);
    StoreU32(&bytes[8 + 13 + 5], 0x7FFFFFF0);  // BAD's offset, far beyond the end
    ASSERT_TRUE(files.WriteFileAtomic(dir.File("d.vlm"), bytes));

    // list exits non-zero on the damaged archive but still prints GOOD, then reports how many
    // members lie outside the file and names the first.
    auto listed = Tool({"archive", "list", "--layout", "sized", dir.File("d.vlm")});
    EXPECT_NE(listed.exitCode, 0);
    EXPECT_NE(listed.output.find("GOOD\t1\t"), std::string::npos) << listed.output;
    EXPECT_NE(listed.output.find("1 member(s) lie outside the file (first: BAD"), std::string::npos)
        << listed.output;

    // unpack also exits non-zero, yet GOOD is still written and BAD produces no file.
    auto unpacked = Tool({"archive", "unpack", dir.File("d.vlm"), dir.File("out")});
    EXPECT_NE(unpacked.exitCode, 0);
    EXPECT_EQ(files.ListDirectory(dir.File("out")), std::vector<std::string>{"GOOD"});
}

}  // namespace
}  // namespace vellum
