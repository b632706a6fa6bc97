// vellum-tool picture: packed pictures and JPEG members to PNG and back.
#include <cstdio>
#include <cstring>
#include <string>

#include "graphics/packed_picture_encoder.h"
#include "graphics/picture_loader.h"
#include "graphics/surface.h"
#include "platform/png_writer.h"
#include "platform/posix/posix_file_system.h"
#include "png_reader.h"
#include "resources/archive_counts.h"
#include "resources/archive_set.h"
#include "resources/game_definition.h"
#include "resources/script_member.h"
#include "tool_commands.h"

namespace vellum::tool {
namespace {

// Usage errors go through the shared UsageError under the command name picture.
int Usage(const std::string& reason) {
    return UsageError("picture", reason);
}

int DecodeCommand(const std::string& memberPath, const std::string& pngPath) {
    PosixFileSystem files;
    const auto bytes = files.ReadFile(memberPath);
    if (!bytes) return Fail(memberPath + ": cannot read the file");
    const bool jpeg = LooksLikeJpeg(*bytes);
    Surface picture;
    if (!DecodePicture(*bytes, jpeg, picture))
        return Fail(memberPath + (jpeg ? ": damaged JPEG picture" : ": not a valid packed picture"));
    if (!WritePng(pngPath, picture.View())) return Fail(pngPath + ": cannot write the PNG file");
    return 0;
}

int EncodeCommand(const std::string& pngPath, const std::string& memberPath) {
    Surface picture;
    std::string error;
    // ReadPngPicture gives any PNG as blue-green-red; its error text follows the file name.
    if (!ReadPngPicture(pngPath, picture, error)) return Fail(pngPath + ": " + error);
    // Encoding always produces a packed picture, so a JPEG member decoded and encoded again comes
    // back packed.
    const std::vector<std::uint8_t> member = EncodePackedPicture(picture.View());
    PosixFileSystem files;
    if (!files.WriteFileAtomic(memberPath, member)) return Fail(memberPath + ": cannot write the file");
    return 0;
}

// The archive counts come from the game's own definition, so the search sees
// exactly the archives the engine opens.
bool OpenGameArchives(PosixFileSystem& files, const std::string& gameDir, ArchiveSet& archives) {
    // Script archives open first because the _config member that sizes the media archives is found
    // among the scripts; only this step decides the result.
    if (!OpenScriptArchives(archives, files, gameDir)) return false;
    GameDefinition definition;
    std::vector<std::uint8_t> config;
    if (auto location = FindScriptMember(archives, "_config")) {
        // Without a readable _config, config stays empty and the definition is read from no bytes.
        if (auto text = ReadScriptText(files, *location)) config = std::move(*text);
    }
    ReadGameDefinition(config, definition);
    // Media archives open with the counts taken from the definition and no alternate data
    // directory.
    OpenMediaArchives(archives, files, gameDir, ArchiveCountsOf(definition),
                      std::string(kNoAlternateDataDir));
    return true;
}

int ExportCommand(const std::string& gameDir, const std::string& name, const std::string& pngPath) {
    PosixFileSystem files;
    ArchiveSet archives;
    if (!OpenGameArchives(files, gameDir, archives))
        return Fail(gameDir + ": no readable vx_data.vlm (not a game folder?)");
    // Looking the name up first tells a missing picture apart from one that is present but fails
    // to load.
    if (!FindPictureMember(archives, name)) return Fail(gameDir + ": no picture named " + name);
    Surface picture;
    if (!LoadPicture(files, archives, name, picture))
        return Fail(gameDir + ": picture " + name + " is damaged");
    if (!WritePng(pngPath, picture.View())) return Fail(pngPath + ": cannot write the PNG file");
    return 0;
}

}  // namespace

int RunPictureCommand(const std::vector<std::string>& args) {
    const std::string sub = args.empty() ? "" : args[0];
    if (sub == "decode") {
        if (args.size() != 3) return Usage("picture decode takes MEMBER and OUT.png");
        return DecodeCommand(args[1], args[2]);
    }
    if (sub == "encode") {
        if (args.size() != 3) return Usage("picture encode takes IN.png and MEMBER");
        return EncodeCommand(args[1], args[2]);
    }
    if (sub == "export") {
        if (args.size() != 4) return Usage("picture export takes GAME_DIR, NAME and OUT.png");
        return ExportCommand(args[1], args[2], args[3]);
    }
    // A missing subcommand gets its own message; any other unrecognised one is named in the error.
    if (sub.empty()) return Usage("picture needs decode, encode or export");
    return Usage("unknown picture command '" + sub + "'");
}

}  // namespace vellum::tool
