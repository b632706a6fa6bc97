// The game checker on small games with one fault each.
#include "check/game_check.h"

#include <gtest/gtest.h>

#include "platform/posix/iconv_text_codec.h"
#include "platform/posix/posix_file_system.h"
#include "resources/archive_format.h"
#include "resources/script_member.h"
#include "resources/script_text.h"
#include "support/game_builder.h"
#include "support/test_platform.h"

namespace vellum {
namespace {

// Turns findings into the "SCRIPT:line: severity: reason" strings that the cases compare against.
std::vector<std::string> Lines(const std::vector<Finding>& findings) {
    std::vector<std::string> lines;
    for (const Finding& finding : findings) lines.push_back(FormatFinding(finding));
    return lines;
}

class GameCheck : public ::testing::Test {
  protected:
    // Writes the scripts as a test game in the temporary folder and checks it. A refused check
    // fails the test and yields no lines.
    std::vector<std::string> Check(const std::map<std::string, std::string>& scripts) {
        test::WriteTestGame(dir.path(), scripts);
        const auto findings = CheckGame(files, codec, dir.path());
        EXPECT_TRUE(findings);
        return findings ? Lines(*findings) : std::vector<std::string>{};
    }

    test::TempDir dir;
    PosixFileSystem files;
    IconvTextCodec codec;
};

struct FaultCase {
    const char* what;
    const char* main;  // the script "main", one script line per text line
    // The expected lines, in the order CheckGame reports them.
    std::vector<std::string> findings;
};

// Each script holds at most one fault. Script names appear upper-cased and line numbers count from
// 1; only the picture BG_TEST exists, so other resource names draw warnings.
const FaultCase kFaultCases[] = {
    {"a clean script", "@gra BG_TEST\nこんにちは\n\\\n", {}},
    {"a jump to a label the script lacks",
     "@go nowhere\n",
     {"MAIN:1: error: the script MAIN has no label nowhere"}},
    {"a label found in any letter case", "@go Start\n:START\n", {}},
    {"an if that jumps to a missing label",
     "@if (V001=1) skip\n",
     {"MAIN:1: error: the script MAIN has no label skip"}},
    {"a chain to a script no archive holds",
     "@chain other\n",
     {"MAIN:1: error: no archive holds the script other"}},
    {"a call into a label the called script lacks",
     "@call sub:part2\n",
     {"MAIN:1: error: the script SUB has no label part2"}},
    {"a call through a string variable, known only in play", "@call $1\n", {}},
    {"an unknown command", "@frobnicate 3\n", {"MAIN:1: error: unknown command frobnicate"}},
    {"a keyword that needs its blank",
     "@seloop SE01\n@sefoo\n",
     {"MAIN:1: warning: no archive holds the sound SE01", "MAIN:2: error: unknown command sefoo"}},
    {"an if condition with an operator the language lacks",
     "@if (V001=>1) @gra BG_TEST\n",
     {"MAIN:1: error: if: the condition cannot be read: an unknown comparison operator"}},
    {"an if condition without a comparison",
     "@if (V001) @gra BG_TEST\n",
     {"MAIN:1: error: if: the condition cannot be read: a comparison without an operator"}},
    {"an if whose command after ')' is unknown",
     "@if (V001=1) @nothing\n",
     {"MAIN:1: error: unknown command nothing"}},
    {"an assignment target without its digits",
     "!V01=1\n",
     {"MAIN:1: error: assignment \"V01=1\": the target lacks its digits"}},
    {"a calc with a letter no expression knows",
     "@calc V001=X5\n",
     {"MAIN:1: error: assignment \"V001=X5\": a byte that is no digit, operator, operand or terminator"}},
    {"an expression tag with a blank",
     "値は[?V001 +1]です\n",
     {"MAIN:1: error: the [?] tag is no valid expression (a byte that is no digit, operator, operand or "
      "terminator)"}},
    {"a background no archive holds",
     "@gra AMISSING,1\n",
     {"MAIN:1: warning: no archive holds the picture AMISSING"}},
    {"a colour fill is no picture", "@gra S000,3\n", {}},
    {"characters, with a transition kind and a kept position",
     "@spr BTEST,-,BNONE,3\n",
     {"MAIN:1: warning: no archive holds the picture BTEST",
      "MAIN:1: warning: no archive holds the picture BNONE"}},
    {"a sound effect", "@se SE_NONE\n", {"MAIN:1: warning: no archive holds the sound SE_NONE"}},
    {"a music track",
     "@music 3\n@music 0\n@music -50\n",
     {"MAIN:1: warning: no archive holds the music track M03"}},
    {"an animation", "@anim OPENING,0,180,1\n", {"MAIN:1: warning: no archive holds the animation OPENING"}},
    {"a voice tag inside text",
     "「やあ」[cv V0001]\n",
     {"MAIN:1: warning: no archive holds the sound V0001"}},
    {"a picture tag inside text",
     "[gra AROOM,1]部屋\n",
     {"MAIN:1: warning: no archive holds the picture AROOM"}},
    {"a label after a jump that nothing reaches",
     "@go end\n:lost\n:end\n",
     {"MAIN:2: warning: no jump, call or line before it reaches the label lost"}},
    {"a label after a chain",
     "@chain sub\n:after\n",
     {"MAIN:2: warning: no jump, call or line before it reaches the label after"}},
    {"a label after a line that falls through", "text\n:next\n@go next\n", {}},
    {"a named switch without its block end",
     "@switch route\n{:route(V001=1)\n}:other\n",
     {"MAIN:1: error: no block end }:route follows the switch"}},
    {"a named switch with its block end", "@switch route\n{:route(V001=1)\n}:route\n", {}},
    {"a string variable out of range",
     "@string 12 name\n",
     {"MAIN:1: error: string: there is no string variable 12 (0 to 9)"}},
    {"a string tag out of range",
     "[$10]さん\n",
     {"MAIN:1: warning: the [$] tag names no string variable 10 (0 to 9)"}},
};

// Every case runs alongside a "sub" script that has the label part1, so a call to sub:part2 fails
// only on its label. SCOPED_TRACE names the case in any failure.
TEST_F(GameCheck, FindsTheOneFaultOfEachScript) {
    for (const FaultCase& fault : kFaultCases) {
        SCOPED_TRACE(fault.what);
        EXPECT_EQ(Check({{"main", fault.main}, {"sub", "; called\n:part1\n@end\n"}}), fault.findings);
    }
}

// A chain with a label reaches part1 of sub, so that label draws no unreachable warning even
// though it follows @end.
TEST_F(GameCheck, AJumpIntoAnotherScriptReachesItsLabel) {
    EXPECT_EQ(Check({{"main", "@chain sub:part1\n"}, {"sub", "@end\n:part1\n@end\n"}}),
              std::vector<std::string>{});
}

// "rolls" is named by a roll line, so it is a data script and its lines are not checked as story.
TEST_F(GameCheck, DataScriptsAreNotReadAsStory) {
    // A staff roll's lines would be unknown commands or texts as story.
    EXPECT_EQ(Check({{"main", "@roll ROLLS\n"}, {"rolls", "*10,20\n@credits\n"}}),
              std::vector<std::string>{});
}

// Builds the archive by hand so that MAIN can hold bytes the encoder would never write.
TEST_F(GameCheck, ALineThatIsNoShiftJisIsAnError) {
    IconvTextCodec codec;
    ScriptTextError error;
    std::vector<std::uint8_t> bytes = *EncodeScriptText("first\n", codec, error);
    // A lead byte at the line's end, with no second byte.
    for (std::uint8_t b : {std::uint8_t('x'), std::uint8_t(0x82), std::uint8_t(0)})
        bytes.push_back(std::uint8_t(256 - b));
    std::vector<std::uint8_t> config = *EncodeScriptText(test::kTestGameConfig, codec, error);
    std::string writeError;
    const std::vector<ArchiveEntry> members = {{"MAIN", bytes}, {"_CONFIG", config}};
    const auto archive = WriteArchive(ArchiveLayout::Script, members, 56, writeError);
    ASSERT_TRUE(archive) << writeError;
    ASSERT_TRUE(files.WriteFileAtomic(dir.File("vx_data.vlm"), *archive));
    const auto findings = CheckGame(files, codec, dir.path());
    ASSERT_TRUE(findings);
    // The bad bytes form the second line of MAIN, after "first".
    EXPECT_EQ(Lines(*findings), std::vector<std::string>{
                                    "MAIN:2: error: the line holds bytes that are not code page 932 text"});
}

// An empty folder holds no archive of scripts, so CheckGame returns no result at all.
TEST_F(GameCheck, AFolderWithoutScriptsIsRefused) {
    EXPECT_FALSE(CheckGame(files, codec, dir.path()));
}

// FindingsJson escapes the quotes inside a reason and keeps non-ASCII text as it is. HasError
// holds when any finding is an error, so warnings alone give false.
TEST(FindingsJson, HoldsEachFindingAsAnObject) {
    const std::vector<Finding> findings = {
        {"MAIN", 3, Severity::Error, "unknown command \"x\""},
        {"SUB", 1, Severity::Warning, "no archive holds the picture 背景"}};
    EXPECT_EQ(FindingsJson(findings),
              "[{\"script\": \"MAIN\", \"line\": 3, \"severity\": \"error\", \"reason\": \"unknown command "
              "\\\"x\\\"\"}, {\"script\": \"SUB\", \"line\": 1, \"severity\": \"warning\", \"reason\": \"no "
              "archive holds the picture 背景\"}]");
    EXPECT_TRUE(HasError(findings));
    EXPECT_FALSE(HasError({findings[1]}));
}

}  // namespace
}  // namespace vellum
