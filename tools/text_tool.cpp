// vellum-tool text export | import
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/posix/iconv_text_codec.h"
#include "platform/posix/posix_file_system.h"
#include "tool_commands.h"
#include "translation/game_translation.h"

namespace vellum::tool {
namespace {

namespace fs = std::filesystem;

int Usage(const std::string& reason) {
    // Forwards to UsageError under "text", so the message ends with the export and import forms
    // from the command table.
    return UsageError("text", reason);
}

std::optional<PoCatalog> ReadCatalog(FileSystem& files, const std::string& path, std::string& error) {
    auto bytes = files.ReadFile(path);
    if (!bytes) {
        error = path + ": cannot read the file";
        return std::nullopt;
    }
    PoError poError;
    auto catalog =
        ParsePoFile(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), poError);
    // On a parse failure the error reads PATH:LINE: reason, e.g. "old.po:7: reason"; on success
    // the error string is left as it was.
    if (!catalog) error = path + ":" + std::to_string(poError.line) + ": " + poError.reason;
    return catalog;
}

int ExportText(const std::string& gameDir, const std::string& outPath, const std::string& mergePath) {
    PosixFileSystem files;
    IconvTextCodec codec;
    std::string error;
    std::optional<PoCatalog> previous;
    // The old catalog is read only when --merge was given; the assignment inside the condition
    // both stores and tests it, and ExportCatalog gets a null pointer when there is none.
    if (!mergePath.empty() && !(previous = ReadCatalog(files, mergePath, error))) return Fail(error);
    auto game = ReadGameScripts(files, codec, gameDir, error);
    if (!game) return Fail(error);
    // The whole PO text is built in memory first and handed to a single write call.
    const std::string text = WritePoFile(ExportCatalog(*game, codec, previous ? &*previous : nullptr));
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                              text.size());
    if (!files.WriteFileAtomic(outPath, bytes)) return Fail(outPath + ": cannot write the file");
    return 0;
}

// Every file of the game folder, then the rewritten archives over their copies.
int WriteGameFolder(const std::string& gameDir, const std::string& outDir, const ImportResult& result) {
    // Copying must come before the archive writes: the recursive copy overwrites existing files,
    // so run afterwards it would put the original archives back over the rewritten ones.
    std::error_code ec;
    fs::create_directories(outDir, ec);
    if (ec) return Fail(outDir + ": cannot create the folder");
    fs::copy(gameDir, outDir, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) return Fail(gameDir + ": cannot copy the game folder: " + ec.message());
    PosixFileSystem files;
    // Each archive name is taken relative to the output folder, so "a.arc" with OUT_DIR out is
    // written to out/a.arc.
    for (const auto& [fileName, bytes] : result.archives) {
        const std::string path = (fs::path(outDir) / fileName).string();
        if (!files.WriteFileAtomic(path, bytes)) return Fail(path + ": cannot write the file");
    }
    return 0;
}

// Whether `inner` is `outer` or lies inside it (copying into it would never end).
bool Within(const std::string& inner, const std::string& outer) {
    // weakly_canonical resolves the parts of the path that exist and keeps the rest, so an output
    // folder not yet created can still be compared.
    std::error_code ec;
    const fs::path a = fs::weakly_canonical(inner, ec), b = fs::weakly_canonical(outer, ec);
    // Paths are compared component by component, not as strings: /g/out lies within /g, but /gx
    // does not, since "gx" and "g" differ.
    const auto [end, unused] = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
    return end == b.end();
}

int ImportText(const std::string& gameDir, const std::string& poPath, const std::string& outDir) {
    // Checked before anything is read, so a bad output folder is refused at once; the recursive
    // copy in WriteGameFolder depends on it.
    if (Within(outDir, gameDir)) return Fail(outDir + ": the output folder must lie outside the game folder");
    PosixFileSystem files;
    IconvTextCodec codec;
    std::string error;
    auto catalog = ReadCatalog(files, poPath, error);
    if (!catalog) return Fail(error);
    auto game = ReadGameScripts(files, codec, gameDir, error);
    if (!game) return Fail(error);
    const ImportResult result = ImportCatalog(*game, codec, *catalog, poPath);
    // Every reason is printed before exiting with 1, so one run reports all unusable entries and
    // the output folder is never touched.
    if (!result.errors.empty()) {
        for (const std::string& reason : result.errors)
            std::fprintf(stderr, "vellum-tool: %s\n", reason.c_str());
        return 1;
    }
    return WriteGameFolder(gameDir, outDir, result);
}

}  // namespace

int RunTextCommand(const std::vector<std::string>& args) {
    if (args.empty()) return Usage("text needs export or import");
    std::vector<std::string> positional;
    std::string mergePath;
    // Options are read from index 1 before the subcommand is checked; --merge is recognised only
    // after export, so with import it falls to the unknown-option branch.
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--merge" && args[0] == "export") {
            if (i + 1 == args.size()) return Usage("--merge takes OLD.po");
            mergePath = args[++i];
        } else if (args[i].starts_with("--")) {
            return Usage("unknown option '" + args[i] + "'");
        } else {
            positional.push_back(args[i]);
        }
    }
    if (args[0] == "export") {
        if (positional.size() != 2) return Usage("text export takes GAME_DIR and OUT.po");
        return ExportText(positional[0], positional[1], mergePath);
    }
    if (args[0] == "import") {
        if (positional.size() != 3) return Usage("text import takes GAME_DIR, IN.po and OUT_DIR");
        return ImportText(positional[0], positional[1], positional[2]);
    }
    // Reached for any first word other than export or import, after the option loop has already
    // gone over the rest.
    return Usage("unknown text command '" + args[0] + "'");
}

}  // namespace vellum::tool
