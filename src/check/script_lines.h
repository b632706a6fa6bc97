#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vellum {

struct ArchiveSet;

// One story line read as the interpreter and the commands read it, for the
// checker: what it names and what is wrong with it whatever the variables
// hold. Names and reasons stay Shift-JIS.

enum class MediaKind { Picture, Sound, Music, Animation };

struct MediaReference {
    MediaKind kind;
    std::string name;  // the member name asked for
};

// A jump, call or chain: to `label` (empty: the script's start) in `script`
// (empty: the script the line stands in).
struct JumpReference {
    std::string script;
    std::string label;
};

struct LineNotes {
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    // Named `switch` blocks: their "}:name" line must follow the command.
    std::vector<std::string> namedBlocks;
    std::vector<MediaReference> media;
    std::vector<JumpReference> jumps;
};

LineNotes ReadScriptLine(std::string_view line);

// False for a line after which the next line is not run: go, chain, end
// and exitgame.
bool FallsThrough(std::string_view line);

// The staff-roll scripts a `roll` or `sroll` line names.
std::vector<std::string> RollScriptsNamed(std::string_view line);

bool MediaExists(const ArchiveSet& archives, const MediaReference& media);
const char* MediaKindName(MediaKind kind);

}  // namespace vellum
