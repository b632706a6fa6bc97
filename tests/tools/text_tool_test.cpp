// vellum-tool text export | import: a game's story text through a PO catalog and back.
#include <gtest/gtest.h>

#include <filesystem>

#include "../e2e/demo_game_support.h"
#include "built_game.h"
#include "platform/posix/iconv_text_codec.h"
#include "resources/script_member.h"
#include "support/game_builder.h"
#include "support/test_platform.h"
#include "translation/po_catalog.h"

namespace vellum {
namespace {

namespace fs = std::filesystem;
using test::RunCommand;

// Text that PO escaping, the inline tags and the string variables all meet.
const std::map<std::string, std::string> kAwkwardGame = {
    {"main",
     ">茜\n"
     "「\"引用\"と\\記号」[col 2]赤[col 0]\n"
     "\\\n"
     "＄０の家。%30[wait 5]\n"
     "@select\n"
     "{(G1=1)帰る\n"
     "{残る\n"
     "}\n"
     "@chain NEXT\n"},
    {"next", "; the second scene\nまた明日。\n"},
    {"_sprset", "データ行\n"},
};

// Where msgfmt is installed; "" when it is not.
std::string MsgfmtPath() {
    // The shell builtin prints msgfmt's path and exits non-zero when msgfmt cannot be found. In
    // that case the function returns "" and callers skip the msgfmt checks.
    auto result = RunCommand({"/bin/sh", "-c", "command -v msgfmt"});
    while (!result.output.empty() && result.output.back() == '\n') result.output.pop_back();
    return result.exitCode == 0 ? result.output : "";
}

// The catalog with `translation` as the msgstr of the entry `context`; its
// PO line number goes to `line`.
std::string Translate(std::string po, const std::string& context, const std::string& translation,
                      std::size_t* line = nullptr) {
    const std::size_t entry = po.find("msgctxt \"" + context + "\"\n");
    EXPECT_NE(entry, std::string::npos) << context;
    // When the context is missing, the EXPECT above already fails the test. The catalog comes back
    // unchanged so that later steps still run.
    if (entry == std::string::npos) return po;
    const std::size_t msgstr = po.find("msgstr \"\"\n", entry);
    if (line) *line = std::size_t(std::count(po.begin(), po.begin() + std::ptrdiff_t(msgstr), '\n')) + 1;
    // The 9 is the length of `msgstr ""` without its newline. The newline stays and now ends the
    // quoted translation.
    return po.replace(msgstr, 9, "msgstr " + PoQuoted(translation));
}

// The lines of script member `name` in the game folder, as UTF-8.
std::vector<std::string> ScriptLinesOf(const std::string& gameDir, const std::string& name) {
    // Script members are read from vx_data.vlm. Each member's bytes go through NegateBytes before
    // they read as zero-terminated lines.
    auto members = test::ReadMembers(gameDir + "/vx_data.vlm", ArchiveLayout::Script);
    std::vector<std::uint8_t> bytes = members[name];
    NegateBytes(bytes);
    IconvTextCodec codec;
    std::vector<std::string> lines;
    std::string current;
    for (std::uint8_t b : bytes) {
        if (b != 0) current += char(b);
        // Each zero byte ends one line, which is then converted to UTF-8. Bytes after the last
        // zero never reach the result.
        if (b == 0) lines.push_back(codec.ToUtf8(std::exchange(current, "")));
    }
    return lines;
}

// The fixture writes kAwkwardGame into a temporary game folder and exports it once. exported_
// keeps that catalog text as the starting point of each test.
class TextTool : public testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(game());
        test::WriteTestGame(game(), kAwkwardGame);
        auto result = RunCommand({VELLUM_TOOL_BIN, "text", "export", game(), po()});
        ASSERT_EQ(result.exitCode, 0) << result.output;
        exported_ = test::ReadText(po());
    }
    std::string game() const { return dir_.File("game"); }
    std::string po() const { return dir_.File("game.po"); }
    // The text is always written as in.po, which is why refusal messages name that file.
    test::CommandResult Import(const std::string& text, const std::string& out) {
        test::WriteText(dir_.File("in.po"), text);
        return RunCommand({VELLUM_TOOL_BIN, "text", "import", game(), dir_.File("in.po"), out});
    }

    test::TempDir dir_;
    std::string exported_;
};

