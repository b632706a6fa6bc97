/*
 * Tests EncodeScriptText and DecodeScriptText, which convert between UTF-8 script text with
 * newline-ended lines and the stored form: Shift JIS lines each ended by a zero byte, then negated
 * byte by byte. Failures fill ScriptTextError with a line number and a reason. stored() builds the
 * expected stored bytes from raw code-page text.
 */
#include "resources/script_text.h"

#include <gtest/gtest.h>

#include "platform/posix/iconv_text_codec.h"
#include "resources/script_member.h"

namespace vellum {
namespace {

std::vector<std::uint8_t> stored(std::string_view shiftJis) {
    std::vector<std::uint8_t> bytes(shiftJis.begin(), shiftJis.end());
    NegateBytes(bytes);
    return bytes;
}

class ScriptTextTest : public ::testing::Test {
  protected:
    IconvTextCodec codec;
    ScriptTextError error;
};

TEST_F(ScriptTextTest, EncodesJapaneseLinesAsNegatedShiftJis) {
    auto bytes = EncodeScriptText("あ\n@bg BG01\n\n", codec, error);
    ASSERT_TRUE(bytes) << error.reason;
    // The length 13 is given explicitly, because the view would otherwise stop at the first zero
    // byte. The count is 2 + 1 for the first line, 8 + 1 for "@bg BG01", and 1 for the empty line.
    EXPECT_EQ(*bytes, stored(std::string_view("\x82\xA0\0@bg BG01\0\0", 13)));
}

TEST_F(ScriptTextTest, RoundTripsJapaneseText) {
    // Full-width letters, half-width katakana, a blank line and script commands must all come back
    // unchanged.
    const std::string text = "【真琴】「おはよう、ＡＢＣ！」\n!V001=3\n*label\n\n＄１さん、ｶﾀｶﾅ\n";
    auto bytes = EncodeScriptText(text, codec, error);
    ASSERT_TRUE(bytes) << error.reason;
    auto back = DecodeScriptText(*bytes, codec, error);
    ASSERT_TRUE(back) << error.reason;
    EXPECT_EQ(*back, text);
}

TEST_F(ScriptTextTest, AcceptsCrLfAByteOrderMarkAndAMissingFinalNewline) {
    auto bytes = EncodeScriptText(
        "\xEF\xBB\xBF"
        "a\r\nb",
        codec, error);
    ASSERT_TRUE(bytes) << error.reason;
    // The byte order mark is dropped, CRLF ends a line like LF, and a last line without a newline
    // still gets its zero byte.
    EXPECT_EQ(*bytes, stored(std::string_view("a\0b\0", 4)));
    // Empty input encodes to an empty script, not to a single terminator.
    auto none = EncodeScriptText("", codec, error);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

TEST_F(ScriptTextTest, ReportsTheLineOfBadText) {
    struct Case {
        std::string text;
        std::size_t line;
        std::string reasonPart;
    };
    // Lines are counted from 1. Covered failures are a character outside the code page (reported
    // by code point), invalid UTF-8, a lone carriage return, a zero byte inside a line, and a line
    // one byte over kScriptLineLimit.
    const Case cases[] = {
        {"ok\nまだ\n한글\n", 3, "U+D55C"},
        {"ok\n😀\n", 2, "U+1F600"},
        {"a\nb\xFF"
         "c\n",
         2, "not valid UTF-8"},
        {"a\rb\n", 1, "carriage return"},
        {std::string("x\ny\0z\n", 6), 2, "zero"},
        {"1\n" + std::string(kScriptLineLimit + 1, 'x') + "\n", 2, "at most 2047"},
    };
    for (const auto& c : cases) {
        // The error is reset so that a line number left over from the previous case cannot satisfy
        // this one.
        error = {};
        EXPECT_FALSE(EncodeScriptText(c.text, codec, error));
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_NE(error.reason.find(c.reasonPart), std::string::npos) << error.reason;
    }
}

TEST_F(ScriptTextTest, RefusesAScriptLargerThanTheBuffer) {
    std::string line(1000, 'x');
    std::string text;
    while (text.size() <= kScriptBufferSize) text += line + "\n";
    EXPECT_FALSE(EncodeScriptText(text, codec, error));
    EXPECT_EQ(error.line, 0u);
}

TEST_F(ScriptTextTest, DecodesAFinalLineWithoutTerminator) {
    auto text = DecodeScriptText(stored(std::string_view("a\0b", 3)), codec, error);
    ASSERT_TRUE(text) << error.reason;
    // Decoding appends a newline to a final line that had no terminator.
    EXPECT_EQ(*text, "a\nb\n");
}

TEST_F(ScriptTextTest, DecodingRefusesBytesThatAreNotText) {
    // Both stored scripts fail on their second line. The first holds a byte that does not decode
    // as text, and the second has a newline byte inside a stored line.
    EXPECT_FALSE(DecodeScriptText(stored(std::string_view("ok\0\x82\0", 5)), codec, error));
    EXPECT_EQ(error.line, 2u);
    EXPECT_FALSE(DecodeScriptText(stored(std::string_view("ok\0a\nb\0", 7)), codec, error));
    EXPECT_EQ(error.line, 2u);
}

}  // namespace
}  // namespace vellum
