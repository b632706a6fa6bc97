/*
 * Checks a game folder by reading every script member the way the engine would. OpenArchives opens
 * the script archives and then the media archives, using the game definition read from _config.
 * LoadScripts reads each member once, and MarkDataScripts sets apart the scripts the engine reads
 * by name. Checker then goes through every line to collect faults, media references and jumps,
 * resolves each jump against its target script with the engine's own label search, and finally
 * warns of labels in story scripts that nothing reaches. Findings from loading come first; the
 * checker's follow, sorted by script load order and then by line.
 */
#include "check/game_check.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "base/json_writer.h"
#include "base/shift_jis.h"
#include "check/script_lines.h"
#include "platform/text_codec.h"
#include "resources/archive_counts.h"
#include "resources/archive_set.h"
#include "resources/game_definition.h"
#include "resources/script_member.h"
#include "resources/script_text.h"
#include "script/script_buffer.h"
#include "script/script_search.h"

namespace vellum {
namespace {

// The data scripts the engine reads by a fixed name; the staff rolls are
// named by `roll` and `sroll`. Every other script is story.
constexpr std::string_view kFixedDataScripts[] = {"_CONFIG",      "_SPRSET", "_BGSET", "EFFECT", "VIEW",
                                                  "SYS_FLASHBAK", "SELTREE", "MAP",    "MAPCTRL"};

// One script member held in memory. `lines` are views into `text`, so `text` must stay where it is
// while they are used.
struct LoadedScript {
    std::string name;  // upper-cased member name, Shift-JIS
    std::vector<std::uint8_t> text;
    std::vector<std::string_view> lines;
    bool data = false;
};

// A line ends at each 0 byte. A final 0 adds no empty line, and a last line without one is still
// kept: "a\0\0b" gives "a", "" and "b".
std::vector<std::string_view> SplitLines(const std::vector<std::uint8_t>& text) {
    std::vector<std::string_view> lines;
    const char* bytes = reinterpret_cast<const char*>(text.data());
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = start;
        while (end < text.size() && text[end] != 0) ++end;
        lines.emplace_back(bytes + start, end - start);
        start = end + 1;
    }
    return lines;
}

// Every script member once, vx_data2.vlm first as Load script looks there first.
std::vector<LoadedScript> LoadScripts(FileSystem& files, const ArchiveSet& archives,
                                      std::vector<Finding>& findings) {
    std::vector<LoadedScript> scripts;
    std::set<std::string> seen;
    for (const ArchiveIndex* archive : {&archives.data2, &archives.data}) {
        for (const ArchiveMember& member : archive->members) {
            // A name already taken from vx_data2.vlm is skipped when it turns up again in
            // vx_data.vlm, so the copy in the first archive wins.
            if (!seen.insert(member.name).second) continue;
            auto text = ReadScriptText(files, ScriptLocation{archive, &member});
            if (!text) {
                findings.push_back({member.name, 1, Severity::Error,
                                    "the script cannot be read or is larger than a script buffer"});
                continue;
            }
            scripts.push_back({member.name, std::move(*text), {}, false});
            // The text is split only after the push: the views point into the heap buffer of the
            // stored vector, and a later move of the LoadedScript keeps that buffer.
            scripts.back().lines = SplitLines(scripts.back().text);
        }
    }
    return scripts;
}

void MarkDataScripts(std::vector<LoadedScript>& scripts) {
    // Roll names are upper-cased to match the stored member names. The lines of every script are
    // scanned, the data scripts' lines included.
    std::set<std::string> data(std::begin(kFixedDataScripts), std::end(kFixedDataScripts));
    for (const LoadedScript& script : scripts)
        for (std::string_view line : script.lines)
            for (const std::string& name : RollScriptsNamed(line)) data.insert(UpperCaseSjis(name));
    for (LoadedScript& script : scripts) script.data = data.count(script.name) > 0;
}

ArchiveSet OpenArchives(FileSystem& files, const std::string& gameDir, bool& opened) {
    ArchiveSet archives;
    opened = OpenScriptArchives(archives, files, gameDir);
    if (!opened) return archives;
    std::vector<std::uint8_t> config;
    // A game without a readable _config still gets its media archives, opened from a definition
    // read from empty text.
    if (auto location = FindScriptMember(archives, "_config"))
        if (auto text = ReadScriptText(files, *location)) config = std::move(*text);
    GameDefinition definition;
    ReadGameDefinition(config, definition);
    OpenMediaArchives(archives, files, gameDir, ArchiveCountsOf(definition),
                      std::string(kNoAlternateDataDir));
    return archives;
}

class Checker {
  public:
    Checker(TextCodec& codec, const ArchiveSet& archives, std::vector<LoadedScript>& scripts)
        : codec_(codec), archives_(archives), scripts_(scripts) {}

