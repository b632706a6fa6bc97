// Finding the translatable lines of a script and checking translated lines.
#include "translation/story_lines.h"

#include <gtest/gtest.h>

#include "platform/posix/iconv_text_codec.h"

namespace vellum {
namespace {

// UTF-8 lines as a script's Shift-JIS lines.
ScriptLines Script(const std::vector<std::string>& utf8) {
    // Every test input has a Shift-JIS form, since each converted line is dereferenced without a
    // check.
    IconvTextCodec codec;
    ScriptLines script;
    for (const std::string& line : utf8) script.lines.push_back(*codec.FromUtf8(line));
    return script;
}

// A comparable summary of one found StoryText, with its text and speaker already converted to
// UTF-8.
struct Found {
    std::size_t line;
    StoryTextKind kind;
    std::string text;     // UTF-8, from textStart on
    std::string speaker;  // UTF-8
    bool operator==(const Found&) const = default;
};

std::vector<Found> Describe(const ScriptLines& script) {
    IconvTextCodec codec;
    std::vector<Found> found;
    for (const StoryText& t : FindStoryText(script))
        found.push_back({t.line, t.kind, codec.ToUtf8(script.lines[t.line].substr(t.textStart)),
                         codec.ToUtf8(t.speaker)});
    return found;
}

TEST(StoryLines, FindsTextSpeakersAndChoicesButNoControlLines) {
    const ScriptLines script = Script({
        "; a comment",            // 0
        "@bg BG01 1",             // 1
        ">茜",                    // 2
        "「おはよう」[wait 10]",  // 3
        "\\",                     // 4
        "朝の光。",               // 5
        "",                       // 6
        "!V001=1",                // 7
        "@select",                // 8
        "{月を見る",              // 9
        ">空",                    // 10
        "「きれい」",             // 11
        "~",                      // 12
        "{(F001=1)(G1=1)帰る",    // 13
        "{$2",                    // 14
        "{(F002=1)",              // 15
        "}",                      // 16
        "{block of a jump",       // 17
        ":LABEL",                 // 18
        "=",                      // 19
        "*chain NEXT",            // 20
    });
    const std::vector<Found> expected = {
        {2, StoryTextKind::Speaker, "茜", ""},    {3, StoryTextKind::Text, "「おはよう」[wait 10]", "茜"},
        {5, StoryTextKind::Text, "朝の光。", ""}, {9, StoryTextKind::Choice, "月を見る", ""},
        {10, StoryTextKind::Speaker, "空", ""},   {11, StoryTextKind::Text, "「きれい」", "空"},
        {13, StoryTextKind::Choice, "帰る", ""},
    };
    EXPECT_EQ(Describe(script), expected);
}

TEST(StoryLines, SplitAndJoinKeepEveryByte) {
    // The cases cover consecutive zeros, a missing final zero, empty input and a single byte.
    // Joining the split lines must reproduce every byte of each.
    const std::vector<std::string> texts = {std::string("a\0\0b\0", 5), std::string("a\0b", 3), "", "x"};
    for (const std::string& text : texts) {
        const std::vector<std::uint8_t> bytes(text.begin(), text.end());
        EXPECT_EQ(JoinScriptLines(SplitScriptLines(bytes)), bytes) << text.size();
    }
    // lastTerminated is false when the bytes do not end with a zero.
    EXPECT_FALSE(SplitScriptLines(std::vector<std::uint8_t>{'a', 0, 'b'}).lastTerminated);
}

TEST(StoryLines, DataScriptsAreNotStory) {
    const std::vector<std::string> rolls =
        RollScriptNames(Script({"@roll CREDITS", "*sroll staff 2", "@rollx"}));
    // "*sroll staff 2" gives STAFF in upper case, while "@rollx" gives no name.
    EXPECT_EQ(rolls, (std::vector<std::string>{"CREDITS", "STAFF"}));
    for (const char* name : {"_CONFIG", "_SPRSET", "VIEW", "SELTREE", "MAP", "MAPCTRL", "EFFECT", "CREDITS"})
        EXPECT_FALSE(IsStoryScript(name, rolls)) << name;
    // MAPDEMO and VIEWER are story scripts even though they begin with the data names MAP and
    // VIEW.
    for (const char* name : {"MAIN", "SCENE1", "MAPDEMO", "VIEWER"})
        EXPECT_TRUE(IsStoryScript(name, rolls)) << name;
}

TEST(StoryLines, TranslationsMustKeepTagsNamesAndLineKind) {
    struct Case {
        StoryTextKind kind;
        const char* original;
        const char* translated;
        const char* reason;
    };
    // An empty reason means the translation is accepted. Tags may change order. A different ＄ name
    // cannot stand in for ＄０, and a tag the original lacks is refused. A title may hold ':'.
    const Case cases[] = {
        {StoryTextKind::Text, "[col 2]赤[col 0]＄０", "＄０ [col 2]red[col 0]", ""},
        {StoryTextKind::Text, "[cv V01]「はい」", "\"Yes.\"",
         "the translation lost [cv V01] (tags and ＄ names must stay)"},
        {StoryTextKind::Text, "＄０の家", "Home", "the translation lost ＄０ (tags and ＄ names must stay)"},
        {StoryTextKind::Text, "＄０の家", "＄１'s home",
         "the translation lost ＄０ (tags and ＄ names must stay)"},
        {StoryTextKind::Text, "家", "[wait 5]home",
         "the translation adds [wait 5], which the original does not have"},
        {StoryTextKind::Text, "家", "a\nb", "a script line cannot hold a line break"},
        {StoryTextKind::Text, "ね", "@bg",
         "a text line cannot start with '@' (the line would become a control line)"},
        {StoryTextKind::Text, "ね", ";-)",
         "a text line cannot start with ';' (the line would become a control line)"},
        {StoryTextKind::Speaker, "茜", ">Akane", ""},
        {StoryTextKind::Choice, "帰る", "Go home (now)",
         "a choice text cannot hold '(' or '$' (the menu reads them as a condition or a string variable)"},
        {StoryTextKind::Choice, "帰る", "Go home", ""},
        {StoryTextKind::SpeakerTableName, "茜", "Akane, the friend",
         "a name of the speaker table cannot hold ',' or ':' (they separate its fields)"},
        {StoryTextKind::Title, "ゲーム", "Game: the sequel", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.translated);
        EXPECT_EQ(CheckTranslation(c.kind, c.original, c.translated), c.reason);
    }
}

TEST(StoryLines, FindsTheDefinitionsTitleAndNamesUpToItsEnd) {
    const ScriptLines definition = Script({
        "; TITLE:a comment",    // 0
        "title:ゲーム:副題",    // 1
        "DEFAULT_NAME:青木",    // 2
        "DEFAULT_NAME2:",       // 3
        "NAME:1,茜,GAB",        // 4
        "NAME:2,空",            // 5
        "NAME:3,,FFF",          // 6
        "FONT_NAME:IPAGothic",  // 7
        "END",                  // 8
        "TITLE:after the end",  // 9
    });
    // The comment line is skipped, and the lowercase "title:" is still found with everything after
    // its first colon. The empty DEFAULT_NAME2 and the empty NAME:3 give no entry, and neither
    // does anything after END.
    const std::vector<Found> expected = {
        {1, StoryTextKind::Title, "ゲーム:副題", ""},
        {2, StoryTextKind::PlayerName, "青木", ""},
        {4, StoryTextKind::SpeakerTableName, "茜", ""},
        {5, StoryTextKind::SpeakerTableName, "空", ""},
    };
    IconvTextCodec codec;
    std::vector<Found> found;
    for (const StoryText& t : FindDefinitionText(definition)) {
        const std::string_view line = definition.lines[t.line];
        found.push_back(
            {t.line, t.kind, codec.ToUtf8(line.substr(t.textStart, t.textEnd - t.textStart)), ""});
    }
    EXPECT_EQ(found, expected);
}

TEST(StoryLines, EncodedLinesMustFitTheirBuffers) {
    // Choices and string variables hold at most 63 bytes and script lines at most 2047. Each limit
    // is checked at exactly the limit and one byte over.
    EXPECT_EQ(CheckEncodedLine(StoryTextKind::Choice, "{" + std::string(63, 'a'), 63), "");
    EXPECT_EQ(CheckEncodedLine(StoryTextKind::Choice, "{(F1=1)" + std::string(64, 'a'), 64),
              "the choice is 64 bytes in Shift-JIS; a choice holds at most 63");
    EXPECT_EQ(CheckEncodedLine(StoryTextKind::PlayerName, "DEFAULT_NAME:" + std::string(64, 'a'), 64),
              "the name is 64 bytes in Shift-JIS; a string variable holds at most 63");
    EXPECT_EQ(CheckEncodedLine(StoryTextKind::Text, std::string(2047, 'a'), 0), "");
    EXPECT_EQ(CheckEncodedLine(StoryTextKind::Text, std::string(2048, 'a'), 0),
              "the line is 2048 bytes in Shift-JIS; a script line holds at most 2047");
}

}  // namespace
}  // namespace vellum
