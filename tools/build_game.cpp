// vellum-tool build-game SRC_DIR OUT_DIR: a game source folder to a playable
// game folder (the archive set). The source layout is described in README.md,
// "Building a game".
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "anim_pack.h"
#include "base/bytes.h"
#include "base/shift_jis.h"
#include "graphics/jpeg_picture.h"
#include "graphics/packed_picture_encoder.h"
#include "platform/posix/iconv_text_codec.h"
#include "platform/posix/posix_file_system.h"
#include "png_reader.h"
#include "resources/archive_format.h"
#include "resources/script_text.h"
#include "script/command_registry.h"
#include "sound/ogg_voice.h"
#include "sound/wady.h"
#include "sound/wady_encoder.h"
#include "sound/wave_file.h"
#include "tool_commands.h"

namespace vellum::tool {
namespace {

namespace fs = std::filesystem;

// A build stops at the first problem; the message names the file (and line).
struct BuildFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void FailAt(const fs::path& file, const std::string& reason, std::size_t line = 0) {
    std::string where = file.string();
    if (line > 0) where += ":" + std::to_string(line);
    throw BuildFailure(where + ": " + reason);
}

constexpr int kJpegQuality = 90;

// Only ASCII capitals change; bytes of 0x80 and above pass through untouched.
std::string LowerCase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

// The regular files of `dir` (not its subfolders) whose extension is one of
// `extensions` (lower case, with the dot), sorted by name so builds repeat.
std::vector<fs::path> SourceFiles(const fs::path& dir, std::initializer_list<const char*> extensions) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return files;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        // Subfolders such as pictures/jpeg or effects/loop are skipped here and read by their own
        // calls.
        if (!entry.is_regular_file()) continue;
        // The extension is compared lower-cased, so "BG.PNG" is picked up as ".png".
        const std::string ext = LowerCase(entry.path().extension().string());
        for (const char* wanted : extensions)
            if (ext == wanted) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Member names come from file names: ASCII only, so that they are the same
// bytes in Shift-JIS and never need converting.
std::string MemberNameOf(const fs::path& file, std::size_t maxLength) {
    // The stem drops only the last extension and is checked before upper-casing. "bg_01.png"
    // becomes "BG_01", while "bg 01.png" fails on the blank.
    const std::string stem = file.stem().string();
    if (stem.empty()) FailAt(file, "the file name gives an empty member name");
    for (char c : stem) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-';
        if (!ok) FailAt(file, "a member name may hold only ASCII letters, digits, '_' and '-'");
    }
    // maxLength counts bytes; because only ASCII passes, bytes and characters agree.
    if (stem.size() > maxLength)
        FailAt(file, "the member name is longer than " + std::to_string(maxLength) + " characters");
    return UpperCaseSjis(stem);
}

std::vector<std::uint8_t> ReadSource(const fs::path& file) {
    PosixFileSystem files;
    auto bytes = files.ReadFile(file.string());
    if (!bytes) FailAt(file, "cannot read the file");
    return std::move(*bytes);
}

// The members of one archive, refusing two source files with the same name.
class ArchiveContents {
  public:
    // The map is keyed by the final upper-cased name, so "Bg.png" and "BG.png" collide in one
    // archive and the error names both files. Entries keep the order of add calls, which is sorted
    // file order within each folder.
    void add(const fs::path& source, std::string name, std::vector<std::uint8_t> data) {
        auto [it, inserted] = sources_.emplace(name, source);
        if (!inserted)
            FailAt(source, "member " + name + " is given twice (also by " + it->second.string() + ")");
        entries_.push_back(ArchiveEntry{std::move(name), std::move(data)});
    }
    bool empty() const { return entries_.empty(); }
    bool Holds(const std::string& name) const { return sources_.count(name) != 0; }
    const std::vector<ArchiveEntry>& entries() const { return entries_; }

