/*
 * Tests ArchiveSet. OpenScriptArchives opens the script archives from the game folder.
 * OpenMediaArchives opens the picture, JPEG, voice, effect, music and animation archives, taking
 * each either from the game folder or from an alternate folder according to the given counts. The
 * Find functions then search them in a fixed order. Every member written here holds its archive's
 * own path, so ContentOf shows which archive answered a lookup. ReadArchiveMember reads member
 * bytes back from disk through an index built earlier.
 */
#include "resources/archive_set.h"

#include <gtest/gtest.h>

#include "base/bytes.h"

#include "platform/posix/posix_file_system.h"
#include "resources/archive_format.h"
#include "support/test_platform.h"

namespace vellum {
namespace {

std::vector<std::uint8_t> BytesOf(std::string_view s) {
    return {s.begin(), s.end()};
}

class ArchiveSetTest : public ::testing::Test {
  protected:
    // Writes an archive whose members hold their own archive's file name, so a
    // test sees which archive supplied a member.
    void writeArchive(const std::string& path, std::vector<std::string> names,
                      ArchiveLayout layout = ArchiveLayout::Sized) {
        std::vector<ArchiveEntry> entries;
        for (auto& name : names) entries.push_back({name, BytesOf(path)});
        std::string error;
        auto bytes = WriteArchive(layout, entries, 0, error);
        ASSERT_TRUE(bytes) << error;
        // Creates the parent folder first, since the alternate "cd" folder does not exist until
        // SetUp writes into it.
        ASSERT_TRUE(files.MakeDirectories(path.substr(0, path.find_last_of('/'))));
        ASSERT_TRUE(files.WriteFileAtomic(path, *bytes));
    }
    void WriteRaw(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        ASSERT_TRUE(files.WriteFileAtomic(path, bytes));
    }
    std::string ContentOf(const ArchiveIndex& archive, const ArchiveMember& member) {
        auto bytes = ReadArchiveMember(files, archive, member);
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<unreadable>");
    }

