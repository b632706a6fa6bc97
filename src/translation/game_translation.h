#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "resources/archive_format.h"
#include "translation/po_catalog.h"
#include "translation/story_lines.h"

// A game's story text as a PO catalog, and the catalog's translations put
// back into the game's script archives.
namespace vellum {

class FileSystem;
class TextCodec;

// One script archive of a game folder, read whole.
struct ScriptArchiveFile {
    std::string fileName;  // as the folder spells it
    ArchiveDirectory directory;
    std::vector<std::uint8_t> bytes;
};

// One story script: where its member lies and its lines.
struct StoryScript {
    std::string name;  // the member name, UTF-8
    std::size_t archive = 0;
    std::size_t member = 0;
    ScriptLines lines;
    std::vector<StoryText> texts;
};

struct GameScripts {
    std::vector<ScriptArchiveFile> archives;  // vx_data.vlm, then vx_data2.vlm when present
    std::vector<StoryScript> scripts;         // the members the engine runs, in archive order
};

// Reads the script archives of `gameDir` and finds the story text of every
// story script. Nothing, with `error` set, when an archive cannot be read.
std::optional<GameScripts> ReadGameScripts(FileSystem& files, TextCodec& codec, const std::string& gameDir,
                                           std::string& error);

// Each story line as an entry: its context and reference SCRIPT:LINE, the
// speaker as a comment, the text as msgid. With `previous`, an entry whose
// context and msgid are found there takes its translation, and the header is
// kept.
PoCatalog ExportCatalog(const GameScripts& game, TextCodec& codec, const PoCatalog* previous);

// The rewritten script archives (file name and bytes), or the reasons the
// catalog cannot be applied, each "PO_NAME:LINE: SCRIPT:LINE: reason".
struct ImportResult {
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> archives;
    std::vector<std::string> errors;
};
ImportResult ImportCatalog(const GameScripts& game, TextCodec& codec, const PoCatalog& catalog,
                           const std::string& poName);

}  // namespace vellum