// Besides the escaping, these entries show three rules. MAIN:2 gets a speaker comment from the
// ">茜" line before it. The choices MAIN:6 and MAIN:7 lose their "{" and the "(G1=1)" condition.
// NEXT:2 is counted after the comment line at NEXT:1.
TEST_F(TextTool, ExportsEveryStoryLineEscapedWithItsPlace) {
    for (const char* expected : {
             "#. speaker name\n#: MAIN:1\nmsgctxt \"MAIN:1\"\nmsgid \"茜\"\nmsgstr \"\"\n",
             "#. speaker: 茜\n#: MAIN:2\nmsgctxt \"MAIN:2\"\n"
             "msgid \"「\\\"引用\\\"と\\\\記号」[col 2]赤[col 0]\"\nmsgstr \"\"\n",
             "#: MAIN:4\nmsgctxt \"MAIN:4\"\nmsgid \"＄０の家。%30[wait 5]\"\n",
             "msgctxt \"MAIN:6\"\nmsgid \"帰る\"\n",
             "msgctxt \"MAIN:7\"\nmsgid \"残る\"\n",
             "msgctxt \"NEXT:2\"\nmsgid \"また明日。\"\n",
             "\"Content-Type: text/plain; charset=UTF-8\\n\"\n",
         })
        EXPECT_NE(exported_.find(expected), std::string::npos) << expected << "\nin:\n" << exported_;
    EXPECT_EQ(exported_.find("データ行"), std::string::npos) << "a data script's line was exported";
    // MAIN:9 is "@chain NEXT", a control line, so it must produce no entry.
    EXPECT_EQ(exported_.find("MAIN:9"), std::string::npos) << "a command line was exported";
}

TEST_F(TextTool, MsgfmtAcceptsTheExport) {
    const std::string msgfmt = MsgfmtPath();
    if (msgfmt.empty()) GTEST_SKIP() << "msgfmt is not installed (Debian package gettext)";
    const std::string translated = Translate(exported_, "MAIN:2", "\"Quote\" and \\ [col 2]red[col 0]");
    test::WriteText(dir_.File("translated.po"), translated);
    // Both the untouched export and a catalog with a quote-, backslash- and tag-filled translation
    // must pass msgfmt's checks.
    for (const std::string& file : {po(), dir_.File("translated.po")}) {
        auto result = RunCommand({msgfmt, "--check", "-o", "/dev/null", file});
        EXPECT_EQ(result.exitCode, 0) << file << ": " << result.output;
    }
}

TEST_F(TextTool, ImportWritesTheTranslationsAndCopiesTheRest) {
    std::string text = Translate(exported_, "MAIN:1", "Akane");
    text = Translate(text, "MAIN:2", "\"Quote\" and \\ [col 2]red[col 0]");
    // The tag and ＄０ move inside the text. This is allowed because they all stay present.
    text = Translate(text, "MAIN:4", "[wait 5]＄０'s house.%30");
    text = Translate(text, "MAIN:6", "Go home");
    auto result = Import(text, dir_.File("out"));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    // Translated lines keep their line-kind prefixes: ">" for the speaker and "{(G1=1)" for the
    // choice. The untranslated MAIN:7 choice keeps its original text.
    const std::vector<std::string> expected = {">Akane",     "\"Quote\" and \\ [col 2]red[col 0]",
                                               "\\",         "[wait 5]＄０'s house.%30",
                                               "@select",    "{(G1=1)Go home",
                                               "{残る",      "}",
                                               "@chain NEXT"};
    EXPECT_EQ(ScriptLinesOf(dir_.File("out"), "MAIN"), expected);
    // Untranslated scripts and every other file stay as they were.
    auto before = test::ReadMembers(game() + "/vx_data.vlm", ArchiveLayout::Script);
    auto after = test::ReadMembers(dir_.File("out/vx_data.vlm"), ArchiveLayout::Script);
    EXPECT_EQ(test::MemberNames(after), test::MemberNames(before));
    // The untranslated scripts must match byte for byte, not just in their names.
    for (const char* name : {"NEXT", "_SPRSET", "_CONFIG"}) EXPECT_EQ(after[name], before[name]) << name;
    EXPECT_EQ(test::ReadText(dir_.File("out/vx_gra.vlm")), test::ReadText(game() + "/vx_gra.vlm"));
}