  private:
    // Maps each member name to the first source that gave it, for duplicate messages and Holds.
    std::map<std::string, fs::path> sources_;
    std::vector<ArchiveEntry> entries_;
};

// --- Scripts -----------------------------------------------------------------

// Story scripts (not the data scripts, whose names start with '_' or are
// those the engine reads by name, and whose '*' lines are comments or data)
// must use known command keywords: the engine skips an unknown one silently,
// which hides typing mistakes.
void CheckCommands(const fs::path& file, std::string_view text) {
    // Every line is counted, including blank ones, so reported numbers match an editor's.
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++lineNumber;
        // A UTF-8 byte order mark on the first line is skipped before the '@' or '*' test.
        if (lineNumber == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
        // Only lines starting with '@' or '*' are checked. For an unknown "@fadein 3", the
        // reported keyword is "fadein".
        if (!line.empty() && (line[0] == '@' || line[0] == '*') && !MatchCommand(line)) {
            const std::string keyword(line.substr(1, line.find(' ') - 1));  // to the end when no blank
            FailAt(file, "unknown command '" + keyword + "'", lineNumber);
        }
        start = end + 1;
    }
}

// upperName is already upper-cased, so the fixed names and the roll names compare exactly.
bool IsDataScript(std::string_view upperName, const std::vector<std::string>& rollScripts) {
    static constexpr std::string_view kNamed[] = {"MAP", "MAPCTRL", "SELTREE", "VIEW", "SYS_FLASHBAK"};
    return upperName.starts_with('_') ||
           std::find(std::begin(kNamed), std::end(kNamed), upperName) != std::end(kNamed) ||
           std::find(rollScripts.begin(), rollScripts.end(), upperName) != rollScripts.end();
}

// The scripts that `roll` and `sroll` lines name: staff rolls, whose lines
// are the roll's own commands and text, not the story's.
std::vector<std::string> RollScriptNames(const std::vector<fs::path>& files) {
    // Scans every script, not only story scripts, because a roll script is known only from the
    // line that names it.
    std::vector<std::string> names;
    for (const fs::path& file : files) {
        const std::vector<std::uint8_t> bytes = ReadSource(file);
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        for (std::size_t start = 0; start < text.size();) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            const std::string_view line = text.substr(start, end - start);
            start = end + 1;
            // Unlike CheckCommands, this does not strip a CR from the line; instead the name is
            // cut at the first blank, tab or CR.
            if (line.size() < 2 || (line[0] != '@' && line[0] != '*')) continue;
            for (std::string_view keyword : {"roll ", "sroll "}) {
                // The keyword is matched ignoring case after the marker, so "*SRoll credits" names
                // "CREDITS".
                if (!StartsWithIgnoreCase(line.substr(1), keyword)) continue;
                std::string_view name = line.substr(1 + keyword.size());
                name = name.substr(0, std::min(name.find_first_of(" \t\r"), name.size()));
                names.push_back(UpperCaseSjis(name));
            }
        }
    }
    return names;
}

ArchiveContents BuildScripts(const fs::path& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        FailAt(dir, "no scripts folder (the game needs at least _config and main)");
    IconvTextCodec codec;
    ArchiveContents scripts;
    const std::vector<fs::path> files = SourceFiles(dir, {".txt"});
    // Roll names are gathered from all scripts before the check loop, because a roll script may
    // sort before the script that names it.
    const std::vector<std::string> rollScripts = RollScriptNames(files);
    for (const fs::path& file : files) {
        // Script member names are limited to one byte less than kScriptNameWidth.
        const std::string name = MemberNameOf(file, kScriptNameWidth - 1);
        const std::vector<std::uint8_t> bytes = ReadSource(file);
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        // Data scripts skip the command check, and it runs on the source text before encoding.
        if (!IsDataScript(name, rollScripts)) CheckCommands(file, text);
        ScriptTextError error;
        auto stored = EncodeScriptText(text, codec, error);
        if (!stored) FailAt(file, error.reason, error.line);
        scripts.add(file, name, std::move(*stored));
    }
    // Both required scripts are checked after every file is added. The reported path is where the
    // missing file was expected.
    if (!scripts.Holds("_CONFIG"))
        FailAt(dir / "_config.txt", "missing: every game needs its game definition");
    if (!scripts.Holds("MAIN")) FailAt(dir / "main.txt", "missing: the game starts with the script \"main\"");
    return scripts;
}

// --- Pictures ----------------------------------------------------------------

