/*
 * Reads a game's script archives, finds the story text of each script the engine runs, and moves
 * that text between the scripts and a PO catalog. ReadGameScripts builds the GameScripts that both
 * ExportCatalog and ImportCatalog take: archives read whole, first-archive members shadowed by the
 * second dropped, and only _CONFIG and story scripts kept. Entries are keyed by the context
 * SCRIPT:LINE, with lines counted from 1. ImportCatalog checks each entry against the current
 * text, applies the translations, and rebuilds every archive from its members with the translated
 * scripts stored again; any error leaves no archive in the result.
 */
#include "translation/game_translation.h"

#include <map>
#include <set>

#include "base/shift_jis.h"
#include "platform/file_system.h"
#include "platform/text_codec.h"
#include "resources/game_files.h"
#include "resources/script_member.h"
#include "resources/script_text.h"

namespace vellum {
namespace {

// Read in this order; the second archive's members override same-named ones of the first.
constexpr const char* kScriptArchives[] = {"vx_data.vlm", "vx_data2.vlm"};

// ReadScriptArchive refuses a directory with damaged members, so each member's range is taken from
// bytes the directory was checked against.
std::span<const std::uint8_t> MemberBytes(const ScriptArchiveFile& archive, const ArchiveMember& member) {
    return std::span<const std::uint8_t>(archive.bytes).subspan(member.offset, member.size);
}

// Nothing and no error when an archive other than the first is absent.
std::optional<ScriptArchiveFile> ReadScriptArchive(FileSystem& files, const std::string& gameDir,
                                                   const char* fileName, std::string& error) {
    // The entry gives the name as the folder spells it; a lookup error becomes the error and no
    // read is tried.
    const FolderEntry entry = FindFolderEntry(files, gameDir, fileName);
    const std::string path = JoinPath(gameDir, entry.name);
    if (!entry.error.empty()) error = path + ": " + entry.error;
    auto bytes = entry.error.empty() ? files.ReadFile(path) : std::nullopt;
    if (!bytes) {
        // The comparison is of pointers, and ReadGameScripts passes the array's own entries; a
        // missing second archive returns nothing with the error left empty, which the caller
        // treats as absent.
        if (error.empty() && fileName == kScriptArchives[0])
            error = path + ": cannot read the script archive";
        return std::nullopt;
    }
    auto directory = ParseArchiveDirectory(*bytes, ArchiveLayout::Script, bytes->size());
    // One damaged member makes the whole archive an error.
    if (!directory || !directory->damaged.empty()) {
        error = path + ": not a script archive, or a member lies outside the file";
        return std::nullopt;
    }
    return ScriptArchiveFile{entry.name, std::move(*directory), std::move(*bytes)};
}

// A member of vx_data.vlm that vx_data2.vlm also holds never runs.
bool Shadowed(const GameScripts& game, std::size_t archive, const std::string& name) {
    // Only first-archive members can be shadowed, and only when the second archive was read.
    if (archive != 0 || game.archives.size() < 2) return false;
    for (const ArchiveMember& other : game.archives[1].directory.members)
        if (SameMemberName(other.name, name)) return true;
    return false;
}

std::string CommentOf(const StoryText& text, TextCodec& codec) {
    switch (text.kind) {
        case StoryTextKind::Speaker:
            return "speaker name";
        case StoryTextKind::Choice:
            return "choice (at most 63 bytes in Shift-JIS)";
        case StoryTextKind::Title:
            return "game title (window caption)";
        case StoryTextKind::PlayerName:
            return "default player name (at most 63 bytes in Shift-JIS)";
        case StoryTextKind::SpeakerTableName:
            return "speaker table name: translate it as its speaker lines, which it gives a colour";
        case StoryTextKind::Text:
            break;
    }
    // Plain text lines carry their speaker as a comment when one is known, otherwise no comment.
    return text.speaker.empty() ? "" : "speaker: " + codec.ToUtf8(text.speaker);
}

std::string ContextOf(const StoryScript& script, const StoryText& text) {
    // Lines are stored from 0 and shown from 1: line index 11 of a script gives SCRIPT:12.
    return script.name + ":" + std::to_string(text.line + 1);
}

std::string TextOf(const StoryScript& script, const StoryText& text, TextCodec& codec) {
    const std::string_view line = script.lines.lines[text.line];
    // The msgid is the byte range from textStart to textEnd of the line, decoded to UTF-8.
    return codec.ToUtf8(line.substr(text.textStart, text.textEnd - text.textStart));
}

constexpr const char* kHeader =
    "Project-Id-Version: game text\n"
    "Report-Msgid-Bugs-To: \n"
    "PO-Revision-Date: YEAR-MO-DA HO:MI+ZONE\n"
    "Last-Translator: FULL NAME <EMAIL@ADDRESS>\n"
    "Language-Team: LANGUAGE <LL@li.org>\n"
    "Language: \n"
    "MIME-Version: 1.0\n"
    "Content-Type: text/plain; charset=UTF-8\n"
    "Content-Transfer-Encoding: 8bit\n"
    "X-Generator: vellum-tool text export\n";

// The translated line, or the reason it cannot stand in the script.
std::optional<std::string> TranslatedLine(const std::string& line, const StoryText& text,
                                          const PoEntry& entry, TextCodec& codec, std::string& reason) {
    // Checks run in order: the translation against its kind and msgid, then its encoding, then the
    // rebuilt line; the first failure sets the reason.
    reason = CheckTranslation(text.kind, entry.id, entry.translation);
    if (!reason.empty()) return std::nullopt;
    auto encoded = codec.FromUtf8(entry.translation);
    if (!encoded) {
        reason = UnencodableReason(entry.translation, codec);
        return std::nullopt;
    }
    // Only the text range is replaced: with textStart 4 and textEnd 9, bytes 0 to 3 and from 9 on
    // stay around the encoded translation.
    std::string translated = line.substr(0, text.textStart) + *encoded;
    if (text.textEnd < line.size()) translated += line.substr(text.textEnd);
    reason = CheckEncodedLine(text.kind, translated, encoded->size());
    if (!reason.empty()) return std::nullopt;
    return translated;
}

// Every story line with an entry takes its translation; the scripts' lines
// as they are to be stored, by script index.
std::vector<ScriptLines> ApplyTranslations(const GameScripts& game, TextCodec& codec,
                                           std::map<std::string, const PoEntry*>& byContext,
                                           const std::string& poName, std::vector<std::string>& errors) {
    std::vector<ScriptLines> result;
    for (const StoryScript& script : game.scripts) {
        ScriptLines lines = script.lines;
        for (const StoryText& text : script.texts) {
            const std::string context = ContextOf(script, text);
            auto found = byContext.find(context);
            if (found == byContext.end()) continue;
            const PoEntry& entry = *found->second;
            // Each matched entry is erased, so byContext ends up holding only contexts no story
            // line has, which ImportCatalog then reports.
            byContext.erase(found);
            const std::string where = poName + ":" + std::to_string(entry.line) + ": " + context + ": ";
            // The msgid must equal the line's current text, so a catalog made from other script
            // text is refused line by line.
            if (entry.id != TextOf(script, text, codec)) {
                errors.push_back(where + "the msgid is not this line's text (a catalog of another version?)");
                continue;
            }
            // Untranslated and fuzzy entries leave the line unchanged and are not errors.
            if (entry.translation.empty() || entry.fuzzy) continue;
            std::string reason;
            auto translated = TranslatedLine(lines.lines[text.line], text, entry, codec, reason);
            if (!translated) errors.push_back(where + reason);
            if (translated) lines.lines[text.line] = std::move(*translated);
        }
        result.push_back(std::move(lines));
    }
    return result;
}

}  // namespace

std::optional<GameScripts> ReadGameScripts(FileSystem& files, TextCodec& codec, const std::string& gameDir,
                                           std::string& error) {
    GameScripts game;
    for (const char* fileName : kScriptArchives) {
        // An error stops reading at once; a null result with the error empty means the archive is
        // absent.
        auto archive = ReadScriptArchive(files, gameDir, fileName, error);
        if (!error.empty()) return std::nullopt;
        if (archive) game.archives.push_back(std::move(*archive));
    }
    std::vector<std::string> rollScripts;
    for (std::size_t a = 0; a < game.archives.size(); ++a) {
        const auto& members = game.archives[a].directory.members;
        for (std::size_t m = 0; m < members.size(); ++m) {
            if (Shadowed(game, a, members[m].name)) continue;
            auto text = ScriptTextFromStored(MemberBytes(game.archives[a], members[m]), members[m].name);
            // A member that cannot be turned into script text stops the whole read.
            if (!text) {
                error = game.archives[a].fileName + ": " + codec.ToUtf8(members[m].name) +
                        ": larger than a script buffer";
                return std::nullopt;
            }
            StoryScript script{codec.ToUtf8(members[m].name), a, m, SplitScriptLines(*text), {}};
            // The roll-script names of every script are collected before filtering, because the
            // filter below needs the whole list.
            for (std::string& name : RollScriptNames(script.lines)) rollScripts.push_back(std::move(name));
            game.scripts.push_back(std::move(script));
        }
    }
    // Names are compared upper-cased in Shift-JIS, so _config and _CONFIG both match.
    auto upperName = [&](const StoryScript& script) {
        return UpperCaseSjis(game.archives[script.archive].directory.members[script.member].name);
    };
    // _CONFIG is kept alongside the story scripts; every other script is dropped.
    std::erase_if(game.scripts, [&](const StoryScript& script) {
        return upperName(script) != "_CONFIG" && !IsStoryScript(upperName(script), rollScripts);
    });
    for (StoryScript& script : game.scripts)
        script.texts =
            upperName(script) == "_CONFIG" ? FindDefinitionText(script.lines) : FindStoryText(script.lines);
    return game;
}

PoCatalog ExportCatalog(const GameScripts& game, TextCodec& codec, const PoCatalog* previous) {
    std::map<std::pair<std::string, std::string>, const PoEntry*> known;
    // Earlier translations match on both context and msgid, so a line whose number or text changed
    // loses its old translation.
    if (previous)
        for (const PoEntry& entry : previous->entries) known[{entry.context.value_or(""), entry.id}] = &entry;
    PoCatalog catalog;
    // A previous header is kept unless it is empty; otherwise the template header is used.
    catalog.header = previous && !previous->header.empty() ? previous->header : kHeader;
    for (const StoryScript& script : game.scripts) {
        for (const StoryText& text : script.texts) {
            PoEntry entry;
            if (std::string comment = CommentOf(text, codec); !comment.empty())
                entry.extractedComments.push_back(std::move(comment));
            entry.context = ContextOf(script, text);
            entry.references.push_back(*entry.context);
            entry.id = TextOf(script, text, codec);
            if (auto found = known.find({*entry.context, entry.id}); found != known.end()) {
                entry.translation = found->second->translation;
                entry.fuzzy = found->second->fuzzy;
            }
            catalog.entries.push_back(std::move(entry));
        }
    }
    return catalog;
}

ImportResult ImportCatalog(const GameScripts& game, TextCodec& codec, const PoCatalog& catalog,
                           const std::string& poName) {
    ImportResult result;
    std::map<std::string, const PoEntry*> byContext;
    // Entries without a msgctxt, or with one already seen, are errors; for a duplicate the first
    // entry stays in the map.
    for (const PoEntry& entry : catalog.entries) {
        const std::string where = poName + ":" + std::to_string(entry.line) + ": ";
        if (!entry.context)
            result.errors.push_back(where + "the entry has no msgctxt naming its script line");
        else if (!byContext.emplace(*entry.context, &entry).second)
            result.errors.push_back(where + *entry.context + ": a second entry for this line");
    }
    const std::vector<ScriptLines> lines = ApplyTranslations(game, codec, byContext, poName, result.errors);
    for (const auto& [context, entry] : byContext)
        result.errors.push_back(poName + ":" + std::to_string(entry->line) + ": " + context +
                                ": no story line of this game has this context");
    // Any error found so far stops the import before anything is written.
    if (!result.errors.empty()) return result;

    for (std::size_t a = 0; a < game.archives.size(); ++a) {
        const ScriptArchiveFile& archive = game.archives[a];
        std::vector<ArchiveEntry> entries;
        // Every member starts as its stored bytes, so non-story and shadowed members are written
        // back unchanged.
        for (const ArchiveMember& member : archive.directory.members) {
            const auto bytes = MemberBytes(archive, member);
            entries.push_back({member.name, {bytes.begin(), bytes.end()}});
        }
        for (std::size_t s = 0; s < game.scripts.size(); ++s) {
            if (game.scripts[s].archive != a) continue;
            std::vector<std::uint8_t> stored = JoinScriptLines(lines[s]);
            // An oversize script is reported but the loop goes on, so every oversize script is
            // listed before the archives are dropped.
            if (stored.size() > kScriptBufferSize)
                result.errors.push_back(game.scripts[s].name + ": translated, the script is " +
                                        std::to_string(stored.size()) + " bytes; a script holds at most " +
                                        std::to_string(kScriptBufferSize));
            // The joined lines are put into the stored form before they replace the member's
            // bytes.
            NegateBytes(stored);
            // The member index recorded at reading still addresses the same member, since entries
            // follow the directory's order.
            entries[game.scripts[s].member].data = std::move(stored);
        }
        std::string error;
        // Layout and name width come from the original directory.
        auto bytes = WriteArchive(archive.directory.layout, entries, archive.directory.nameWidth, error);
        if (!bytes) result.errors.push_back(archive.fileName + ": " + error);
        if (bytes) result.archives.emplace_back(archive.fileName, std::move(*bytes));
    }
    // Archives already written are discarded too when a later archive or script failed.
    if (!result.errors.empty()) result.archives.clear();
    return result;
}

}  // namespace vellum
