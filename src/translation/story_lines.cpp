/*
 * Finds the translatable parts of Shift-JIS script lines and checks translations against the
 * script's rules. SplitScriptLines and JoinScriptLines turn a member's zero-terminated bytes into
 * lines and back. FindStoryText walks a story script, keeping the current speaker and whether a
 * select block is open, while FindDefinitionText reads the key:value lines of the definition. Each
 * finding records a line index and the byte range that holds its text, so only that range changes.
 * CheckTranslation tests the UTF-8 translation against its original, and CheckEncodedLine tests
 * the encoded line against byte limits.
 */
#include "translation/story_lines.h"

#include <algorithm>

#include "base/shift_jis.h"
#include "choices/choices_state.h"
#include "resources/script_text.h"

namespace vellum {
namespace {

// A line that starts with one of these is a control line, not text.
constexpr std::string_view kControlBytes = "!+:;}=>\\{~@*";

// A default player name becomes a string variable of this many bytes, its
// terminator included.
constexpr std::size_t kPlayerNameLimit = 64;

// A line that ends the current page, after which text has no speaker until
// the next speaker line.
bool EndsPage(std::string_view line) {
    // A line starting with '\\', '~' or '+' ends the page.
    return !line.empty() && (line[0] == '\\' || line[0] == '~' || line[0] == '+');
}

// Commands begin with '@' or '*', and the keyword matches in any ASCII case, so "@SELECT" and
// "*select" both count.
bool IsCommand(std::string_view line, std::string_view keyword) {
    return line.size() > 1 && (line[0] == '@' || line[0] == '*') &&
           StartsWithIgnoreCase(line.substr(1), keyword);
}

// Where the text of a '{' choice line begins: after the '{' and any
// "(condition)" right after it. npos when a condition takes the rest.
std::size_t ChoiceTextStart(std::string_view line) {
    // Conditions may follow one another: "{(F001=1)(F002=0)Yes" steps p from 1 to 9 and then to
    // 17, where "Yes" begins.
    std::size_t p = 1;
    while (p < line.size() && line[p] == '(') {
        const std::size_t close = line.find(')', p);
        // An unclosed '(' makes the condition run to the end of the line, so the line has no text.
        if (close == std::string_view::npos) return std::string_view::npos;
        p = close + 1;
    }
    return p;
}

// "＄" followed by a full-width digit, in UTF-8.
bool IsStringVariableAt(std::string_view text, std::size_t p) {
    // Checks the three UTF-8 bytes of '＄', then a full-width digit. '０' to '９' are EF BC 90 to EF
    // BC 99, so only the last byte varies, from 0x90 to 0x99.
    return text.substr(p, 3) == "\xEF\xBC\x84" && p + 6 <= text.size() &&
           text.substr(p + 3, 2) == "\xEF\xBC" && std::uint8_t(text[p + 5]) >= 0x90 &&
           std::uint8_t(text[p + 5]) <= 0x99;
}

}  // namespace

ScriptLines SplitScriptLines(std::span<const std::uint8_t> text) {
    ScriptLines script;
    const std::string_view all(reinterpret_cast<const char*>(text.data()), text.size());
    for (std::size_t start = 0; start < all.size();) {
        // Each zero byte ends one line; bytes after the last zero form an unterminated final line.
        // Input that ends in a zero adds no empty line, and empty input gives no lines with
        // lastTerminated still true.
        const std::size_t end = all.find('\0', start);
        if (end == std::string_view::npos) {
            script.lines.emplace_back(all.substr(start));
            script.lastTerminated = false;
            break;
        }
        script.lines.emplace_back(all.substr(start, end - start));
        start = end + 1;
    }
    return script;
}

std::vector<std::uint8_t> JoinScriptLines(const ScriptLines& script) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < script.lines.size(); ++i) {
        bytes.insert(bytes.end(), script.lines[i].begin(), script.lines[i].end());
        // A zero follows every line but the last, where lastTerminated decides: lines "a" and "b"
        // with false give "a\0b".
        if (i + 1 < script.lines.size() || script.lastTerminated) bytes.push_back(0);
    }
    return bytes;
}

