/*
 * Reads one script line the way the checker needs it, without running it. The first character
 * picks the kind of line: a command line (@ or *), an assignment line (!), a marker line that
 * carries nothing to check, or a text line whose inline tags are read. The results go into
 * LineNotes as errors, warnings, media references, jumps and named switch blocks. An if line is
 * read again through its target, so a command inside it is noted too. FallsThrough and
 * RollScriptsNamed use the same command matching for label reachability and for finding staff-roll
 * scripts, and MediaExists looks a reference up in the archive set by its kind.
 */
#include "check/script_lines.h"

#include <algorithm>
#include <cstdio>

#include "base/shift_jis.h"
#include "graphics/frame_animation.h"
#include "graphics/stage_layers.h"
#include "graphics/stage_operations.h"
#include "resources/archive_set.h"
#include "script/command_registry.h"
#include "script/expression_evaluator.h"
#include "script/expressions.h"
#include "script/script_flow.h"
#include "sound/sound_operations.h"

namespace vellum {
namespace {

// String variables are numbered 0 to 9.
constexpr int kStringVariables = 10;
// A text must be shorter than this, so 63 bytes at most, as the error says.
constexpr std::size_t kStringVariableTextLimit = 64;

void AddPicture(LineNotes& notes, std::string_view name) {
    // '#' names a composite of the _bgset or _sprset lists, not a member.
    if (name.empty() || name[0] == '#') return;
    notes.media.push_back({MediaKind::Picture, UpperCaseSjis(name)});
}

void AddSound(LineNotes& notes, std::string_view args) {
    const std::string_view name = SoundName(args);
    if (!name.empty()) notes.media.push_back({MediaKind::Sound, UpperCaseSjis(name)});
}

// `gra` and its tags show a picture for the letters A (background) and B
// (character); S is a colour fill.
void AddGraPicture(LineNotes& notes, std::string_view args) {
    const std::string name = PictureArgumentName(args);
    // Only the first letter decides: "b03" is a character picture, while an argument starting with
    // "S" is a colour fill that names no member.
    if (!name.empty() && (AsciiUpper(name[0]) == 'A' || AsciiUpper(name[0]) == 'B')) AddPicture(notes, name);
}

void AddMusic(LineNotes& notes, std::string_view args) {
    // Tracks are named M plus at least two digits: 7 gives "M07" and 123 gives "M123". Zero, a
    // negative number or no digits at all give no reference.
    const int track = DecimalValue(args);
    if (track <= 0) return;
    char name[16];
    std::snprintf(name, sizeof name, "M%02d", track);
    notes.media.push_back({MediaKind::Music, name});
}

void AddOverlay(LineNotes& notes, std::string_view args) {
    // The name runs to the first ',' or space, or to the end when there is neither: "off,1" gives
    // "off", which upper-cases to "OFF" and names no picture.
    const std::string_view name = args.substr(0, std::min(args.find_first_of(", "), args.size()));
    if (UpperCaseSjis(name) != "OFF") AddPicture(notes, name);
}

void AddExpressionFault(LineNotes& notes, std::string_view what, const ExpressionResult& result) {
    if (result.valid()) return;
    // Built piece by piece: GCC 12 sees a string overflow in the one-line
    // concatenation where there is none.
    std::string message(what);
    message += " is no valid expression (";
    message += DescribeExpressionFault(result.fault);
    message += ')';
    notes.errors.push_back(std::move(message));
}

void AddAssignments(LineNotes& notes, std::string_view text) {
    for (const std::string& fault : CheckAssignments(text)) notes.errors.push_back("assignment " + fault);
}

void AddScriptJump(LineNotes& notes, const ScriptTargetArgument& target) {
    // "$n" names the script held by a string variable: known only in play.
    if (target.name.empty() || target.name[0] == '$') return;
    // Only a named script gets this far; unlike go, a target without a name adds no jump.
    notes.jumps.push_back({std::string(target.name), std::string(target.label)});
}

// Declared ahead because an if line that runs a command reads it through ReadCommandLine, which in
// turn calls AddIf.
void ReadCommandLine(std::string_view line, LineNotes& notes);

// `string`: the digit at offset 8, the text from offset 10, as the command reads them.
void AddStringVariable(LineNotes& notes, std::string_view line) {
    // For "@string 3 hello" the digit at offset 8 is 3 and the text from offset 10 is "hello", 5
    // bytes. A line too short for these offsets gives variable 0 and an empty text, which passes.
    const int n = DecimalValue(line.substr(std::min<std::size_t>(8, line.size())));
    const std::string_view text = line.substr(std::min<std::size_t>(10, line.size()));
    if (n < 0 || n >= kStringVariables)
        notes.errors.push_back("string: there is no string variable " + std::to_string(n) + " (0 to 9)");
    else if (text.size() >= kStringVariableTextLimit)
        notes.errors.push_back("string: a text of " + std::to_string(text.size()) +
                               " bytes does not fit a string variable (63 at most)");
}

void AddStringTag(LineNotes& notes, std::string_view args) {
    const int n = DecimalValue(args);
    // Unlike the string command, a bad number in the tag is only a warning.
    if (n < 0 || n >= kStringVariables)
        notes.warnings.push_back("the [$] tag names no string variable " + std::to_string(n) + " (0 to 9)");
}

void AddIf(LineNotes& notes, std::string_view line, std::string_view args) {
    if (const std::string fault = CheckCondition(args); !fault.empty())
        notes.errors.push_back("if: the condition cannot be read: " + fault);
    const IfTarget target = FindIfTarget(line);
    // The condition is checked even when no target is found, so one line can give two errors.
    if (!target.found) {
        notes.errors.push_back("if: no ')' within the first 200 bytes");
    } else if (!target.runsLine) {
        notes.jumps.push_back({{}, std::string(target.text)});
    } else if (target.text[0] == '!') {
        AddAssignments(notes, target.text.substr(1));
    } else {
        // Anything else is a command line and is read in full, a nested if included.
        ReadCommandLine(target.text, notes);
    }
}

void AddMedia(const MatchedCommand& command, LineNotes& notes) {
    const std::string_view args = command.argument;
    switch (command.id) {
        case CommandId::Gra:
        case CommandId::Grb:
            return AddGraPicture(notes, args);
        case CommandId::Bg:
            return AddPicture(notes, PictureArgumentName(args));
        case CommandId::Spr:
        case CommandId::Char:
            // spr and char may name several pictures; each one is checked.
            for (const std::string& name : CharacterArgumentNames(args)) AddPicture(notes, name);
            return;
        case CommandId::Ovr:
            return AddOverlay(notes, args);
        case CommandId::Cv:
        case CommandId::Se:
        case CommandId::Seloop:
            return AddSound(notes, args);
        case CommandId::Music:
            return AddMusic(notes, args);
        case CommandId::Anim:
            if (const std::string_view name = AnimationArgumentName(args); !name.empty())
                notes.media.push_back({MediaKind::Animation, UpperCaseSjis(name)});
            return;
        default:
            return;
    }
}

void ReadCommandLine(std::string_view line, LineNotes& notes) {
    const auto command = MatchCommand(line);
    if (!command) {
        // The unknown word runs from after the '@' or '*' to the first space: "@fade in" reports
        // "fade".
        const std::string_view word =
            line.substr(1, line.find(' ') == std::string_view::npos ? line.npos : line.find(' ') - 1);
        notes.errors.push_back("unknown command " + std::string(word));
        return;
    }
    const std::string_view args = command->argument;
    switch (command->id) {
        case CommandId::Go:
            // go names only a label; the empty script name is resolved to the current script by
            // Checker.
            notes.jumps.push_back({{}, std::string(args)});
            return;
        case CommandId::Chain:
            return AddScriptJump(notes, SplitChainArgument(args));
        case CommandId::Call:
            return AddScriptJump(notes, SplitCallArgument(args));
        case CommandId::If:
            return AddIf(notes, line, args);
        case CommandId::Calc:
            return AddAssignments(notes, args);
        case CommandId::String:
            return AddStringVariable(notes, line);
        case CommandId::Switch:
            // A switch without an argument opens no named block and so needs no block end.
            if (!args.empty()) notes.namedBlocks.push_back(std::string(args));
            return;
        default:
            return AddMedia(*command, notes);
    }
}

void ReadInlineTag(std::string_view tag, LineNotes& notes) {
    const std::size_t close = std::min(tag.find(']'), tag.size());
    const auto id = MatchInlineTag(tag);
    // An unknown tag is skipped without a note.
    if (!id) return;
    // The arguments start at the tag's offset from the table, clamped to the ']', so a tag shorter
    // than that offset gives empty arguments.
    const std::size_t argStart = std::min(InlineTagTable[std::size_t(*id)].argumentOffset, close);
    const std::string_view args = tag.substr(argStart, close - argStart);
    switch (*id) {
        case InlineTagId::Gra:
        case InlineTagId::Spr:
            return AddGraPicture(notes, args);
        case InlineTagId::Bg:
            return AddPicture(notes, PictureArgumentName(args));
        case InlineTagId::Cv:
            return AddSound(notes, args);
        case InlineTagId::Expression:
            return AddExpressionFault(notes, "the [?] tag", CheckExpression(args));
        case InlineTagId::StringVariable:
            return AddStringTag(notes, args);
        default:
            return;
    }
}

// The tags of a text line; the ruby text between '<' and '>' and whatever
// follows a '\' are never read for tags.
void ReadTextLine(std::string_view line, LineNotes& notes) {
    for (std::size_t i = 0; i < line.size();) {
        const char c = line[i];
        if (IsLeadByte(std::uint8_t(c))) {
            // Both bytes of a two-byte character are skipped, so a second byte that looks like '['
            // or '<' starts nothing.
            i += 2;
        } else if (c == '\\') {
            return;
        } else if (c == '<') {
            // Moves to the '>', which the next pass steps over, or to the end when nothing closes
            // the ruby text.
            i = std::min(line.find('>', i), line.size());
        } else if (c == '[') {
            ReadInlineTag(line.substr(i + 1), notes);
            // Scanning resumes at the ']', so a '[' inside a tag starts no tag of its own, and a
            // tag with no ']' ends the scan of the line.
            i = std::min(line.find(']', i), line.size());
        } else {
            ++i;
        }
    }
}

}  // namespace

LineNotes ReadScriptLine(std::string_view line) {
    LineNotes notes;
    if (line.empty()) return notes;
    switch (line[0]) {
        case '@':
        case '*':
            ReadCommandLine(line, notes);
            break;
        case '!':
            AddAssignments(notes, line.substr(1));
            break;
        // The marker lines listed here carry nothing this check reads.
        case '+':
        case ':':
        case ';':
        case '}':
        case '=':
        case '>':
        case '\\':
        case '{':
        case '~':
            break;
        default:
            ReadTextLine(line, notes);
            break;
    }
    return notes;
}

bool FallsThrough(std::string_view line) {
    // Text, markers, labels and unknown commands all run on to the next line.
    if (line.empty() || (line[0] != '@' && line[0] != '*')) return true;
    const auto command = MatchCommand(line);
    if (!command) return true;
    // Every other command, call included, counts as falling through.
    switch (command->id) {
        case CommandId::Go:
        case CommandId::Chain:
        case CommandId::End:
        case CommandId::Exitgame:
            return false;
        default:
            return true;
    }
}

std::vector<std::string> RollScriptsNamed(std::string_view line) {
    if (line.empty() || (line[0] != '@' && line[0] != '*')) return {};
    const auto command = MatchCommand(line);
    if (!command || (command->id != CommandId::Roll && command->id != CommandId::Sroll)) return {};
    // The roll's script name is read with the sound-name rule, and at most one name comes back.
    const std::string_view name = SoundName(command->argument);
    if (name.empty()) return {};
    return {std::string(name)};
}

bool MediaExists(const ArchiveSet& archives, const MediaReference& media) {
    switch (media.kind) {
        case MediaKind::Picture:
            return FindPictureMember(archives, media.name).has_value();
        case MediaKind::Sound:
            return SoundExists(archives, media.name);
        case MediaKind::Music:
            return archives.bgm.find(media.name) != nullptr;
        case MediaKind::Animation:
            // An animation may sit in either animation archive.
            return archives.anim.find(media.name) || archives.anim2.find(media.name);
    }
    return false;
}

const char* MediaKindName(MediaKind kind) {
    switch (kind) {
        case MediaKind::Picture:
            return "picture";
        case MediaKind::Sound:
            return "sound";
        case MediaKind::Music:
            return "music track";
        case MediaKind::Animation:
            return "animation";
    }
    // Reached only for a value outside the enum.
    return "member";
}

}  // namespace vellum