Surface ReadPicture(const fs::path& file) {
    Surface picture;
    std::string error;
    if (!ReadPngPicture(file.string(), picture, error)) FailAt(file, "not a readable PNG picture: " + error);
    return picture;
}

// A name in both picture archives would always load the JPEG one: refused.
void BuildPictures(const fs::path& dir, ArchiveContents& packed, ArchiveContents& jpeg) {
    // The jpeg subfolder is built first so Holds can refuse the same name among the packed
    // pictures below; swapping the loops would let duplicates through.
    for (const fs::path& file : SourceFiles(dir / "jpeg", {".png"}))
        jpeg.add(file, MemberNameOf(file, 255), EncodeJpegPicture(ReadPicture(file), kJpegQuality));
    for (const fs::path& file : SourceFiles(dir, {".png"})) {
        const std::string name = MemberNameOf(file, 255);
        if (jpeg.Holds(name)) FailAt(file, "picture " + name + " is also in pictures/jpeg");
        // The other pictures are stored in the packed picture format, built from their pixel view.
        packed.add(file, name, EncodePackedPicture(ReadPicture(file).View()));
    }
}

// --- Sounds ------------------------------------------------------------------

WaveData ReadWave(const fs::path& file) {
    std::string error;
    auto wave = ReadWaveFile(ReadSource(file), error);
    if (!wave) FailAt(file, "not a readable wave file: " + error);
    if (wave->samples.empty()) FailAt(file, "the wave holds no samples");
    return std::move(*wave);
}

// Top-level waves go to oneShot and those in loop/ to looping, both block-coded. The same name may
// appear in both, since they are separate archives.
void BuildEffects(const fs::path& dir, ArchiveContents& oneShot, ArchiveContents& looping) {
    for (const fs::path& file : SourceFiles(dir, {".wav"})) {
        const WaveData wave = ReadWave(file);
        oneShot.add(file, MemberNameOf(file, 255),
                    EncodeWadyBlock(wave.samples, wave.channels, wave.samplesPerSecond));
    }
    for (const fs::path& file : SourceFiles(dir / "loop", {".wav"})) {
        const WaveData wave = ReadWave(file);
        looping.add(file, MemberNameOf(file, 255),
                    EncodeWadyBlock(wave.samples, wave.channels, wave.samplesPerSecond));
    }
}