    void Run(std::vector<Finding>& findings) {
        // Every line is read before any jump is checked, since a jump may target a script that is
        // read later, and all landings must be known before label reachability is judged.
        for (const LoadedScript& script : scripts_) ReadLines(script);
        CheckJumps();
        for (const LoadedScript& script : scripts_)
            if (!script.data) CheckLabelsReached(script);
        // Sorts the checker's own findings by the script's load position, then by line. The sort
        // is stable, so the findings of one line keep the order they were reported in, and
        // findings from LoadScripts, already in `findings`, stay ahead.
        std::stable_sort(found_.begin(), found_.end(), [this](const Finding& a, const Finding& b) {
            return std::tie(order_[a.script], a.line) < std::tie(order_[b.script], b.line);
        });
        findings.insert(findings.end(), found_.begin(), found_.end());
    }

  private:
    void Report(const LoadedScript& script, std::size_t line, Severity severity, const std::string& reason) {
        found_.push_back({codec_.ToUtf8(script.name), line, severity, codec_.ToUtf8(reason)});
    }

    void ReadLines(const LoadedScript& script) {
        // Gives each script its load position. Under C++17 the size is taken before the new key is
        // inserted, so the first script gets 0.
        order_[codec_.ToUtf8(script.name)] = order_.size();
        std::int32_t offset = 0;  // where the next line starts
        for (std::size_t i = 0; i < script.lines.size(); ++i) {
            // Counting the 0 terminator, offset is now where line i + 1 starts: after a first line
            // "ab" it is 3.
            offset += std::int32_t(script.lines[i].size()) + 1;
            const std::string fault = ScriptLineFault(script.lines[i], codec_);
            if (!fault.empty()) Report(script, i + 1, Severity::Error, fault);
            // Lines with a fault, and all lines of data scripts, give no notes, so their jumps and
            // media are never checked.
            if (fault.empty() && !script.data) ReadStoryLine(script, i + 1, offset);
        }
    }

    // `next` is the offset of the line after it, where the engine's searches start.
    void ReadStoryLine(const LoadedScript& script, std::size_t line, std::int32_t next) {
        LineNotes notes = ReadScriptLine(script.lines[line - 1]);
        for (const std::string& error : notes.errors) Report(script, line, Severity::Error, error);
        for (const std::string& warning : notes.warnings) Report(script, line, Severity::Warning, warning);
        for (const std::string& block : notes.namedBlocks)
            if (FindNamedBlockEnd(Loaded(script), next, block) == kSearchNotFound)
                Report(script, line, Severity::Error, "no block end }:" + block + " follows the switch");
        for (MediaReference& media : notes.media) CheckMedia(script, line, media);
        for (JumpReference& jump : notes.jumps) {
            // A jump without a script name (from go, or from an if that jumps to a label) targets
            // the script it is written in.
            if (jump.script.empty()) jump.script = script.name;
            jumps_.push_back({&script, line, std::move(jump)});
        }
    }

    void CheckMedia(const LoadedScript& script, std::size_t line, const MediaReference& media) {
        if (MediaExists(archives_, media)) return;
        Report(script, line, Severity::Warning,
               std::string("no archive holds the ") + MediaKindName(media.kind) + " " + media.name);
    }

    const LoadedScript* FindScript(std::string_view name) const {
        const std::string upper = UpperCaseSjis(name);
        for (const LoadedScript& script : scripts_)
            if (script.name == upper) return &script;
        return nullptr;
    }

    // The engine's searches run over the script buffer.
    const ScriptBuffer& Loaded(const LoadedScript& script) {
        // Only the last script copied is held; the copy is skipped while the same script is asked
        // for again.
        if (loaded_ != &script) {
            std::copy(script.text.begin(), script.text.end(), buffer_.main.begin());
            buffer_.length = std::int32_t(script.text.size());
            loaded_ = &script;
        }
        return buffer_;
    }

