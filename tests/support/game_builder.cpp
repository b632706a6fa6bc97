/*
 * Builds game files on disk for tests. WriteTestGame encodes each given script plus the default
 * "_config" definition into a script archive and writes a picture archive holding one solid
 * picture. InstallPictureArchive writes a caller's picture archive and loads its index into an
 * engine's first picture slot. Both mark the calling test failed through gtest assertions when
 * encoding or writing does not succeed.
 */
#include "support/game_builder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "core/engine_state.h"
#include "graphics/packed_picture_encoder.h"
#include "graphics/surface.h"
#include "platform/file_system.h"
#include "platform/posix/iconv_text_codec.h"
#include "resources/archive_format.h"
#include "resources/archive_set.h"
#include "resources/script_text.h"

namespace vellum::test {

// Stored as the "_config" script; its title is multibyte text, so it passes through the text codec
// like any script.
const char kTestGameConfig[] =
    "TITLE:テストゲーム\n"
    "GAME_ID:VELLUMTEST\n"
    "MAKER_REG:Software\\VellumTests\n"
    "VXD_GRA:1\n"
    "SPD_MAX:10\n"
    "MOJI_MAX_X:52\n"
    "MOJI_MAX_Y:4\n"
    "MOJI_MAX2_X:60\n"
    "MOJI_MAX2_Y:18\n"
    "END\n";

namespace {

// A failed ASSERT here returns from this helper only; the test is marked failed but its caller
// continues.
void writeArchive(const std::string& path, ArchiveLayout layout, const std::vector<ArchiveEntry>& entries) {
    std::string error;
    // The name width is chosen to fit the members' names.
    auto bytes = WriteArchive(layout, entries, FittingNameWidth(entries), error);
    ASSERT_TRUE(bytes) << path << ": " << error;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
}

}  // namespace

void WriteTestGame(const std::string& dir, const std::map<std::string, std::string>& scripts) {
    IconvTextCodec codec;
    std::vector<ArchiveEntry> members;
    std::map<std::string, std::string> all = scripts;
    // emplace leaves an existing key alone, so a "_config" given by the caller wins over the
    // default.
    all.emplace("_config", kTestGameConfig);
    for (const auto& [name, text] : all) {
        ScriptTextError error;
        auto bytes = EncodeScriptText(text, codec, error);
        ASSERT_TRUE(bytes) << name << " line " << error.line << ": " << error.reason;
        std::string upper = name;
        // Member names are stored upper-cased; the cast to unsigned char keeps toupper defined for
        // bytes above 127.
        for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
        members.push_back({upper, std::move(*bytes)});
    }
    writeArchive(dir + "/vx_data.vlm", ArchiveLayout::Script, members);

    // An 80 x 60 solid picture, stored under "BG_TEST".
    Surface picture(80, 60);
    picture.fill(200, 120, 40);
    writeArchive(dir + "/vx_gra.vlm", ArchiveLayout::Sized,
                 {{"BG_TEST", EncodePackedPicture(picture.View())}});
}

void InstallPictureArchive(EngineState& state, FileSystem& files, const std::string& dir,
                           const std::vector<ArchiveEntry>& members) {
    std::string error;
    const auto bytes = WriteArchive(ArchiveLayout::Sized, members, 0, error);
    ASSERT_TRUE(bytes) << error;
    const std::string path = dir + "/vx_gra.vlm";
    ASSERT_TRUE(files.WriteFileAtomic(path, *bytes));
    // Replaces the engine's first picture archive; Present() confirms the index was read from the
    // new file.
    state.archives.gra[0] = ReadArchiveIndex(files, path, ArchiveLayout::Sized);
    ASSERT_TRUE(state.archives.gra[0].Present());
}

}  // namespace vellum::test
