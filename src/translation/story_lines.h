#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The lines of a script that a translator translates, found in the script's
// own Shift-JIS bytes, and the rules a translated line must keep.
namespace vellum {

// A script member's text (negated back) as its zero-terminated lines.
struct ScriptLines {
    std::vector<std::string> lines;  // Shift-JIS, without their zero bytes
    bool lastTerminated = true;      // false when the final line lacks its zero byte
};

ScriptLines SplitScriptLines(std::span<const std::uint8_t> text);
// The reverse of SplitScriptLines, byte for byte.
std::vector<std::uint8_t> JoinScriptLines(const ScriptLines& script);

// Story lines, and the game definition's texts that the player sees: the
// title, the default player names and the names of the speaker table.
enum class StoryTextKind { Text, Speaker, Choice, Title, PlayerName, SpeakerTableName };

// One translatable line: the text that the player sees runs from
// `textStart` to `textEnd`; the bytes around it (">", "{(F001=1)",
// "NAME:1," ... ",GAB") are kept as they are.
struct StoryText {
    std::size_t line = 0;  // 0-based index into ScriptLines::lines
    StoryTextKind kind = StoryTextKind::Text;
    std::size_t textStart = 0;
    std::string speaker;                      // Shift-JIS; the name of the speaker line that the text follows
    std::size_t textEnd = std::string::npos;  // npos: to the end of the line
};

// Text lines, speaker lines and the choices of `select` blocks, in script
// order. A choice that takes its text from a string variable ("{$n") is not
// listed: it has no text of its own.
std::vector<StoryText> FindStoryText(const ScriptLines& script);

// The texts of the game definition "_config" that the player sees, up to
// its "END" line.
std::vector<StoryText> FindDefinitionText(const ScriptLines& definition);

// The scripts that `roll` and `sroll` lines of `script` name (upper-cased).
std::vector<std::string> RollScriptNames(const ScriptLines& script);

// Whether the script named `upperName` is told as story: not a game
// definition or data script (named with a leading '_', read by the engine by
// name, or a staff roll).
bool IsStoryScript(std::string_view upperName, const std::vector<std::string>& rollScripts);

// The inline tags ("[…]") and string variables ("＄０"…"＄９") of UTF-8 text,
// sorted: what a translation must keep, in whatever order it needs.
std::vector<std::string> ProtectedTokens(std::string_view utf8);

// Why the UTF-8 translation `translated` of the text `original` (of `kind`)
// cannot stand in the script; "" when it can. Checks the text only; the
// Shift-JIS form is checked by CheckEncodedLine.
std::string CheckTranslation(StoryTextKind kind, std::string_view original, std::string_view translated);

// Why the whole translated line, holding `textBytes` bytes of Shift-JIS
// text, cannot stand in the script; "" when it can.
std::string CheckEncodedLine(StoryTextKind kind, std::string_view line, std::size_t textBytes);

}  // namespace vellum
