/*
 * Tests NegateBytes and the reading of script text out of a script archive. SetUp writes four
 * members through WriteArchive as vx_data.vlm in a temporary game folder and opens them with
 * OpenScriptArchives. The helper read() then finds a member by name with FindScriptMember and
 * loads and negates it with ReadScriptText. The members cover ordinary text, an empty member, one
 * exactly the size of the script buffer and one a byte larger.
 */
#include "resources/script_member.h"

#include <gtest/gtest.h>

#include "platform/posix/posix_file_system.h"
#include "resources/archive_format.h"
#include "support/test_platform.h"

namespace vellum {
namespace {

// Each byte b becomes (256 - b) mod 256. So 0x01 becomes 0xFF and 0x40 becomes 0xC0, while 0x00
// and 0x80 stay themselves. Negating twice gives back the input.
TEST(ScriptMember, NegationIsTwosComplementOfEachByte) {
    std::vector<std::uint8_t> bytes = {0x00, 0x01, 0x80, 0xFF, 0x7F, 0x40};
    NegateBytes(bytes);
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x00, 0xFF, 0x80, 0x01, 0x81, 0xC0}));
    NegateBytes(bytes);
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0x00, 0x01, 0x80, 0xFF, 0x7F, 0x40}));
}

class ScriptMemberTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::vector<std::uint8_t> text = {'@', 'b', 'g', 0, 0x82, 0xA0, 0};  // "@bg", "あ"
        std::vector<std::uint8_t> stored = text;
        // The archive holds the text negated, so reading must negate it back to match
        // expectedText.
        NegateBytes(stored);
        // FULL is exactly kScriptBufferSize bytes and TOO_BIG is one byte more.
        std::vector<ArchiveEntry> entries = {
            {"MAIN", stored},
            {"EMPTY", {}},
            {"FULL", std::vector<std::uint8_t>(kScriptBufferSize, 0xFF)},
            {"TOO_BIG", std::vector<std::uint8_t>(kScriptBufferSize + 1, 0xFF)},
        };
        std::string error;
        auto bytes = WriteArchive(ArchiveLayout::Script, entries, 0, error);
        ASSERT_TRUE(bytes) << error;
        ASSERT_TRUE(files.WriteFileAtomic(game.File("vx_data.vlm"), *bytes));
        ASSERT_TRUE(OpenScriptArchives(set, files, game.path()));
        expectedText = text;
    }
    std::optional<std::vector<std::uint8_t>> read(const char* name) {
        auto location = FindScriptMember(set, name);
        // A missing member gives nullopt without any read being attempted.
        if (!location) return std::nullopt;
        return ReadScriptText(files, *location);
    }

    test::TempDir game;
    PosixFileSystem files;
    ArchiveSet set;
    std::vector<std::uint8_t> expectedText;
};

TEST_F(ScriptMemberTest, ReadsAndNegatesTheMember) {
    // "main" finds the member stored as "MAIN", so lookup ignores case.
    auto text = read("main");
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, expectedText);
}

TEST_F(ScriptMemberTest, EmptyMemberIsAnEmptyScript) {
    auto text = read("EMPTY");
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->empty());
}

TEST_F(ScriptMemberTest, MemberLargerThanTheBufferIsRefused) {
    auto full = read("FULL");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->size(), kScriptBufferSize);
    // Stored 0xFF bytes read back as 0x01 once negated.
    EXPECT_EQ((*full)[0], 0x01);
    EXPECT_FALSE(read("TOO_BIG"));
}

}  // namespace
}  // namespace vellum