// The frame a track loops back to: the first number line of NAME.loop
// ('#' starts a comment line), or 0 when there is no such file.
std::size_t LoopFrame(const fs::path& wavFile, std::size_t frames) {
    // Track foo.wav reads foo.loop from the same folder.
    const fs::path file = fs::path(wavFile).replace_extension(".loop");
    std::error_code ec;
    if (!fs::exists(file, ec)) return 0;
    const std::vector<std::uint8_t> bytes = ReadSource(file);
    const std::string text(bytes.begin(), bytes.end());
    std::size_t lineNumber = 0, start = 0;
    // The <= lets a last line without a newline be read. The final pass may see an empty line and
    // skip it.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        ++lineNumber;
        start = end + 1;
        // Blanks, tabs and CR are trimmed from both ends, so "  250\r" reads as "250".
        line.erase(0, line.find_first_not_of(" \t\r"));
        line.erase(line.find_last_not_of(" \t\r") + 1);
        if (line.empty() || line[0] == '#') continue;
        std::size_t used = 0;
        unsigned long long value = 0;
        try {
            value = std::stoull(line, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        // The explicit '-' test refuses negative numbers, which stoull would accept and wrap. With
        // 1000 frames, "250" gives 250 and "1000" fails.
        if (used != line.size() || line[0] == '-' || value >= frames)
            FailAt(file, "the loop point must be a frame number 0 ... " + std::to_string(frames - 1),
                   lineNumber);
        return std::size_t(value);
    }
    // A file of only comments or blank lines is an error, not loop frame 0.
    FailAt(file, "holds no loop point");
}

// Points a delta-coded member's loop at `frame`: its byte offset and the
// predictors the decoder has reached just before it.
void SetLoopPoint(std::vector<std::uint8_t>& member, std::size_t frame, const fs::path& source) {
    auto header = ReadWadyHeader(member);
    // The member is decoded in full so the loop predictors come from the decoder's own output.
    auto decoded = DecodeWadyDeltaFile(member);
    if (!header || !decoded) FailAt(source, "the encoded track does not decode (internal error)");
    // loopStart counts interleaved samples, so stereo frame 10 gives 20.
    header->loopStart = std::uint32_t(frame * header->channels);
    header->loopPredictors = {0, 0};
    // Frame 0 loops to the start with zero predictors. Otherwise each channel takes the
    // little-endian 16-bit sample of the frame before: stereo frame 10 reads channel 1 at byte ((9
    // × 2) + 1) × 2 = 38.
    if (frame > 0) {
        for (std::size_t c = 0; c < header->channels; ++c) {
            const std::size_t at = ((frame - 1) * header->channels + c) * 2;
            header->loopPredictors[c] = std::int16_t(decoded->pcm[at] | (decoded->pcm[at + 1] << 8));
        }
    }
    ByteWriter out;
    WriteWadyHeader(out, *header);
    // Only the header bytes at the start of the member are overwritten; the coded samples after
    // them stay as encoded.
    std::copy(out.data().begin(), out.data().end(), member.begin());
}

// The engine plays music track n as the member "M" followed by two digits.
bool IsTrackName(const std::string& name) {
    // The name is already upper-cased, so "m05.wav" passes as M05. M00, M1 and M100 fail.
    return name.size() == 3 && name[0] == 'M' && std::isdigit(static_cast<unsigned char>(name[1])) &&
           std::isdigit(static_cast<unsigned char>(name[2])) && name != "M00";
}

void BuildMusic(const fs::path& dir, ArchiveContents& music) {
    for (const fs::path& file : SourceFiles(dir, {".wav"})) {
        const std::string name = MemberNameOf(file, 255);
        if (!IsTrackName(name)) FailAt(file, "music tracks are named M01 ... M99 (the script plays track n)");
        const WaveData wave = ReadWave(file);
        // Frames count samples per channel, and the loop frame must be below this number.
        const std::size_t frames = wave.samples.size() / std::size_t(wave.channels);
        std::vector<std::uint8_t> member =
            EncodeWadyDelta(wave.samples, wave.channels, wave.samplesPerSecond);
        SetLoopPoint(member, LoopFrame(file, frames), file);
        music.add(file, name, std::move(member));
    }
}

void BuildVoices(const fs::path& dir, ArchiveContents& voices) {
    for (const fs::path& file : SourceFiles(dir, {".ogg", ".wav"})) {
        const std::string name = MemberNameOf(file, 255);
        std::vector<std::uint8_t> member;
        if (LowerCase(file.extension().string()) == ".wav") {
            const WaveData wave = ReadWave(file);
            member = EncodeOggVorbis(wave.samples, wave.channels, wave.samplesPerSecond);
        } else {
            member = ReadSource(file);
            // An .ogg is stored as read once it decodes as a voice; a .wav is encoded to Ogg
            // Vorbis. A .wav and an .ogg with the same stem collide in add.
            if (!DecodeOggVoice(member)) FailAt(file, "not an Ogg Vorbis voice of one or two channels");
        }
        voices.add(file, name, std::move(member));
    }
}

// --- Output ------------------------------------------------------------------

struct OutputArchive {
    const char* fileName;
    ArchiveLayout layout;
    bool alwaysWritten;  // the engine cannot start without it
    ArchiveContents contents;
};

// Archives are written in list order, each through an atomic write. A failure stops the build,
// leaving the archives written before it in place.
void WriteArchives(const fs::path& outDir, std::vector<OutputArchive>& archives) {
    PosixFileSystem files;
    if (!files.MakeDirectories(outDir.string())) FailAt(outDir, "cannot create the output folder");
    for (OutputArchive& archive : archives) {
        const fs::path path = outDir / archive.fileName;
        // Archives marked alwaysWritten are written even when they have no members.
        if (archive.contents.empty() && !archive.alwaysWritten) {
            // An archive left from an earlier build would still be read.
            files.RemoveFile(path.string());
            continue;
        }
        std::string error;
        // Width 0 is passed for every archive, the same as archive pack without --name-width.
        auto bytes = WriteArchive(archive.layout, archive.contents.entries(), 0, error);
        if (!bytes) FailAt(path, error);
        if (!files.WriteFileAtomic(path.string(), *bytes)) FailAt(path, "cannot write the file");
    }
}

// Each folder animations/NAME (frame pictures, sound.wav, frames.txt) becomes
// the member NAME of the animation archive.
void BuildAnimations(const fs::path& dir, ArchiveContents& contents) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return;
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.is_directory(ec)) folders.push_back(entry.path());
    std::sort(folders.begin(), folders.end());
    for (const fs::path& folder : folders) {
        std::string error;
        auto member = PackAnimationFolder(folder, error);
        if (!member) FailAt(folder, error);
        // The member name comes from the folder name, checked like a file stem.
        contents.add(folder, MemberNameOf(folder, 255), std::move(*member));
    }
}