    test::TempDir game;
    PosixFileSystem files;
    ArchiveSet set;
};

TEST_F(ArchiveSetTest, ScriptInBothArchivesIsReadFromData2) {
    writeArchive(game.File("vx_data.vlm"), {"MAIN", "ONLY1"}, ArchiveLayout::Script);
    writeArchive(game.File("vx_data2.vlm"), {"MAIN"}, ArchiveLayout::Script);
    ASSERT_TRUE(OpenScriptArchives(set, files, game.path()));

    // vx_data2 is searched before vx_data, and lookups ignore case.
    auto main = FindScriptMember(set, "main");
    ASSERT_TRUE(main);
    EXPECT_EQ(main->archive, &set.data2);
    EXPECT_EQ(ContentOf(*main->archive, *main->member), game.File("vx_data2.vlm"));
    auto only1 = FindScriptMember(set, "Only1");
    ASSERT_TRUE(only1);
    EXPECT_EQ(only1->archive, &set.data);
    EXPECT_FALSE(FindScriptMember(set, "nothing"));
}

TEST_F(ArchiveSetTest, MissingDataArchiveFailsAndMissingData2IsFine) {
    // Without vx_data the script archives fail to open; vx_data2 is optional.
    EXPECT_FALSE(OpenScriptArchives(set, files, game.path()));
    EXPECT_FALSE(set.data.Present());
    writeArchive(game.File("vx_data.vlm"), {"MAIN"}, ArchiveLayout::Script);
    EXPECT_TRUE(OpenScriptArchives(set, files, game.path()));
    EXPECT_FALSE(set.data2.Present());
    EXPECT_TRUE(FindScriptMember(set, "MAIN"));
}

TEST_F(ArchiveSetTest, PictureSearchOrderIsJpegThenArchivesThreeTwoOne) {
    writeArchive(game.File("vx_gra.vlm"), {"BG01", "BG02", "BG03", "BG04"});
    writeArchive(game.File("vx_gra2.vlm"), {"BG02", "BG03"});
    writeArchive(game.File("vx_gra3.vlm"), {"BG01", "BG03"});
    writeArchive(game.File("vx_gjp.vlm"), {"BG03"});
    // "NULL" means there is no alternate folder. With gra = 3, vx_gra to vx_gra3 fill gra[0..2].
    // The expected results below give the search order: the JPEG archive first, flagged as jpeg,
    // then vx_gra3, vx_gra2 and vx_gra.
    OpenMediaArchives(set, files, game.path(), ArchiveCounts{.gra = 3, .gjp = 1}, "NULL");

    struct Case {
        const char* name;
        const char* archive;
        bool jpeg;
    };
    const Case cases[] = {
        {"bg01", "vx_gra3.vlm", false},
        {"bg02", "vx_gra2.vlm", false},
        {"bg03", "vx_gjp.vlm", true},
        {"bg04", "vx_gra.vlm", false},
    };
    for (const auto& c : cases) {
        auto found = FindPictureMember(set, c.name);
        ASSERT_TRUE(found) << c.name;
        EXPECT_EQ(found->jpeg, c.jpeg) << c.name;
        EXPECT_EQ(ContentOf(*found->archive, *found->member), game.File(c.archive)) << c.name;
    }
    EXPECT_FALSE(FindPictureMember(set, "BG05"));
}

TEST_F(ArchiveSetTest, SoundExistenceLooksInOggVoiceAndEffectArchives) {
    writeArchive(game.File("vx_ogg3.vlm"), {"V_OGG"});
    writeArchive(game.File("vx_wav5.vlm"), {"V_WAV"});
    writeArchive(game.File("vx_se0.vlm"), {"SE_CLICK"});
    writeArchive(game.File("vx_bgm.vlm"), {"BGM01"});
    writeArchive(game.File("vx_gra.vlm"), {"PIC"});
    OpenMediaArchives(set, files, game.path(), ArchiveCounts{.gra = 1, .wav = 5, .se = 3, .ogg = 3}, "NULL");
    // Lookups here ignore case as well. Music and picture archives are opened but not searched.
    EXPECT_TRUE(SoundExists(set, "v_ogg"));
    EXPECT_TRUE(SoundExists(set, "V_Wav"));
    EXPECT_TRUE(SoundExists(set, "se_click"));
    EXPECT_FALSE(SoundExists(set, "BGM01"));  // music is not part of the test
    EXPECT_FALSE(SoundExists(set, "PIC"));
}

TEST_F(ArchiveSetTest, ShiftJisTrailBytesAreNotCaseFolded) {
    // "ビ" is 0x83 0x72, "ベ" is 0x83 0x52: a naive upper-casing makes them equal.
    writeArchive(game.File("vx_data.vlm"),
                 {"\x83\x72"
                  "a"},
                 ArchiveLayout::Script);
    ASSERT_TRUE(OpenScriptArchives(set, files, game.path()));
    ASSERT_EQ(set.data.members.size(), 1u);
    EXPECT_EQ(set.data.members[0].name,
              "\x83\x72"
              "A");
    EXPECT_TRUE(
        set.data.find("\x83\x72"
                      "a"));
    EXPECT_FALSE(
        set.data.find("\x83\x52"
                      "A"));
}

TEST_F(ArchiveSetTest, FirstOfTwoEqualNamesWins) {
    std::vector<ArchiveEntry> entries = {{"DUP", BytesOf("first")}, {"dup", BytesOf("second")}};
    std::string error;
    WriteRaw(game.File("a.vlm"), *WriteArchive(ArchiveLayout::Sized, entries, 0, error));
    ArchiveIndex index = ReadArchiveIndex(files, game.File("a.vlm"), ArchiveLayout::Sized);
    // Both names fold to "DUP", and the lookup returns the first one written.
    ASSERT_TRUE(index.find("dup"));
    EXPECT_EQ(ContentOf(index, *index.find("dup")), "first");
}

TEST_F(ArchiveSetTest, DamagedArchiveIsAbsentAndDamagedMemberIsMissing) {
    // A directory that claims more entries than the file holds: the whole archive is absent.
    WriteRaw(game.File("vx_data.vlm"), {200, 0, 0, 0, 'M', 'A', 'I', 'N'});
    EXPECT_FALSE(OpenScriptArchives(set, files, game.path()));

    // One member runs past the end: only that member is missing, and the
    // search goes on to the next picture archive.
    std::vector<ArchiveEntry> entries = {{"GOOD", BytesOf("good")}, {"BAD", BytesOf("bad")}};
    std::string error;
    auto bytes = *WriteArchive(ArchiveLayout::Sized, entries, 0, error);
    // The arithmetic takes the name width as 5, that is "GOOD" plus one. The 8-byte header, GOOD's
    // entry (5 + 8), BAD's 5-byte name and its 4-byte offset add up to 30, where BAD's size field
    // begins.
    StoreU32(&bytes[8 + 2 * 5 + 8 + 4], 1000);  // BAD's size
    WriteRaw(game.File("vx_gra3.vlm"), bytes);
    writeArchive(game.File("vx_gra.vlm"), {"BAD"});
    OpenMediaArchives(set, files, game.path(), ArchiveCounts{.gra = 3}, "NULL");
    ASSERT_TRUE(set.gra[2].Present());
    EXPECT_TRUE(set.gra[2].find("GOOD"));
    EXPECT_FALSE(set.gra[2].find("BAD"));
    auto bad = FindPictureMember(set, "BAD");
    ASSERT_TRUE(bad);
    // gra[0] is vx_gra, reached after vx_gra3's damaged BAD is skipped.
    EXPECT_EQ(bad->archive, &set.gra[0]);
}

TEST_F(ArchiveSetTest, ReadsEmptyMembersAndRefusesArchivesCutShortLater) {
    std::vector<ArchiveEntry> entries = {{"EMPTY", {}}, {"FULL", BytesOf("0123456789")}};
    std::string error;
    auto bytes = *WriteArchive(ArchiveLayout::Sized, entries, 0, error);
    WriteRaw(game.File("a.vlm"), bytes);
    ArchiveIndex index = ReadArchiveIndex(files, game.File("a.vlm"), ArchiveLayout::Sized);
    // An empty member reads as an empty buffer, not as a failure.
    auto empty = ReadArchiveMember(files, index, *index.find("EMPTY"));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
    // The file shrinks after its directory was read: the member cannot be read whole.
    bytes.resize(bytes.size() - 3);
    WriteRaw(game.File("a.vlm"), bytes);
    // The index still holds the old sizes, so FULL now reaches past the end of the file and the
    // read fails.
    EXPECT_FALSE(ReadArchiveMember(files, index, *index.find("FULL")));
    // A default index names no file, so nothing can be read through it.
    EXPECT_FALSE(ReadArchiveMember(files, ArchiveIndex{}, ArchiveMember{"X", 0, 0}));
}

// Path choice with the alternate data folder (the setting CDDir).
class ArchivePathTest : public ArchiveSetTest {
  protected:
    // The alternate folder gets archives of every kind, with a member name in each that marks it
    // as the alternate copy.
    void SetUp() override {
        alt = game.File("cd");
        writeArchive(alt + "/vx_gra.vlm", {"ALT_PIC"});
        writeArchive(alt + "/vx_wav3.vlm", {"ALT_VOICE3"});
        writeArchive(alt + "/vx_wav2.vlm", {"ALT_VOICE2"});
        writeArchive(alt + "/vx_bgm.vlm", {"ALT_BGM"});
        writeArchive(alt + "/vx_gjp.vlm", {"ALT_JPEG"});
        writeArchive(alt + "/vx_anim2.vlm", {"ALT_ANIM2"});
        writeArchive(alt + "/vx_data2.vlm", {"ALT_SCRIPT"}, ArchiveLayout::Script);
    }
    std::string alt;
};

TEST_F(ArchivePathTest, ArchivesWithinTheirCountComeFromTheAlternateFolder) {
    writeArchive(game.File("vx_data.vlm"), {"MAIN"}, ArchiveLayout::Script);
    ASSERT_TRUE(OpenScriptArchives(set, files, game.path()));
    // gra = 1 and wav = 2 allow vx_gra and vx_wav2 from the alternate folder, but not vx_wav3.
    OpenMediaArchives(set, files, game.path(), ArchiveCounts{.gra = 1, .gjp = 0, .wav = 2, .anim = 1}, alt);
    EXPECT_EQ(set.gra[0].path, alt + "/vx_gra.vlm");
    EXPECT_EQ(set.wav[1].path, alt + "/vx_wav2.vlm");
    EXPECT_FALSE(set.wav[2].Present()) << "VXD_WAV = 2: voice archive 3 only from the game folder";
    EXPECT_EQ(set.bgm.path, alt + "/vx_bgm.vlm") << "music is always looked for in the alternate folder";
    EXPECT_FALSE(set.gjp.Present()) << "VXD_GJP = 0";
    EXPECT_FALSE(set.anim2.Present()) << "VXD_ANIM = 1";
    EXPECT_FALSE(set.data2.Present()) << "script archives come from the game folder only";
}

TEST_F(ArchivePathTest, GameFolderWinsOverTheAlternateFolder) {
    writeArchive(game.File("vx_gra.vlm"), {"LOCAL_PIC"});
    writeArchive(game.File("vx_wav3.vlm"), {"LOCAL_VOICE3"});
    OpenMediaArchives(set, files, game.path(), ArchiveCounts{.gra = 1, .wav = 2}, alt);
    // The game folder's copy is taken even when the count would allow the alternate one.
    EXPECT_EQ(set.gra[0].path, game.File("vx_gra.vlm"));
    EXPECT_TRUE(set.gra[0].find("LOCAL_PIC"));
    EXPECT_EQ(set.wav[2].path, game.File("vx_wav3.vlm"))
        << "beyond its count, still opened from the game folder";
}

TEST_F(ArchivePathTest, SpellingsOfTheAlternateFolder) {
    struct Case {
        std::string cdDir;
        bool found;
    };
    // A trailing slash or backslash is accepted, and "cd" is resolved against the game folder.
    // "NULL", the empty string and a folder that does not exist all mean no alternate folder.
    const Case cases[] = {
        {alt, true},   {alt + "/", true}, {alt + "\\", true}, {"cd", true},  // relative to the game folder
        {"cd/", true}, {"NULL", false},   {"", false},        {game.File("elsewhere"), false},
    };
    for (const auto& c : cases) {
        ArchiveSet fresh;
        OpenMediaArchives(fresh, files, game.path(), ArchiveCounts{.gra = 1, .gjp = 1, .anim = 2}, c.cdDir);
        EXPECT_EQ(fresh.gra[0].Present(), c.found) << "CDDir = " << c.cdDir;
        EXPECT_EQ(fresh.gjp.Present(), c.found) << "CDDir = " << c.cdDir;
        EXPECT_EQ(fresh.anim2.Present(), c.found) << "CDDir = " << c.cdDir;
        if (c.found) {
            EXPECT_TRUE(fresh.gra[0].find("ALT_PIC"));
        }
    }
}

TEST(ArchivePath, ChoosesByExistence) {
    test::TempDir dir;
    PosixFileSystem files;
    test::WriteText(dir.File("here.vlm"), "x");
    // The game folder may be given with or without a trailing slash; the result is the same path.
    EXPECT_EQ(ChooseArchivePath(files, dir.path(), "here.vlm", false, "NULL"), dir.File("here.vlm"));
    EXPECT_EQ(ChooseArchivePath(files, dir.path() + "/", "here.vlm", false, "NULL"), dir.File("here.vlm"));
    // When the file is in neither folder, the result is an empty path.
    EXPECT_EQ(ChooseArchivePath(files, dir.path(), "gone.vlm", true, dir.path()), "");
}

}  // namespace
}  // namespace vellum
