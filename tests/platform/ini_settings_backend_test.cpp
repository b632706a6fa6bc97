/*
 * Tests IniSettingsBackend, which stores settings addressed by backslash key paths as INI files.
 * SettingsFileName maps each key path to one file in the configured folder, and each section name
 * maps to one section in that file. Text goes through IconvTextCodec: Shift-JIS values are written
 * as UTF-8 and read back as the same bytes. File reads can be routed through a PosixFileSystem
 * subclass. The fixture lists every file under its temporary folder, so tests can see stray or
 * temporary files. The VirtualClock fixes the time stamped on a file that is set aside.
 */
#include "platform/ini/ini_settings_backend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/headless/virtual_clock.h"
#include "platform/posix/iconv_text_codec.h"
#include "support/test_platform.h"

namespace vellum {
namespace {

namespace fs = std::filesystem;

class IniSettingsTest : public ::testing::Test {
  protected:
    // Members are built in declaration order: temp, folder, codec, clock, backend. backend must
    // stay declared last, since it takes the three before it.
    IniSettingsTest() : folder(temp.File("config")), backend(folder, codec, clock) {}

    // value() throws if the text has no Shift-JIS form. The strings in these tests all convert.
    std::string Sjis(std::string_view utf8) { return codec.FromUtf8(utf8).value(); }
    // Every file under the temporary folder, relative to it.
    std::set<std::string> FilesUnderTemp() {
        std::set<std::string> names;
        // Directories are skipped, so an empty folder does not show up as a file.
        for (const auto& entry : fs::recursive_directory_iterator(temp.path()))
            if (!entry.is_directory()) names.insert(fs::relative(entry.path(), temp.path()).string());
        return names;
    }