// Files the engine reads beside the archives (the panic picture) are copied as they are.
void CopyLooseFiles(const fs::path& dir, const fs::path& outDir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        // Only regular files at the top of files/ are copied, overwriting any output file with the
        // same name.
        if (!entry.is_regular_file(ec)) continue;
        fs::copy_file(entry.path(), outDir / entry.path().filename(), fs::copy_options::overwrite_existing,
                      ec);
        if (ec) FailAt(entry.path(), "cannot copy the file");
    }
}

// The movies folder, with any folders inside it, is copied as it is: the
// `movie` command plays files by their path under the game folder.
void CopyMovies(const fs::path& dir, const fs::path& outDir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return;
    fs::create_directories(outDir, ec);
    if (ec) FailAt(outDir, "cannot create the folder");
    // Existing output files are overwritten. Files already in the output movies folder with no
    // source of the same path are left as they are.
    fs::copy(dir, outDir, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) FailAt(dir, "cannot copy the movies: " + ec.message());
}

// Every source folder is read and encoded before WriteArchives runs, so a failing source leaves
// the output folder unchanged. Loose files and movies are copied only after the archives are
// written.
void buildGame(const fs::path& src, const fs::path& out) {
    std::error_code ec;
    if (!fs::is_directory(src, ec)) FailAt(src, "no such game source folder");
    std::vector<OutputArchive> archives;
    // The indexes used below (1 for packed pictures through 7 for animations) follow this push
    // order. A new archive must be appended, or those indexes updated.
    archives.push_back({"vx_data.vlm", ArchiveLayout::Script, true, BuildScripts(src / "scripts")});
    // vx_gra is written even when empty, while vx_gjp is removed when there are no JPEG pictures.
    archives.push_back({"vx_gra.vlm", ArchiveLayout::Sized, true, {}});
    archives.push_back({"vx_gjp.vlm", ArchiveLayout::Sized, false, {}});
    BuildPictures(src / "pictures", archives[1].contents, archives[2].contents);
    archives.push_back({"vx_se0.vlm", ArchiveLayout::Sized, false, {}});
    archives.push_back({"vx_se2.vlm", ArchiveLayout::Sized, false, {}});
    BuildEffects(src / "effects", archives[3].contents, archives[4].contents);
    archives.push_back({"vx_bgm.vlm", ArchiveLayout::Sized, false, {}});
    BuildMusic(src / "music", archives[5].contents);
    archives.push_back({"vx_ogg1.vlm", ArchiveLayout::Sized, false, {}});
    BuildVoices(src / "voices", archives[6].contents);
    archives.push_back({"vx_anim.vlm", ArchiveLayout::Sized, false, {}});
    BuildAnimations(src / "animations", archives[7].contents);
    WriteArchives(out, archives);
    CopyLooseFiles(src / "files", out);
    CopyMovies(src / "movies", out / "movies");
}

}  // namespace

// Returns 1 and prints the message for a BuildFailure. Other exceptions are not caught here.
int RunBuildGame(const std::vector<std::string>& args) {
    if (args.size() != 2) return UsageError("build-game", "build-game takes SRC_DIR and OUT_DIR");
    try {
        buildGame(args[0], args[1]);
    } catch (const BuildFailure& failure) {
        std::fprintf(stderr, "vellum-tool: %s\n", failure.what());
        return 1;
    }
    return 0;
}

}  // namespace vellum::tool
