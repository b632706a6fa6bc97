// vellum-tool anim pack|unpack: animation entries to and from a folder of
// frame pictures, a sound and a frame list.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "anim_pack.h"
#include "graphics/animation_entry.h"
#include "graphics/jpeg_picture.h"
#include "platform/png_writer.h"
#include "platform/posix/posix_file_system.h"
#include "png_reader.h"
#include "sound/wady.h"
#include "sound/wady_encoder.h"
#include "sound/wave_file.h"
#include "tool_commands.h"

namespace vellum::tool {
namespace fs = std::filesystem;
namespace {

// Quality used only when a frame comes from a PNG file. JPEG frame files are stored unchanged.
constexpr int kJpegQuality = 90;
constexpr std::uint32_t kDefaultPeriodMs = 100;

// Zero-pads the index to three digits, so 7 gives "007" and 42 gives "042". The pack loop stops at
// 999, so a longer index never reaches here from that loop.
std::string FrameStem(std::size_t i) {
    std::string digits = std::to_string(i);
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return digits;
}

// Frame i as JPEG bytes, from NNN.jpg as it is or NNN.png encoded; nothing
// when neither file is there.
std::optional<std::vector<std::uint8_t>> FrameJpeg(const fs::path& dir, std::size_t i, Surface& size,
                                                   std::string& error) {
    PosixFileSystem files;
    // When both NNN.jpg and NNN.png exist, the .jpg wins and the .png is never read.
    const fs::path jpg = dir / (FrameStem(i) + ".jpg"), png = dir / (FrameStem(i) + ".png");
    std::error_code ec;
    // The JPEG is decoded only to check it and to fill `size`. The entry stores the file's own
    // bytes.
    if (fs::exists(jpg, ec)) {
        auto bytes = files.ReadFile(jpg.string());
        if (!bytes || !DecodeJpegPicture(*bytes, size)) {
            error = jpg.string() + ": not a readable JPEG picture";
            // Failure is an empty vector with `error` set, not nullopt. The caller reads nullopt
            // as the end of the frame sequence.
            return std::vector<std::uint8_t>{};
        }
        return bytes;
    }
    if (!fs::exists(png, ec)) return std::nullopt;
    if (!ReadPngPicture(png.string(), size, error)) {
        error = png.string() + ": " + error;
        return std::vector<std::uint8_t>{};
    }
    auto bytes = EncodeJpegPicture(size, kJpegQuality);
    // An empty encoding comes back with `error` set, so the caller treats it like the other
    // failures.
    if (bytes.empty()) error = png.string() + ": the JPEG encoder refused the picture";
    return bytes;
}

// frames.txt: "period=MS" and one "type,dx,dy" line per frame.
bool ReadFrameList(const fs::path& file, AnimationSource& source, std::string& error) {
    std::ifstream in(file);
    // A frames.txt that cannot be opened, including an absent one, keeps the current period and
    // leaves every frame a key frame at (0, 0).
    if (!in) return true;
    std::string line;
    std::size_t frame = 0, lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::string where = file.string() + ":" + std::to_string(lineNumber) + ": ";
        long period = 0;
        // A period line may come anywhere and does not use up a frame. A later period line
        // overrides an earlier one.
        if (std::sscanf(line.c_str(), "period=%ld", &period) == 1) {
            if (period < 1 || period > 60000) return error = where + "the period is 1 ... 60000 ms", false;
            source.periodMs = std::uint32_t(period);
            continue;
        }
        int type = 0, dx = 0, dy = 0;
        char rest = 0;
        // The trailing %c matches only when something follows the third number. sscanf then
        // returns 4 and the line is refused: "1,-4,2" sets type 1, dx -4, dy 2, while "1,-4,2x"
        // fails.
        if (std::sscanf(line.c_str(), "%d,%d,%d%c", &type, &dx, &dy, &rest) != 3 || type < 0 || type > 2 ||
            dx < -32768 || dx > 32767 || dy < -32768 || dy > 32767)
            return error = where + "expected type,dx,dy with type 0, 1 or 2", false;
        // Fewer lines than pictures is allowed, and the remaining frames keep their defaults.
        if (frame >= source.frames.size()) return error = where + "more lines than frame pictures", false;
        AnimationSource::Frame& f = source.frames[frame++];
        f.type = std::uint16_t(type);
        f.dx = std::int16_t(dx);
        f.dy = std::int16_t(dy);
    }
    return true;
}

int Pack(const std::string& dir, const std::string& memberPath) {
    std::string error;
    const auto entry = PackAnimationFolder(dir, error);
    if (!entry) return Fail(error);
    PosixFileSystem files;
    if (!files.WriteFileAtomic(memberPath, *entry)) return Fail(memberPath + ": cannot write the file");
    return 0;
}

int Unpack(const std::string& memberPath, const std::string& dir) {
    PosixFileSystem files;
    const auto bytes = files.ReadFile(memberPath);
    if (!bytes) return Fail(memberPath + ": cannot read the file");
    std::string reason;
    const auto entry = ReadAnimationEntry(*bytes, &reason);
    if (!entry) return Fail(memberPath + ": not an animation entry (" + reason + ")");
    std::error_code ec;
    // Errors here are swallowed into ec. A folder that could not be made shows up when the first
    // PNG write fails.
    fs::create_directories(dir, ec);
    std::ostringstream list;
    list << "period=" << entry->periodMs << "\n";
    for (std::size_t i = 0; i < entry->frames.size(); ++i) {
        const AnimationFrame& f = entry->frames[i];
        Surface picture;
        // Every frame is written as PNG, including frames packed from JPEG files. Packing this
        // folder again therefore re-encodes each one.
        if (!DecodeJpegPicture(AnimationFrameBytes(*entry, *bytes, i), picture))
            return Fail(memberPath + ": frame " + std::to_string(i) + " is not a readable JPEG picture");
        const std::string png = (fs::path(dir) / (FrameStem(i) + ".png")).string();
        if (!WritePng(png, picture.View())) return Fail(png + ": cannot write the PNG file");
        list << f.type << "," << f.dx << "," << f.dy << "\n";
    }
    const auto sound = AnimationSoundBytes(*entry, *bytes);
    // An empty sound span means the entry has no sound, and no sound.wav is written.
    if (!sound.empty()) {
        const auto decoded = DecodeWadyDeltaFile(sound);
        if (!decoded) return Fail(memberPath + ": the sound is not a delta-coded WADY sound");
        const std::string wav = (fs::path(dir) / "sound.wav").string();
        if (!files.WriteFileAtomic(wav, WriteWaveFile(decoded->format, decoded->pcm)))
            return Fail(wav + ": cannot write the file");
    }
    const std::string text = list.str();
    const std::string listPath = (fs::path(dir) / "frames.txt").string();
    if (!files.WriteFileAtomic(listPath, std::vector<std::uint8_t>(text.begin(), text.end())))
        return Fail(listPath + ": cannot write the file");
    return 0;
}

}  // namespace

