// Runs the built vellum-tool on archives made by the engine's writer.
#include <gtest/gtest.h>

#include "base/bytes.h"

#include "platform/posix/posix_file_system.h"
#include "resources/archive_format.h"
#include "support/test_platform.h"

namespace vellum {
namespace {

using test::runCommand;

class ArchiveToolTest : public ::testing::Test {
  protected:
    // Puts the tool binary's path in front of the arguments, so each call names only the
    // subcommand and its operands.
    test::CommandResult tool(std::vector<std::string> args) {
        args.insert(args.begin(), VELLUM_TOOL_BIN);
        return runCommand(args);
    }
    // Builds archive bytes with the engine's WriteArchive rather than the tool, so a test can
    // place arbitrary member names; ASSERT ends only this helper on failure.
    void writeArchive(const std::string& path, ArchiveLayout layout,
                      const std::vector<ArchiveEntry>& entries) {
        std::string error;
        auto bytes = WriteArchive(layout, entries, 0, error);
        ASSERT_TRUE(bytes) << error;
        ASSERT_TRUE(files.writeFileAtomic(path, *bytes));
    }

    test::TempDir dir;
    PosixFileSystem files;
};

TEST_F(ArchiveToolTest, PackListUnpackRoundTrip) {
    // Member names come from the file names upper-cased with the extension dropped: bg01.pic
    // becomes BG01 and Empty.bin becomes EMPTY. The listing shows 13 bytes for "picture bytes" and
    // 5 for "voice".
    test::writeText(dir.file("bg01.pic"), "picture bytes");
    test::writeText(dir.file("Empty.bin"), "");
    test::writeText(dir.file("音声.ogg"), "voice");
    auto packed = tool({"archive", "pack", dir.file("out.vlm"), dir.file("bg01.pic"), dir.file("Empty.bin"),
                        dir.file("音声.ogg")});
    ASSERT_EQ(packed.exitCode, 0) << packed.output;

    auto listed = tool({"archive", "list", dir.file("out.vlm")});
    ASSERT_EQ(listed.exitCode, 0) << listed.output;
    // The longest name, "EMPTY", takes 5 bytes ("音声" only 4 in Shift-JIS): the fitting width is 6.
    EXPECT_NE(listed.output.find("# sized layout, name width 6, 3 members\n"), std::string::npos)
        << listed.output;
    EXPECT_NE(listed.output.find("BG01\t13\t"), std::string::npos) << listed.output;
    EXPECT_NE(listed.output.find("EMPTY\t0\t"), std::string::npos) << listed.output;
    EXPECT_NE(listed.output.find("音声\t5\t"), std::string::npos) << listed.output;

    auto unpacked = tool({"archive", "unpack", dir.file("out.vlm"), dir.file("out")});
    ASSERT_EQ(unpacked.exitCode, 0) << unpacked.output;
    // The output folder must hold exactly the three members under their archive names, and the
    // empty member becomes a file of size 0.
    EXPECT_EQ(files.listDirectory(dir.file("out")), (std::vector<std::string>{"BG01", "EMPTY", "音声"}));
    EXPECT_EQ(test::readText(dir.file("out/BG01")), "picture bytes");
    EXPECT_EQ(test::readText(dir.file("out/音声")), "voice");
    EXPECT_EQ(*files.fileSize(dir.file("out/EMPTY")), 0u);

    // Packing the unpacked files again gives the same archive.
    auto again = tool({"archive", "pack", dir.file("again.vlm"), dir.file("out/BG01"), dir.file("out/EMPTY"),
                       dir.file("out/音声")});
    ASSERT_EQ(again.exitCode, 0) << again.output;
    // Whole-file equality means packing is repeatable: the same names and contents give the same
    // bytes.
    EXPECT_EQ(test::readText(dir.file("again.vlm")), test::readText(dir.file("out.vlm")));
}

TEST_F(ArchiveToolTest, PacksTheScriptLayoutAndAChosenNameWidth) {
    test::writeText(dir.file("main.txt"), "x");
    ASSERT_EQ(
        tool({"archive", "pack", "--layout", "script", dir.file("s.vlm"), dir.file("main.txt")}).exitCode, 0);
    auto listed = tool({"archive", "list", dir.file("s.vlm")});
    EXPECT_EQ(listed.exitCode, 0) << listed.output;
    // The script layout's header shows no name width, and the expected text fixes the whole first
    // member line, MAIN with size 1.
    EXPECT_NE(listed.output.find("# script layout, 1 members\nMAIN\t1\t68\n"), std::string::npos)
        << listed.output;

    ASSERT_EQ(
        tool({"archive", "pack", "--name-width", "32", dir.file("w.vlm"), dir.file("main.txt")}).exitCode, 0);
    listed = tool({"archive", "list", dir.file("w.vlm")});
    EXPECT_NE(listed.output.find("name width 32"), std::string::npos) << listed.output;
}

TEST_F(ArchiveToolTest, BadInputExitsNonZeroWithOneLine) {
    test::writeText(dir.file("a.txt"), "1");
    test::writeText(dir.file("A.bin"), "2");
    test::writeText(dir.file("junk.vlm"), "this is no archive");
    test::writeText(dir.file("longname.txt"), "3");
    // The cases cover a missing or unknown subcommand, missing operands, a missing or non-archive
    // input, an unknown layout, width 0, a width given with the script layout, width 4 for the
    // eight-byte name LONGNAME, two files mapping to one member, and a missing input file.
    const std::vector<std::vector<std::string>> cases = {
        {"archive"},
        {"archive", "explode", "x"},
        {"archive", "list"},
        {"archive", "list", dir.file("missing.vlm")},
        {"archive", "list", dir.file("junk.vlm")},
        {"archive", "pack", dir.file("o.vlm")},
        {"archive", "pack", "--layout", "zip", dir.file("o.vlm"), dir.file("a.txt")},
        {"archive", "pack", "--name-width", "0", dir.file("o.vlm"), dir.file("a.txt")},
        {"archive", "pack", "--layout", "script", "--name-width", "8", dir.file("o.vlm"), dir.file("a.txt")},
        {"archive", "pack", "--name-width", "4", dir.file("o.vlm"), dir.file("longname.txt")},
        {"archive", "pack", dir.file("o.vlm"), dir.file("a.txt"), dir.file("A.bin")},  // both are member "A"
        {"archive", "pack", dir.file("o.vlm"), dir.file("missing.txt")},
    };
    // Each failure must exit non-zero with exactly one line that starts with the tool's name
    // prefix.
    for (const auto& args : cases) {
        auto result = tool(args);
        EXPECT_NE(result.exitCode, 0) << args.back();
        EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1) << result.output;
        EXPECT_TRUE(result.output.starts_with("vellum-tool: ")) << result.output;
    }
    // Several of the failing packs targeted o.vlm, and none of them may leave that file behind.
    EXPECT_FALSE(files.fileSize(dir.file("o.vlm")));
}

TEST_F(ArchiveToolTest, UnpackKeepsHostileMemberNamesInsideTheFolder) {
    // The names include parent references, an absolute path, a backslash, a control byte, a
    // leading dot, an empty name and a duplicate.
    writeArchive(dir.file("evil.vlm"), ArchiveLayout::Sized,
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
    ASSERT_TRUE(files.makeDirectories(dir.file("box/out")));
    auto result = tool({"archive", "unpack", dir.file("evil.vlm"), dir.file("box/out")});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    // box must still hold only out, which shows that no member was written outside the target
    // folder.
    EXPECT_EQ(files.listDirectory(dir.file("box")), std::vector<std::string>{"out"});
    // In these names each dot, slash, backslash and control byte becomes an underscore, and the
    // empty name becomes a lone underscore. The second SAME takes the suffix ~2. The list is
    // sorted because the folder listing is compared in sorted order.
    std::vector<std::string> expected = {"___ESCAPE", "__", "_TMP_ABS", "A_B",   "C_D",
                                         "_HIDDEN",   "_",  "SAME",     "SAME~2"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(files.listDirectory(dir.file("box/out")), expected);
    // The contents show that the first SAME in archive order keeps the plain name.
    EXPECT_EQ(test::readText(dir.file("box/out/SAME")), "8");
    EXPECT_EQ(test::readText(dir.file("box/out/SAME~2")), "9");
}

TEST_F(ArchiveToolTest, DamagedArchiveIsReportedAndGoodMembersStillUnpack) {
    std::string error;
    auto bytes = *WriteArchive(ArchiveLayout::Sized,
                               std::vector<ArchiveEntry>{{"GOOD", {'g'}}, {"BAD", {'b'}}}, 0, error);
    storeU32(&bytes[8 + 13 + 5], 0x7FFFFFF0);  // BAD's offset, far beyond the end
    ASSERT_TRUE(files.writeFileAtomic(dir.file("d.vlm"), bytes));

    // Even with the layout named, list exits non-zero, yet it still prints the good member and
    // counts the members lying outside the file, naming the first.
    auto listed = tool({"archive", "list", "--layout", "sized", dir.file("d.vlm")});
    EXPECT_NE(listed.exitCode, 0);
    EXPECT_NE(listed.output.find("GOOD\t1\t"), std::string::npos) << listed.output;
    EXPECT_NE(listed.output.find("1 member(s) lie outside the file (first: BAD"), std::string::npos)
        << listed.output;

    auto unpacked = tool({"archive", "unpack", dir.file("d.vlm"), dir.file("out")});
    EXPECT_NE(unpacked.exitCode, 0);
    // Unpack also fails overall, but it still writes GOOD and writes nothing for BAD.
    EXPECT_EQ(files.listDirectory(dir.file("out")), std::vector<std::string>{"GOOD"});
}

}  // namespace
}  // namespace vellum