std::vector<StoryText> FindStoryText(const ScriptLines& script) {
    std::vector<StoryText> found;
    std::string speaker;
    bool inChoices = false;
    for (std::size_t i = 0; i < script.lines.size(); ++i) {
        const std::string_view line = script.lines[i];
        if (line.empty()) continue;
        // A page-ending line clears the speaker, so later text lines carry an empty speaker until
        // the next '>' line.
        if (EndsPage(line)) speaker.clear();
        // '{' lines outside a select block are not choices. Their first byte is a control byte, so
        // they are skipped below.
        if (IsCommand(line, "select")) inChoices = true;
        if (line[0] == '}') inChoices = false;
        // The speaker's text starts at byte 1, after the '>'. A lone ">" is neither listed nor
        // taken as a speaker.
        if (line[0] == '>' && line.size() > 1) {
            speaker = line.substr(1);
            found.push_back({i, StoryTextKind::Speaker, 1, {}});
        } else if (line[0] == '{' && inChoices) {
            const std::size_t start = ChoiceTextStart(line);
            // A choice with no text after its conditions (npos or the line's end) is skipped, and
            // so is one that starts with '$'.
            if (start < line.size() && line[start] != '$')
                found.push_back({i, StoryTextKind::Choice, start, {}});
        } else if (kControlBytes.find(line[0]) == std::string_view::npos) {
            found.push_back({i, StoryTextKind::Text, 0, speaker});
        }
    }
    return found;
}

std::vector<StoryText> FindDefinitionText(const ScriptLines& definition) {
    std::vector<StoryText> found;
    for (std::size_t i = 0; i < definition.lines.size(); ++i) {
        const std::string_view line = definition.lines[i];
        // Lines after "END" are not read.
        if (line == "END") break;
        const std::size_t colon = line.find(':');
        // Comment lines (';'), '*' lines and lines without a colon carry no key.
        if (line.empty() || line[0] == ';' || line[0] == '*' || colon == std::string_view::npos) continue;
        // The key is compared upper-cased, so "title:" matches "TITLE".
        const std::string key = UpperCaseSjis(line.substr(0, colon));
        const bool named = colon + 1 < line.size();  // an empty text leaves nothing to translate
        if (named && key == "TITLE") found.push_back({i, StoryTextKind::Title, colon + 1, {}});
        if (named && (key == "DEFAULT_NAME" || key == "DEFAULT_NAME2" || key == "DEFAULT_NAME3"))
            found.push_back({i, StoryTextKind::PlayerName, colon + 1, {}});
        if (key != "NAME") continue;
        // NAME:index,name,colour: the name is the field between the first
        // two separators after the key.
        const std::size_t start = line.find_first_of(",:", colon + 1);
        if (start == std::string_view::npos) continue;
        // For "NAME:1,Guard,GAB" the colon is at 4, start is the ',' at 6 and end the ',' at 12,
        // so the text runs from 7 to 12: "Guard".
        const std::size_t end = std::min(line.find_first_of(",:", start + 1), line.size());
        // An empty name field, as in "NAME:1,,GAB", gives end == start + 1 and adds nothing.
        if (end > start + 1) found.push_back({i, StoryTextKind::SpeakerTableName, start + 1, {}, end});
    }
    return found;
}

std::vector<std::string> RollScriptNames(const ScriptLines& script) {
    std::vector<std::string> names;
    for (std::string_view line : script.lines) {
        // Each keyword ends in a blank, so only "roll" and "sroll" followed by a blank match. The
        // name begins after the '@' or '*' and the keyword.
        for (std::string_view keyword : {"roll ", "sroll "}) {
            if (!IsCommand(line, keyword)) continue;
            std::string_view name = line.substr(1 + keyword.size());
            // The name runs to the first blank or tab.
            name = name.substr(0, std::min(name.find_first_of(" \t"), name.size()));
            names.push_back(UpperCaseSjis(name));
        }
    }
    return names;
}