TEST_F(TextTool, TheDefinitionsTitleAndSpeakerNamesAreTranslatedInPlace) {
    std::map<std::string, std::string> game = kAwkwardGame;
    // Before the definition's END line, after which nothing is read.
    std::string config = test::kTestGameConfig;
    // The new entries go before END; the comment above explains why.
    config.insert(config.find("END\n"), "DEFAULT_NAME:青木\nNAME:1,茜,GAB\n");
    game["_config"] = config;
    test::WriteTestGame(this->game(), game);
    ASSERT_EQ(RunCommand({VELLUM_TOOL_BIN, "text", "export", this->game(), po()}).exitCode, 0);
    const auto lines = ScriptLinesOf(this->game(), "_CONFIG");
    auto lineOf = [&](const char* text) {
        // The result is the 0-based index of the line, or lines.size() when the text is absent.
        return std::size_t(std::find(lines.begin(), lines.end(), text) - lines.begin());
    };
    const std::size_t title = lineOf("TITLE:テストゲーム"), player = lineOf("DEFAULT_NAME:青木"),
                      name = lineOf("NAME:1,茜,GAB");
    std::string text = test::ReadText(po());
    // PO contexts count script lines from 1, so each found index gets one added.
    text = Translate(text, "_CONFIG:" + std::to_string(title + 1), "Test game");
    text = Translate(text, "_CONFIG:" + std::to_string(player + 1), "Aoki");
    text = Translate(text, "_CONFIG:" + std::to_string(name + 1), "Akane");
    text = Translate(text, "MAIN:1", "Akane");
    ASSERT_EQ(Import(text, dir_.File("out")).exitCode, 0);
    const auto translated = ScriptLinesOf(dir_.File("out"), "_CONFIG");
    // Translating in place replaces a field inside a line. The line count must therefore stay the
    // same.
    ASSERT_EQ(translated.size(), lines.size());
    EXPECT_EQ(translated[title], "TITLE:Test game");
    EXPECT_EQ(translated[player], "DEFAULT_NAME:Aoki");
    // Only the name field changes; the number before it and the GAB field after it stay.
    EXPECT_EQ(translated[name], "NAME:1,Akane,GAB");
    EXPECT_EQ(ScriptLinesOf(dir_.File("out"), "MAIN")[0], ">Akane");
}

TEST_F(TextTool, FuzzyTranslationsAreNotUsed) {
    std::string text = Translate(exported_, "NEXT:2", "See you tomorrow.");
    // A "#, fuzzy" flag line placed before the msgctxt marks the entry fuzzy. The whole data
    // archive must then come out byte for byte unchanged.
    text.insert(text.find("msgctxt \"NEXT:2\""), "#, fuzzy\n");
    ASSERT_EQ(Import(text, dir_.File("out")).exitCode, 0);
    EXPECT_EQ(test::ReadText(dir_.File("out/vx_data.vlm")), test::ReadText(game() + "/vx_data.vlm"));
}

TEST_F(TextTool, RefusedEntriesNameTheirLinesAndNothingIsWritten) {
    struct Case {
        const char* context;
        const char* translation;
        const char* reason;
    };
    // Each case leads to exactly one message naming the PO file, the msgstr line, the context and
    // the reason. In the last case the choice text is all ASCII, one byte per character in
    // Shift-JIS, so 73 characters are 73 bytes against the limit of 63.
    const Case cases[] = {
        {"NEXT:2", "See you 🎉", "character U+1F389 \"🎉\" has no code page 932 form"},
        {"MAIN:2", "\"Quote\" [col 2]red", "the translation lost [col 0] (tags and ＄ names must stay)"},
        {"MAIN:4", "Home.%30[wait 5]", "the translation lost ＄０ (tags and ＄ names must stay)"},
        {"MAIN:4", "@＄０[wait 5]",
         "a text line cannot start with '@' (the line would become a control line)"},
        {"MAIN:7", "Stay (for now)",
         "a choice text cannot hold '(' or '$' (the menu reads them as a condition or a string variable)"},
        {"MAIN:7", "Stay here with everyone until the very end of the night, whatever happens",
         "the choice is 73 bytes in Shift-JIS; a choice holds at most 63"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.translation);
        std::size_t line = 0;
        const std::string out = dir_.File("refused");
        auto result = Import(Translate(exported_, c.context, c.translation, &line), out);
        EXPECT_EQ(result.exitCode, 1);
        // The line in the message is the msgstr line that Translate reported through its
        // out-parameter.
        EXPECT_EQ(result.output, "vellum-tool: " + dir_.File("in.po") + ":" + std::to_string(line) + ": " +
                                     c.context + ": " + c.reason + "\n");
        // A refused import writes nothing at all; not even the output folder may exist.
        EXPECT_FALSE(fs::exists(out));
    }
}