    // Where a jump to `label` lands in `script`, as the engine's search finds it.
    std::optional<std::int32_t> Land(const LoadedScript& script, std::string_view label) {
        return FindLabel(Loaded(script), label);
    }

    void CheckJumps() {
        // Grouping the jumps by target lets Loaded reuse the copied buffer across consecutive
        // jumps. The sort is stable, so jumps to one target stay in reading order.
        std::stable_sort(jumps_.begin(), jumps_.end(),
                         [](const Jump& a, const Jump& b) { return a.target.script < b.target.script; });
        for (const Jump& jump : jumps_) {
            const LoadedScript* target = FindScript(jump.target.script);
            if (!target) {
                Report(*jump.from, jump.line, Severity::Error,
                       "no archive holds the script " + jump.target.script);
                continue;
            }
            // A jump without a label only needs its script to exist.
            if (jump.target.label.empty()) continue;
            const auto landing = Land(*target, jump.target.label);
            if (!landing) {
                Report(*jump.from, jump.line, Severity::Error,
                       "the script " + target->name + " has no label " + jump.target.label);
                continue;
            }
            // Kept per target script, for CheckLabelsReached to match against.
            landings_.insert({target, *landing});
        }
    }

    void CheckLabelsReached(const LoadedScript& script) {
        std::int32_t offset = 0;
        bool fallsIn = true;  // the script's first line is where it starts
        for (std::size_t i = 0; i < script.lines.size(); ++i) {
            const std::string_view line = script.lines[i];
            offset += std::int32_t(line.size()) + 1;
            // At this point offset is where the line after the label starts, and a landing reaches
            // the label only when it equals that offset. A warning needs both conditions: the line
            // before does not fall into the label, and no jump landed there.
            if (!line.empty() && line[0] == ':' && !fallsIn && !landings_.count({&script, offset}))
                Report(script, i + 1, Severity::Warning,
                       "no jump, call or line before it reaches the label " + std::string(line.substr(1)));
            // Only go, chain, end and exitgame stop the fall, so only a label right after one of
            // them can go unreached.
            fallsIn = FallsThrough(line);
        }
    }

    // A jump waiting to be resolved: where it was written and where it goes.
    struct Jump {
        const LoadedScript* from;
        std::size_t line;
        JumpReference target;
    };

    TextCodec& codec_;
    const ArchiveSet& archives_;
    std::vector<LoadedScript>& scripts_;
    std::vector<Finding> found_;
    std::map<std::string, std::size_t> order_;
    std::vector<Jump> jumps_;
    std::set<std::pair<const LoadedScript*, std::int32_t>> landings_;
    ScriptBuffer buffer_;
    const LoadedScript* loaded_ = nullptr;
};

}  // namespace

std::optional<std::vector<Finding>> CheckGame(FileSystem& files, TextCodec& codec,
                                              const std::string& gameDir) {
    bool opened = false;
    const ArchiveSet archives = OpenArchives(files, gameDir, opened);
    // When no script archive opens there are no findings at all, which the caller can tell apart
    // from an empty list.
    if (!opened) return std::nullopt;
    std::vector<Finding> findings;
    std::vector<LoadedScript> scripts = LoadScripts(files, archives, findings);
    MarkDataScripts(scripts);
    Checker(codec, archives, scripts).Run(findings);
    return findings;
}

std::string FormatFinding(const Finding& finding) {
    return finding.script + ":" + std::to_string(finding.line) + ": " +
           (finding.severity == Severity::Error ? "error" : "warning") + ": " + finding.reason;
}

std::string FindingsJson(const std::vector<Finding>& findings) {
    JsonWriter json;
    json.BeginArray();
    for (const Finding& finding : findings) {
        json.BeginObject();
        json.field("script", finding.script);
        json.field("line", std::int64_t(finding.line));
        json.field("severity", finding.severity == Severity::Error ? "error" : "warning");
        json.field("reason", finding.reason);
        json.EndObject();
    }
    json.EndArray();
    return json.str();
}

bool HasError(const std::vector<Finding>& findings) {
    // Warnings alone do not count.
    return std::any_of(findings.begin(), findings.end(),
                       [](const Finding& f) { return f.severity == Severity::Error; });
}

}  // namespace vellum