    test::TempDir temp;
    std::string folder;
    IconvTextCodec codec;
    VirtualClock clock;
    IniSettingsBackend backend;
};

TEST_F(IniSettingsTest, WritesOneFilePerKeyPathAndOneSectionPerGame) {
    ASSERT_TRUE(backend.WriteInteger("Software\\Maker", "game1", "SMode", 2));
    ASSERT_TRUE(backend.WriteString("Software\\Maker", "game1", "FontName", "IPAGothic"));
    ASSERT_TRUE(backend.WriteInteger("Software\\Maker", "game2", "SMode", -1));
    // Both games share one file. Software\Maker is lower-cased and its backslash becomes a dot:
    // software.maker.ini.
    EXPECT_EQ(FilesUnderTemp(), (std::set<std::string>{"config/software.maker.ini"}));
    const std::string text = test::ReadText(folder + "/software.maker.ini");
    // Keys keep the order they were first written in, under the section that first held them.
    EXPECT_NE(text.find("[game1]\nSMode=2\nFontName=IPAGothic\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[game2]\nSMode=-1\n"), std::string::npos) << text;
    EXPECT_EQ(backend.ReadInteger("Software\\Maker", "game1", "SMode"), 2);
    EXPECT_EQ(backend.ReadInteger("Software\\Maker", "game2", "SMode"), -1);
}

TEST_F(IniSettingsTest, NamesSectionsAndKeyPathsIgnoreCase) {
    ASSERT_TRUE(backend.WriteInteger("Software\\Maker", "Game1", "BreakonSelect", 0));
    // Names that differ only in case reach the same entry, and the later value replaces the
    // earlier.
    ASSERT_TRUE(backend.WriteInteger("SOFTWARE\\MAKER", "GAME1", "BREAKONSELECT", 1));
    EXPECT_EQ(backend.ReadInteger("software\\maker", "game1", "breakonselect"), 1);
    // The section holds one entry, not one per spelling.
    EXPECT_EQ(backend.ReadSection("Software\\Maker", "game1").size(), 1u);
}

TEST_F(IniSettingsTest, WritingKeepsEveryOtherValue) {
    ASSERT_TRUE(backend.WriteInteger("Software\\Maker", "game1", "GMode", 1));
    ASSERT_TRUE(backend.WriteInteger("Software\\Maker", "other", "Seen", 0));
    const SettingsValue batch[] = {{"Delay", "1"}, {"GMode", "0"}};
    // GMode is replaced, Delay is added, and the other section stays as it was.
    ASSERT_TRUE(backend.WriteValues("Software\\Maker", "game1", batch));
    EXPECT_EQ(backend.ReadInteger("Software\\Maker", "game1", "GMode"), 0);
    EXPECT_EQ(backend.ReadInteger("Software\\Maker", "game1", "Delay"), 1);
    EXPECT_EQ(backend.ReadInteger("Software\\Maker", "other", "Seen"), 0);
}

TEST_F(IniSettingsTest, MissingFileOrSectionReadsNothing) {
    // No file exists yet, and reading it gives an empty section rather than an error.
    EXPECT_TRUE(backend.ReadSection("Software\\Maker", "game1").empty());
    ASSERT_TRUE(backend.WriteInteger("Software\\Maker", "game1", "SMode", 1));
    EXPECT_TRUE(backend.ReadSection("Software\\Maker", "game2").empty());
    // A key missing from an existing section reads as an empty optional.
    EXPECT_FALSE(backend.ReadString("Software\\Maker", "game1", "GMode").has_value());
}

TEST_F(IniSettingsTest, ShiftJisTextIsStoredAsUtf8) {
    const std::string name = Sjis("山田ソフト");  // ソ has a backslash as second byte
    ASSERT_TRUE(backend.WriteString("Software\\Maker", "game1", "PlayerName", name));
    EXPECT_NE(test::ReadText(folder + "/software.maker.ini").find("PlayerName=山田ソフト\n"),
              std::string::npos);
    // The read converts the UTF-8 on disk back to the Shift-JIS bytes that were written.
    EXPECT_EQ(backend.ReadString("Software\\Maker", "game1", "PlayerName"), name);
}

TEST_F(IniSettingsTest, AwkwardValuesComeBackExactly) {
    const std::string values[] = {
        "",
        "  leading and trailing  ",
        "semi ; colon # hash",
        "100% = done: [x]",
        "line\nbreak\r\ttab",
        "%41 stays as written",
        std::string("\x81", 1),            // a lone lead byte: not valid Shift-JIS
        std::string("\xFF\xFE\x80 x", 5),  // bytes no code page 932 character uses
        Sjis("全角　スペース"),
    };
    // Every value overwrites the same key, so each read checks only the latest write.
    for (const std::string& value : values) {
        ASSERT_TRUE(backend.WriteString("Software\\Maker", "game1", "CDDir", value));
        EXPECT_EQ(backend.ReadString("Software\\Maker", "game1", "CDDir"), value) << value;
    }
}

TEST_F(IniSettingsTest, SectionAndValueNamesCannotInjectLines) {
    // The section name carries a newline, a bracket and a line that looks like a setting. The
    // value name carries = and :.
    const std::string section = "x]\nSMode=9\n[y";
    ASSERT_TRUE(backend.WriteInteger("Software\\Maker", section, "a=b:c", 1));
    EXPECT_EQ(backend.ReadInteger("Software\\Maker", section, "a=b:c"), 1);
    // The name must be stored in one piece: no section x] or y appears, and no SMode key is read
    // back.
    EXPECT_TRUE(backend.ReadSection("Software\\Maker", "x]").empty());
    EXPECT_TRUE(backend.ReadSection("Software\\Maker", "y").empty());
    EXPECT_FALSE(backend.ReadString("Software\\Maker", section, "SMode").has_value());
}

TEST_F(IniSettingsTest, ReadsAHandWrittenFile) {
    fs::create_directories(folder);
    test::WriteText(folder + "/software.maker.ini",
                    "; my settings\n"
                    "[GAME1]\n"
                    "  SMode = 1  \n"
                    "FontName = Noto Sans ; a comment\n"
                    "this line is not a setting\n"
                    "GMode=0\n"
                    "gmode=1\n");
    // GAME1 matches game1 regardless of case, and spaces around the name and value are trimmed.
    EXPECT_EQ(backend.ReadInteger("Software\\Maker", "game1", "SMode"), 1);
    // The text after ; is dropped from the value.
    EXPECT_EQ(backend.ReadString("Software\\Maker", "game1", "FontName"), "Noto Sans");
    EXPECT_EQ(backend.ReadInteger("Software\\Maker", "game1", "GMode"), 1);  // the later line wins
}

TEST_F(IniSettingsTest, LinesThatAreNoSettingAreWrittenBackInTheirSection) {
    fs::create_directories(folder);
    test::WriteText(folder + "/software.maker.ini",
                    "; my settings\n"
                    "[GAME1]\n"
                    "# keep me\n"
                    "SMode=1\n"
                    "this line is not a setting\n"
                    "[other]\n"
                    "[half a header\n"
                    "X=1\n");
    ASSERT_TRUE(backend.WriteInteger("Software\\Maker", "game1", "SMode", 2));
    const std::string text = test::ReadText(folder + "/software.maker.ini");
    // The comment and the stray line stay right after their header, with the rewritten key after
    // them. [half a header is kept as a plain line inside [other].
    for (const char* line : {"; my settings\n", "[GAME1]\n# keep me\nthis line is not a setting\nSMode=2\n",
                             "[other]\n[half a header\nX=1\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    // Written again, nothing is doubled.
    ASSERT_TRUE(backend.WriteInteger("Software\\Maker", "game1", "SMode", 3));
    const std::string again = test::ReadText(folder + "/software.maker.ini");
    // find and rfind agree only when the line occurs once.
    EXPECT_EQ(again.find("# keep me"), again.rfind("# keep me")) << again;
}

// A file system on which the settings file cannot be read.
class UnreadableSettings : public PosixFileSystem {
  public:
    // Only reads of .ini files fail; every other path goes through to the real file system.
    std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path) override {
        if (path.ends_with(".ini")) return std::nullopt;
        return PosixFileSystem::ReadFile(path);
    }
};

TEST_F(IniSettingsTest, AnUnreadableFileIsSetAsideBeforeAWrite) {
    fs::create_directories(folder);
    const std::string path = folder + "/software.maker.ini";
    test::WriteText(path, "[game1]\nSMode=1\n");
    UnreadableSettings files;
    IniSettingsBackend unreadable(folder, codec, clock, {}, &files);
    // The unreadable file yields no value.
    EXPECT_FALSE(unreadable.ReadInteger("Software\\Maker", "game1", "SMode"));
    // The write still succeeds. The old file is renamed with a time-stamped suffix taken from the
    // VirtualClock, which has not advanced, and a new file takes its place.
    ASSERT_TRUE(unreadable.WriteInteger("Software\\Maker", "game1", "GMode", 1));
    const std::set<std::string> names = FilesUnderTemp();
    ASSERT_EQ(names.size(), 2u) << ::testing::PrintToString(names);
    // The set is sorted, so the shorter name comes first.
    EXPECT_EQ(*names.begin(), "config/software.maker.ini");
    EXPECT_EQ(*names.rbegin(), "config/software.maker.ini.unreadable-20000101-000000");
    // The set-aside file keeps its bytes unchanged.
    EXPECT_EQ(test::ReadText(temp.File(*names.rbegin())), "[game1]\nSMode=1\n");
}

TEST_F(IniSettingsTest, ValueTooLongForALineIsRefusedAndTheFileKept) {
    ASSERT_TRUE(backend.WriteString("Software\\Maker", "game1", "CDDir", std::string(180, 'a')));
    const std::string before = test::ReadText(folder + "/software.maker.ini");
    // The limit lies between 180 and 300 characters of value. The refused write leaves the file
    // byte for byte as it was.
    EXPECT_FALSE(backend.WriteString("Software\\Maker", "game1", "CDDir", std::string(300, 'b')));
    EXPECT_EQ(test::ReadText(folder + "/software.maker.ini"), before);
    EXPECT_EQ(backend.ReadString("Software\\Maker", "game1", "CDDir"), std::string(180, 'a'));
}

TEST_F(IniSettingsTest, UnwritableFolderFailsCleanly) {
    test::WriteText(temp.File("blocker"), "a file, not a folder");
    // A regular file stands where the folder should be, so the backend can neither create the
    // folder nor write in it.
    IniSettingsBackend blocked(temp.File("blocker"), codec, clock);
    EXPECT_FALSE(blocked.WriteInteger("Software\\Maker", "game1", "SMode", 1));
    // Reading from the blocked folder gives an empty section rather than an error.
    EXPECT_TRUE(blocked.ReadSection("Software\\Maker", "game1").empty());
}

TEST_F(IniSettingsTest, LeavesNoTemporaryFiles) {
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(backend.WriteInteger("Software\\Maker", "game1", "SMode", i));
    // Five rewrites leave only the settings file, so nothing used while writing stays behind.
    EXPECT_EQ(FilesUnderTemp(), (std::set<std::string>{"config/software.maker.ini"}));
}

TEST_F(IniSettingsTest, KeyPathsFromGameDataStayInsideTheFolder) {
    const std::string hostile[] = {
        "..\\..\\outside",
        "../../outside",
        "/etc/passwd",
        "..",
        ".\\x",
        "Software\\..\\..\\x",
        std::string("a\0b", 3),
        "~/x",
        "Software/../../../tmp/evil",
    };
    for (const std::string& keyPath : hostile) {
        // The section .. is passed as well, and the value must read back from the same mapped
        // file.
        ASSERT_TRUE(backend.WriteInteger(keyPath, "..", "SMode", 1)) << keyPath;
        EXPECT_EQ(backend.ReadInteger(keyPath, "..", "SMode"), 1) << keyPath;
        const fs::path file = backend.FilePath(keyPath);
        // FilePath gives the file a key path maps to; it must sit directly in the settings folder.
        EXPECT_EQ(file.parent_path(), fs::path(folder)) << keyPath;
    }
    for (const std::string& name : FilesUnderTemp()) EXPECT_EQ(name.rfind("config/", 0), 0u) << name;
    // One file per key path, so no two of these paths are mapped to the same name.
    EXPECT_EQ(FilesUnderTemp().size(), std::size(hostile));  // no two of them share a file
}

TEST(SettingsFileName, MapsKeyPathsToSafeDistinctNames) {
    struct Case {
        std::string keyPath;
        std::string fileName;
    };
    // Names are lower-cased. Runs of backslashes become one dot, with leading and trailing ones
    // dropped. Dots, slashes, spaces, % and high bytes become %XX. An empty path gives %root. For
    // example, a%2Eb lowers to a%2eb, then its % becomes %25, giving a%252eb, which cannot collide
    // with a.b.
    const Case cases[] = {
        {"Software\\Tarnwick", "software.tarnwick.ini"},
        {"SOFTWARE\\TARNWICK", "software.tarnwick.ini"},
        {"\\Software\\\\Tarnwick\\", "software.tarnwick.ini"},
        {"Software.Tarnwick", "software%2Etarnwick.ini"},
        {"Software/Tarnwick", "software%2Ftarnwick.ini"},
        {"..\\..", "%2E%2E.%2E%2E.ini"},
        {"My Maker", "my%20maker.ini"},
        {"", "%root.ini"},
        {"\\", "%root.ini"},
        {"a%2Eb", "a%252eb.ini"},
        // ソ is 0x83 0x5C: its second byte is no separator and is not folded.
        {"\x83\x5C\\x", "%83%5C.x.ini"},
        {"\x83\x41", "%83%41.ini"},
        {"\x83\x61", "%83%61.ini"},
    };
    // The second byte after a high lead byte is escaped as it stands and never lower-cased.
    // Folding would turn %83%41 into %83%61 and merge the last two cases.
    for (const Case& c : cases) EXPECT_EQ(SettingsFileName(c.keyPath), c.fileName) << c.keyPath;
}

TEST(SettingsFileName, LongKeyPathsGetShortDistinctNames) {
    const std::string a = "Software\\" + std::string(300, 'a') + "1";
    const std::string b = "Software\\" + std::string(300, 'a') + "2";
    // Each of the 150 bytes is escaped to three characters, 450 in all.
    const std::string c = std::string(150, '\xE0');  // every byte escaped
    for (const std::string& keyPath : {a, b, c}) {
        const std::string name = SettingsFileName(keyPath);
        EXPECT_LE(name.size(), 255u);
        EXPECT_EQ(name.find('/'), std::string::npos);
        // Names that had to be shortened carry a ~.
        EXPECT_NE(name.find('~'), std::string::npos);
    }
    // a and b share their first 300 characters and still get different names.
    EXPECT_NE(SettingsFileName(a), SettingsFileName(b));
}

}  // namespace
}  // namespace vellum