// Callers must pass an empty `error`, because FrameJpeg reports failure only through it; text
// already there would end the pack at frame 0. Frames are taken from 000 upward until the first
// missing number: with 000, 001 and 003 present, the entry holds two frames and 003 is ignored.
std::optional<std::vector<std::uint8_t>> PackAnimationFolder(const fs::path& dir, std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return error = dir.string() + ": no such folder", std::nullopt;
    AnimationSource source;
    source.periodMs = kDefaultPeriodMs;
    for (std::size_t i = 0; i < 1000; ++i) {
        Surface picture;
        auto jpeg = FrameJpeg(dir, i, picture, error);
        if (!jpeg) break;
        if (!error.empty()) return std::nullopt;
        // The stored size comes from frame 0 only; the other frames' sizes are not compared with
        // it.
        if (i == 0) {
            source.storedWidth = picture.width();
            source.storedHeight = picture.height();
        }
        source.frames.push_back({kAnimationKeyFrame, 0, 0, std::move(*jpeg)});
    }
    if (source.frames.empty())
        return error = dir.string() + ": no frame pictures (000.png or 000.jpg)", std::nullopt;
    // The frame list is read after the pictures because each of its lines fills a frame that must
    // already exist.
    if (!ReadFrameList(dir / "frames.txt", source, error)) return std::nullopt;
    const fs::path wavPath = dir / "sound.wav";
    if (fs::exists(wavPath, ec)) {
        PosixFileSystem files;
        const auto bytes = files.ReadFile(wavPath.string());
        if (!bytes) return error = wavPath.string() + ": cannot read the file", std::nullopt;
        const auto wave = ReadWaveFile(*bytes, error);
        if (!wave) return error = wavPath.string() + ": " + error, std::nullopt;
        if (wave->samples.empty())
            return error = wavPath.string() + ": the wave holds no samples", std::nullopt;
        source.sound = EncodeWadyDelta(wave->samples, wave->channels, wave->samplesPerSecond);
    }
    return WriteAnimationEntry(source);
}

// Takes the sub-command and then exactly two paths: pack DIR ENTRY, or unpack ENTRY DIR.
int RunAnimCommand(const std::vector<std::string>& args) {
    if (args.empty()) return UsageError("anim", "anim needs pack or unpack");
    if (args[0] != "pack" && args[0] != "unpack")
        return UsageError("anim", "unknown anim command '" + args[0] + "'");
    if (args.size() != 3) return UsageError("anim", "anim " + args[0] + " takes two paths");
    return args[0] == "pack" ? Pack(args[1], args[2]) : Unpack(args[1], args[2]);
}

}  // namespace vellum::tool
