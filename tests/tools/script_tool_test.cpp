// Runs the built vellum-tool's script commands.
#include <gtest/gtest.h>

#include "platform/posix/iconv_text_codec.h"
#include "resources/script_member.h"
#include "support/test_platform.h"

namespace vellum {
namespace {

using test::RunCommand;

TEST(ScriptTool, EncodeDecodeRoundTripWithJapaneseText) {
    test::TempDir dir;
    // Full-width characters and an empty line have to survive both directions.
    const std::string text = "【葵】「今日はいい天気ですね。」\n@bg BG01 1\n\n*choice\n！V001＝３\n";
    test::WriteText(dir.File("main.txt"), text);
    auto encoded = RunCommand({VELLUM_TOOL_BIN, "script", "encode", dir.File("main.txt"), dir.File("MAIN")});
    ASSERT_EQ(encoded.exitCode, 0) << encoded.output;

    // The member holds the negated Shift-JIS lines, each ended by a zero byte.
    std::string stored = test::ReadText(dir.File("MAIN"));
    std::vector<std::uint8_t> bytes(stored.begin(), stored.end());
    // NegateBytes undoes the stored negation, so the bytes can be compared with plain Shift-JIS.
    NegateBytes(bytes);
    IconvTextCodec codec;
    std::string expected;
    // The trailing newline ends the last line without adding a sixth, empty one; the empty third
    // line still gets its zero byte.
    for (const char* line : {"【葵】「今日はいい天気ですね。」", "@bg BG01 1", "", "*choice", "！V001＝３"}) {
        expected += *codec.FromUtf8(line);
        expected += '\0';
    }
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);

    auto decoded = RunCommand({VELLUM_TOOL_BIN, "script", "decode", dir.File("MAIN"), dir.File("back.txt")});
    ASSERT_EQ(decoded.exitCode, 0) << decoded.output;
    // Decoding restores the text exactly, including the final newline.
    EXPECT_EQ(test::ReadText(dir.File("back.txt")), text);
}

TEST(ScriptTool, UnencodableCharacterIsReportedWithItsLine) {
    test::TempDir dir;
    test::WriteText(dir.File("in.txt"), "一行目\n二行目\némoji 🎉\n");
    auto result = RunCommand({VELLUM_TOOL_BIN, "script", "encode", dir.File("in.txt"), dir.File("OUT")});
    EXPECT_NE(result.exitCode, 0);
    // The message gives the file, the line, the code point and the character itself.
    EXPECT_EQ(result.output, "vellum-tool: " + dir.File("in.txt") +
                                 ":3: character U+00E9 \"é\" has no code page 932 form\n");
    // The output file reads back as empty.
    EXPECT_EQ(test::ReadText(dir.File("OUT")), "");  // nothing written
}

TEST(ScriptTool, BadArgumentsExitNonZero) {
    test::TempDir dir;
    // Too few arguments, an unknown subcommand, and a missing input for decode and for encode.
    const std::vector<std::vector<std::string>> cases = {
        {"script"},
        {"script", "decode", dir.File("x")},
        {"script", "scramble", "a", "b"},
        {"script", "decode", dir.File("missing"), dir.File("out.txt")},
        {"script", "encode", dir.File("missing.txt"), dir.File("OUT")},
    };
    for (auto args : cases) {
        args.insert(args.begin(), VELLUM_TOOL_BIN);
        auto result = RunCommand(args);
        EXPECT_NE(result.exitCode, 0) << result.output;
        // Each failure is reported in exactly one line.
        EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1) << result.output;
    }
}

}  // namespace
}  // namespace vellum