TEST_F(TextTool, EntriesThatDoNotMatchTheGameAreRefused) {
    std::string text = exported_;
    // The 23 bytes are `msgid "` (7) plus five 3-byte UTF-8 characters (15) plus the closing
    // quote. The replacement has the same length.
    text.replace(text.find("msgid \"また明日。\""), 23, "msgid \"また来週。\"");
    text += "\nmsgctxt \"MAIN:99\"\nmsgid \"x\"\nmsgstr \"y\"\n";
    auto result = Import(text, dir_.File("out"));
    // Both mismatches must be reported in the same run, so the import does not stop at the first
    // error.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.output.find("NEXT:2: the msgid is not this line's text"), std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("MAIN:99: no story line of this game has this context"), std::string::npos)
        << result.output;
    EXPECT_FALSE(fs::exists(dir_.File("out")));
}

TEST_F(TextTool, MergeKeepsTranslationsWhoseLineIsUnchanged) {
    std::string text = Translate(exported_, "NEXT:2", "See you tomorrow.");
    text = Translate(text, "MAIN:7", "Stay");
    test::WriteText(dir_.File("old.po"), text);
    std::map<std::string, std::string> changed = kAwkwardGame;
    // The 7 bytes are "{" plus two 3-byte UTF-8 characters, so only the choice text changes.
    changed["main"].replace(changed["main"].find("{残る"), 7, "{待つ");
    test::WriteTestGame(game(), changed);
    auto result = RunCommand(
        {VELLUM_TOOL_BIN, "text", "export", game(), dir_.File("new.po"), "--merge", dir_.File("old.po")});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const std::string merged = test::ReadText(dir_.File("new.po"));
    // The unchanged NEXT:2 keeps its old translation. The changed choice comes out with an empty
    // msgstr, so "Stay" is not carried over to the new text.
    EXPECT_NE(merged.find("msgid \"また明日。\"\nmsgstr \"See you tomorrow.\"\n"), std::string::npos)
        << merged;
    EXPECT_NE(merged.find("msgid \"待つ\"\nmsgstr \"\"\n"), std::string::npos) << merged;
}

TEST_F(TextTool, BadArgumentsAndFilesExitNonZero) {
    const std::vector<std::vector<std::string>> cases = {
        {"text"},
        {"text", "translate", game(), po()},
        {"text", "export", game()},
        {"text", "export", game(), po(), "--merge"},
        {"text", "export", game(), po(), "--merge", dir_.File("missing.po")},
        {"text", "export", dir_.File("missing"), po()},
        {"text", "import", game(), po()},
        {"text", "import", game(), dir_.File("missing.po"), dir_.File("out")},
        {"text", "import", game(), po(), game() + "/inside"},
    };
    for (auto args : cases) {
        args.insert(args.begin(), VELLUM_TOOL_BIN);
        auto result = RunCommand(args);
        EXPECT_NE(result.exitCode, 0) << args.back();
        // Every failure, whatever its cause, prints exactly one line of output.
        EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1) << result.output;
    }
    // An output folder inside the game folder is refused before anything is created there.
    EXPECT_FALSE(fs::exists(game() + "/inside"));
}

// The fixture reuses DemoGame, whose game() is the demo game folder.
class DemoTranslation : public DemoGame {};

TEST_F(DemoTranslation, UntranslatedRoundTripGivesAnIdenticalGameAndMsgfmtAcceptsTheCatalog) {
    test::TempDir dir;
    auto result = RunCommand({VELLUM_TOOL_BIN, "text", "export", game(), dir.File("demo.po")});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(test::ReadText(dir.File("demo.po")).find("msgctxt \"SCENE1:"), std::string::npos);
    result = RunCommand({VELLUM_TOOL_BIN, "text", "import", game(), dir.File("demo.po"), dir.File("out")});
    ASSERT_EQ(result.exitCode, 0) << result.output;
    std::size_t compared = 0;
    // Each regular file of the game must have an identical copy at the same relative path under
    // out.
    for (const auto& entry : fs::recursive_directory_iterator(game())) {
        if (!entry.is_regular_file()) continue;
        const fs::path copy = dir.File("out") / fs::relative(entry.path(), game());
        EXPECT_EQ(test::ReadText(copy.string()), test::ReadText(entry.path().string())) << copy;
        ++compared;
    }
    // Requiring more than five comparisons keeps an empty or wrong walk from passing with nothing
    // compared.
    EXPECT_GT(compared, 5u);
    const std::string msgfmt = MsgfmtPath();
    if (msgfmt.empty()) GTEST_SKIP() << "msgfmt is not installed (Debian package gettext)";
    result = RunCommand({msgfmt, "--check", "-o", "/dev/null", dir.File("demo.po")});
    EXPECT_EQ(result.exitCode, 0) << result.output;
}

}  // namespace
}  // namespace vellum