bool IsStoryScript(std::string_view upperName, const std::vector<std::string>& rollScripts) {
    static constexpr std::string_view kDataScripts[] = {"EFFECT",  "MAP",  "MAPCTRL",
                                                        "SELTREE", "VIEW", "SYS_FLASHBAK"};
    // Empty names, names with a leading '_' such as "_CONFIG", the fixed data scripts and every
    // script named by a roll line are not story.
    return !upperName.empty() && !upperName.starts_with('_') &&
           std::find(std::begin(kDataScripts), std::end(kDataScripts), upperName) == std::end(kDataScripts) &&
           std::find(rollScripts.begin(), rollScripts.end(), upperName) == rollScripts.end();
}

std::vector<std::string> ProtectedTokens(std::string_view utf8) {
    std::vector<std::string> tokens;
    for (std::size_t p = 0; p < utf8.size(); ++p) {
        if (utf8[p] == '[') {
            // An unclosed '[' makes the rest of the text one token.
            const std::size_t close = std::min(utf8.find(']', p), utf8.size() - 1);
            tokens.emplace_back(utf8.substr(p, close - p + 1));
            p = close;
        } else if (IsStringVariableAt(utf8, p)) {
            tokens.emplace_back(utf8.substr(p, 6));
            // With the loop's ++p, this moves past all 6 bytes of the variable.
            p += 5;
        }
    }
    // Sorting lets CheckTranslation compare the tokens as multisets. Tags may move, but a dropped
    // one shows in `lost` and a repeated copy shows in `added`.
    std::sort(tokens.begin(), tokens.end());
    return tokens;
}

std::string CheckTranslation(StoryTextKind kind, std::string_view original, std::string_view translated) {
    // An empty translation is accepted without further checks.
    if (translated.empty()) return "";
    if (translated.find_first_of("\r\n") != std::string_view::npos)
        return "a script line cannot hold a line break";
    const std::vector<std::string> before = ProtectedTokens(original), after = ProtectedTokens(translated);
    if (before != after) {
        std::vector<std::string> lost, added;
        // Both vectors are sorted, so set_difference gives the tokens only the original has, then
        // the reverse. Because before != after, at least one of the two results is non-empty.
        std::set_difference(before.begin(), before.end(), after.begin(), after.end(),
                            std::back_inserter(lost));
        std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                            std::back_inserter(added));
        if (!lost.empty()) return "the translation lost " + lost.front() + " (tags and ＄ names must stay)";
        return "the translation adds " + added.front() + ", which the original does not have";
    }
    // Only Text lines are tested here, because such a line starts with its text, and a control
    // byte there would change what the line is.
    if (kind == StoryTextKind::Text && kControlBytes.find(translated[0]) != std::string_view::npos) {
        // The byte put in place of '?': GCC 12 sees a string overflow in a
        // concatenation here where there is none.
        std::string reason = "a text line cannot start with '?' (the line would become a control line)";
        reason[reason.find('?')] = translated[0];
        return reason;
    }
    if (kind == StoryTextKind::SpeakerTableName && translated.find_first_of(",:") != std::string_view::npos)
        return "a name of the speaker table cannot hold ',' or ':' (they separate its fields)";
    if (kind == StoryTextKind::Choice && translated.find_first_of("($") != std::string_view::npos)
        return "a choice text cannot hold '(' or '$' (the menu reads them as a condition or a string "
               "variable)";
    return "";
}

std::string CheckEncodedLine(StoryTextKind kind, std::string_view line, std::size_t textBytes) {
    if (line.size() > kScriptLineLimit)
        return "the line is " + std::to_string(line.size()) +
               " bytes in Shift-JIS; a script line holds at most " + std::to_string(kScriptLineLimit);
    // Each limit counts a terminator, so the largest text accepted is one byte under it: with
    // kPlayerNameLimit at 64, a 63-byte name passes and a 64-byte name fails.
    if (kind == StoryTextKind::Choice && textBytes >= std::size_t(kChoiceTextLimit))
        return "the choice is " + std::to_string(textBytes) + " bytes in Shift-JIS; a choice holds at most " +
               std::to_string(kChoiceTextLimit - 1);
    if (kind == StoryTextKind::PlayerName && textBytes >= kPlayerNameLimit)
        return "the name is " + std::to_string(textBytes) +
               " bytes in Shift-JIS; a string variable holds at most " + std::to_string(kPlayerNameLimit - 1);
    return "";
}

}  // namespace vellum
