#include "base/shift_jis.h"

#include <gtest/gtest.h>

namespace vellum {
namespace {

struct CaseFoldCase {
    const char* a;
    const char* b;
    bool equal;
};

// ASCII letters fold; the bytes of a two-byte character never do, even when
// the second one looks like a letter.
TEST(ShiftJisCaseFolding, OnlySingleByteLettersIgnoreCase) {
    const CaseFoldCase cases[] = {
        {"start", "START", true},
        {"Start1", "sTART1", true},
        {"\x8C\x61", "\x8C\x41", false},     // 径 and 窟
        {"a\x8C\x61z", "A\x8C\x61Z", true},  // letters around a character fold
        {"\x82\x60", "\x82\x60", true},      // Ａ equals itself
        {"\x82\x60", "\x82\x81", false},     // Ａ and ａ are different characters
        {"ab", "abc", false},
    };
    for (const CaseFoldCase& c : cases) {
        EXPECT_EQ(EqualsIgnoreCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(UpperCaseSjis(c.a) == UpperCaseSjis(c.b), c.equal) << c.a << " / " << c.b;
    }
}

TEST(ShiftJisCaseFolding, APrefixEndsOnWholeCharacters) {
    EXPECT_TRUE(StartsWithIgnoreCase("\x8C\x61rest", "\x8C\x61"));
    EXPECT_FALSE(StartsWithIgnoreCase("\x8C\x61rest", "\x8C\x41"));
    EXPECT_TRUE(StartsWithIgnoreCase("GO label", "go "));
}

TEST(ShiftJisCut, NeverSplitsATwoByteCharacter) {
    EXPECT_EQ(CutBetweenCharacters("ab\x82\xA0"
                                   "c",
                                   3),
              "ab");
    EXPECT_EQ(CutBetweenCharacters("ab\x82\xA0"
                                   "c",
                                   4),
              "ab\x82\xA0");
    EXPECT_EQ(CutBetweenCharacters("abc", 10), "abc");
    EXPECT_EQ(CutBetweenCharacters("a\x82", 5), "a") << "a lead byte at the end is no character";
    EXPECT_EQ(CutBetweenCharacters("abc", 0), "");
}

}  // namespace
}  // namespace vellum
