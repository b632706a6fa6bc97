// vellum_fuzz_seeds SOURCE_DIR OUT_DIR: writes a seed corpus for every fuzz
// target into OUT_DIR/<target>/, made by the project's own writers (archives,
// packed pictures, WADY, Ogg Vorbis, scripts) and libjpeg-turbo's encoder, so
// that fuzzing starts from inputs that get past every header and magic. The
// demo game's scripts (SOURCE_DIR/games/demo/scripts) seed the script readers.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <jpeglib.h>  // after <cstdio>: it needs FILE and size_t

#include "graphics/animation_entry.h"
#include "graphics/jpeg_picture.h"
#include "graphics/packed_picture_encoder.h"
#include "graphics/stage_layers.h"
#include "graphics/surface.h"
#include "platform/posix/iconv_text_codec.h"
#include "resources/archive_format.h"
#include "resources/script_member.h"
#include "resources/script_text.h"
#include "save/slot_file.h"
#include "save/system_data.h"
#include "script/load_script.h"
#include "sound/ogg_voice.h"
#include "sound/wady_encoder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Collects every seed under root/target/name and tallies them, so main can report a count and fail
// the run once any write went wrong; later writes still go ahead after a failure.
class SeedWriter {
  public:
    explicit SeedWriter(fs::path root) : root_(std::move(root)) {}

    // An empty seed is refused, flagged as a failure and left out of the count, so a writer or
    // script that produced nothing makes the whole run exit with 1.
    void write(const std::string& target, const std::string& name, const Bytes& bytes) {
        if (bytes.empty()) {
            std::cerr << "vellum_fuzz_seeds: " << target << "/" << name << " came out empty\n";
            failed_ = true;
            return;
        }
        const fs::path dir = root_ / target;
        // The no-error_code overload throws on failure, which stops the run rather than flagging
        // it.
        fs::create_directories(dir);
        std::ofstream out(dir / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Catches both a file that would not open and a short write; the count below still goes up
        // in that case.
        if (!out) failed_ = true;
        ++count_;
    }
    // Takes the string's characters as bytes, with no terminator added.
    void write(const std::string& target, const std::string& name, const std::string& text) {
        write(target, name, Bytes(text.begin(), text.end()));
    }
    // Sticky: once set, it stays true for the rest of the run.
    bool failed() const { return failed_; }
    int count() const { return count_; }

  private:
    fs::path root_;
    bool failed_ = false;
    int count_ = 0;
};

// --- Pictures ----------------------------------------------------------------

// A picture with some of everything encoders meet: gradients, an edge, noise.
vellum::Surface TestPicture(int width, int height, std::uint32_t seed) {
    vellum::Surface picture(width, height);
    // The seed only varies the noise stream, so pictures of one size but different seeds share
    // their gradients.
    std::uint32_t noise = seed * 2654435761u + 1;
    for (int y = 0; y < height; ++y) {
        // Pixels are three bytes each, hence the step of 3.
        std::uint8_t* p = picture.row(y);
        for (int x = 0; x < width; ++x, p += 3) {
            // The noise advances on every pixel, including the flat left half, so each right-half
            // value depends on its position as well as the seed.
            noise = noise * 1103515245u + 12345u;
            // max(1, width - 1) keeps a one-pixel-wide picture from dividing by zero; for width 7,
            // x = 3 gives 127 and x = 6 gives 255.
            p[0] = std::uint8_t(x * 255 / std::max(1, width - 1));
            p[1] = std::uint8_t(y * 255 / std::max(1, height - 1));
            p[2] = std::uint8_t(x < width / 2 ? 40 : (noise >> 24));
        }
    }
    return picture;
}

// The forms the engine cuts pictures into: a character with its mask on the
// right half, a window picture with its opacity below, a flat background.
vellum::Surface CharacterPicture(int width, int height) {
    vellum::Surface picture = TestPicture(width * 2, height, 7);
    for (int y = 0; y < height; ++y) {
        // Starts at column `width`, the first pixel of the right half.
        std::uint8_t* mask = picture.row(y) + width * 3;
        for (int x = 0; x < width; ++x) {
            const int dx = x - width / 2, dy = y - height / 2;
            // Inside the ellipse is 255 and outside is 0; for 20 by 24, the point (0,12) gives 400
            // < 480 and is inside, while (0,0) gives 544 and is outside.
            const std::uint8_t v = dx * dx * 4 + dy * dy < width * height ? 255 : 0;
            mask[x * 3] = mask[x * 3 + 1] = mask[x * 3 + 2] = v;
        }
    }
    return picture;
}

// The top half is flat brown; the bottom half is a grey ramp of x * 16, capped at 255.
vellum::Surface WindowPicture(int width, int height) {
    vellum::Surface picture(width, height * 2);
    for (int y = 0; y < height * 2; ++y) {
        std::uint8_t* p = picture.row(y);
        for (int x = 0; x < width; ++x, p += 3) {
            // With width 16, the last column reaches 240, so the ramp never hits its cap here.
            const std::uint8_t v = y < height ? 80 : std::uint8_t(std::min(255, x * 16));
            p[0] = v;
            p[1] = y < height ? 48 : v;
            p[2] = y < height ? 32 : v;
        }
    }
    return picture;
}

// 24-bit bitmaps, as the panic picture comes.
void BmpSeeds(SeedWriter& seeds) {
    seeds.write("bmp_picture", "pixel", vellum::EncodeBmp(TestPicture(1, 1, 1)));
    seeds.write("bmp_picture", "gradient", vellum::EncodeBmp(TestPicture(7, 5, 2)));
}

// Seven pictures times two delta choices times two run choices gives 28 seeds, named for example
// "flat-delta_always-runs_never".
void PackedPictureSeeds(SeedWriter& seeds) {
    using vellum::PackedStageChoice;
    // A single-colour surface, so run coding has long runs to find.
    vellum::Surface flat(48, 40);
    flat.fill(200, 120, 40);
    const std::vector<std::pair<std::string, vellum::Surface>> pictures = {
        {"pixel", TestPicture(1, 1, 1)},         {"gradient", TestPicture(7, 5, 2)},
        {"noise", TestPicture(32, 24, 3)},       {"flat", flat},
        {"character", CharacterPicture(20, 24)}, {"window", WindowPicture(16, 8)},
        {"tall", TestPicture(2, 90, 4)},
    };
    const std::pair<const char*, PackedStageChoice> choices[] = {
        {"never", PackedStageChoice::Never},
        {"always", PackedStageChoice::Always},
    };
    for (const auto& [name, picture] : pictures)
        for (const auto& [deltaName, delta] : choices)
            for (const auto& [runName, run] : choices) {
                // Holds the delta choice first and the run choice second.
                const vellum::PackedPictureOptions options{delta, run};
                seeds.write("packed_picture", name + "-delta_" + deltaName + "-runs_" + runName,
                            vellum::EncodePackedPicture(picture.View(), options));
            }
}

// The encoder settings our own writer never uses, straight from libjpeg-turbo.
struct JpegForm {
    const char* name;
    int width, height;
    bool grey;
    bool progressive;
    // Only applied to colour forms; the other components keep the defaults that jpeg_set_defaults
    // gives them.
    int horizontalSampling, verticalSampling;  // of the first component
    // Copied into restart_in_rows; 0 leaves restart markers off.
    int restartRows;
    bool arithmetic;
    bool optimize;
};

// Encodes a TestPicture, seeded with the form's width, into a memory buffer.
Bytes EncodeJpegForm(const JpegForm& form) {
    const vellum::Surface picture = TestPicture(form.width, form.height, std::uint32_t(form.width));
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The standard handler ends the process on a libjpeg error.
    info.err = jpeg_std_error(&errors);  // the settings here are all valid: no error path
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates `buffer` and sets `size` as it writes; both are read only after
    // jpeg_finish_compress.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(form.width);
    info.image_height = JDIMENSION(form.height);
    info.input_components = form.grey ? 1 : 3;
    // Colour rows go to libjpeg as BGR; grey rows are rebuilt from each pixel's middle byte below.
    info.in_color_space = form.grey ? JCS_GRAYSCALE : JCS_EXT_BGR;
    // Must follow in_color_space, because the defaults are chosen from it; the settings after it
    // override those defaults.
    jpeg_set_defaults(&info);
    // TRUE forces baseline-compatible quantisation tables.
    jpeg_set_quality(&info, 75, TRUE);
    if (!form.grey) {
        info.comp_info[0].h_samp_factor = form.horizontalSampling;
        info.comp_info[0].v_samp_factor = form.verticalSampling;
    }
    if (form.progressive) jpeg_simple_progression(&info);
    info.restart_in_rows = form.restartRows;
    info.arith_code = form.arithmetic ? TRUE : FALSE;
    info.optimize_coding = form.optimize ? TRUE : FALSE;
    // TRUE writes a complete interchange stream with all of its tables.
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> grey(std::size_t(form.width));
    while (info.next_scanline < info.image_height) {
        const std::uint8_t* source = picture.row(int(info.next_scanline));
        if (form.grey)
            for (int x = 0; x < form.width; ++x) grey[std::size_t(x)] = source[x * 3 + 1];
        // JSAMPROW is non-const, but libjpeg only reads rows passed to jpeg_write_scanlines.
        JSAMPROW row = const_cast<JSAMPROW>(form.grey ? grey.data() : source);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // The bytes are copied out before the compressor is destroyed and the libjpeg buffer is freed.
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

void JpegSeeds(SeedWriter& seeds) {
    // With the component defaults, a first-component sampling of 2,2 gives 4:2:0, 2,1 gives 4:2:2,
    // 1,2 gives 4:4:0 and 1,1 gives 4:4:4.
    const JpegForm forms[] = {
        {"baseline-420", 16, 16, false, false, 2, 2, 0, false, false},
        {"baseline-444-odd", 17, 9, false, false, 1, 1, 0, false, false},
        {"baseline-422", 33, 20, false, false, 2, 1, 0, false, true},
        {"baseline-440", 10, 33, false, false, 1, 2, 0, false, false},
        {"restarts", 40, 40, false, false, 2, 2, 1, false, false},
        {"progressive-420", 24, 18, false, true, 2, 2, 0, false, false},
        {"progressive-odd", 13, 7, false, true, 1, 1, 0, false, false},
        {"progressive-grey", 21, 11, true, true, 1, 1, 0, false, false},
        {"grey", 9, 9, true, false, 1, 1, 0, false, false},
        {"grey-pixel", 1, 1, true, false, 1, 1, 0, false, false},
        {"pixel", 1, 1, false, false, 2, 2, 0, false, false},
        {"arithmetic", 16, 8, false, false, 2, 2, 0, true, false},
        {"arithmetic-progressive", 12, 12, false, true, 2, 2, 0, true, false},
        {"wide", 100, 2, false, false, 2, 2, 0, false, false},
    };
    // Fourteen encoder forms, each written under its own name.
    for (const JpegForm& form : forms) seeds.write("jpeg_picture", form.name, EncodeJpegForm(form));
    // What the game builder writes.
    seeds.write("jpeg_picture", "builder-colour", vellum::EncodeJpegPicture(TestPicture(20, 15, 9), 90));
    seeds.write("jpeg_picture", "builder-grey",
                vellum::EncodeJpegPicture(TestPicture(20, 15, 9), 90, vellum::JpegChannels::BlueAsGrey));
}

// --- Animations --------------------------------------------------------------

// Entries as the tool packs them: key, partial and catch-up frames, with and
// without a sound.
void AnimationSeeds(SeedWriter& seeds) {
    vellum::AnimationSource source;
    source.periodMs = 33;
    source.storedWidth = 20;
    source.storedHeight = 15;
    // A full 20 by 15 key frame, an 8 by 8 partial frame with the values 4 and -2, and a catch-up
    // frame with no picture bytes.
    source.frames = {
        {vellum::kAnimationKeyFrame, 0, 0, vellum::EncodeJpegPicture(TestPicture(20, 15, 3), 80)},
        {vellum::kAnimationPartialFrame, 4, -2, vellum::EncodeJpegPicture(TestPicture(8, 8, 5), 80)},
        {vellum::kAnimationCatchUpFrame, 0, 0, {}}};
    seeds.write("animation_entry", "three-frames", vellum::WriteAnimationEntry(source));
    // A short sound that is just the WADY tag followed by zeros.
    source.sound = {'W', 'A', 'D', 'Y', 0, 0, 0, 0};
    seeds.write("animation_entry", "with-sound", vellum::WriteAnimationEntry(source));
    // Keeps only the key frame for the last seed; the sound is cleared, so that seed has none.
    source.frames.resize(1);
    source.sound.clear();
    seeds.write("animation_entry", "one-frame", vellum::WriteAnimationEntry(source));
}

// --- Sounds ------------------------------------------------------------------

// A voice-like tone pattern, `seconds` long, ending in silence.
std::vector<std::int16_t> ToneSamples(int channels, int rate, double seconds, bool silentTail) {
    const std::size_t frames = std::size_t(rate * seconds);
    std::vector<std::int16_t> samples(frames * std::size_t(channels));
    std::uint32_t noise = 12345;
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        // With silentTail set, frames past two thirds of the length are zeros.
        const bool quiet = silentTail && i > frames * 2 / 3;
        for (int c = 0; c < channels; ++c) {
            noise = noise * 1103515245u + 12345u;
            const double tone = std::sin(2 * M_PI * (220 + 110 * c) * t) * 9000 +
                                std::sin(2 * M_PI * 1760 * t) * 2000 + double(int(noise >> 20) - 2048);
            samples[i * std::size_t(channels) + std::size_t(c)] = quiet ? 0 : std::int16_t(tone);
        }
    }
    return samples;
}

struct SoundForm {
    const char* name;
    int channels, rate;
    double seconds;
};

constexpr SoundForm kSoundForms[] = {
    {"mono-short", 1, 22050, 0.02},      {"stereo-short", 2, 22050, 0.02}, {"mono-long", 1, 8000, 1.6},
    {"stereo-long", 2, 11025, 1.2},      {"mono-44k", 1, 44100, 0.1},      {"stereo-44k", 2, 44100, 0.05},
    {"single-sample", 1, 22050, 0.0001},
};

void SoundSeeds(SeedWriter& seeds) {
    for (const SoundForm& form : kSoundForms) {
        auto samples = ToneSamples(form.channels, form.rate, form.seconds, false);
        // If a form would yield no frames, one frame of 1000 per channel is used instead, so no
        // empty seed is written.
        if (samples.empty()) samples.assign(std::size_t(form.channels), 1000);
        // Each form is encoded both ways, going to two separate targets.
        seeds.write("wady_block", form.name, vellum::EncodeWadyBlock(samples, form.channels, form.rate));
        seeds.write("wady_delta", form.name, vellum::EncodeWadyDelta(samples, form.channels, form.rate));
    }
    // Voices: long ones cross the length from which the silent tail is trimmed.
    const SoundForm voices[] = {
        {"mono-short", 1, 22050, 0.05}, {"stereo-short", 2, 22050, 0.05}, {"mono-long", 1, 22050, 1.0},
        {"stereo-long", 2, 11025, 1.0}, {"mono-8k", 1, 8000, 0.3},        {"stereo-48k", 2, 48000, 0.05},
    };
    for (const SoundForm& form : voices) {
        const auto samples = ToneSamples(form.channels, form.rate, form.seconds, true);
        // Quality 0.0 for every voice; the two seeds below reuse one tone at -0.1 and 1.0.
        seeds.write("ogg_voice", form.name, vellum::EncodeOggVorbis(samples, form.channels, form.rate, 0.0f));
    }
    const auto low = ToneSamples(1, 11025, 0.2, false);
    seeds.write("ogg_voice", "low-quality", vellum::EncodeOggVorbis(low, 1, 11025, -0.1f));
    seeds.write("ogg_voice", "high-quality", vellum::EncodeOggVorbis(low, 1, 11025, 1.0f));
}

// --- Scripts, definitions, expressions ---------------------------------------

// Small scripts for what the demo does not show: flow, blocks, choices,
// variables, inline tags and the click waits.
const std::vector<std::pair<const char*, const char*>> kScripts = {
    {"flow", "!V001=3\n*loop\n!V001=V001-1\n@if (V001>0) loop\n@go done\nnever\n*done\n@call SUB\n@end\n"},
    {"blocks",
     "!F001=1\n@if (F001==1) !V002=7\n{\nskipped\n}\n@cjmp V002\n:1\none\n:7\nseven\n;\n"
     "@calc V003=V002*2+R10\n"},
    {"text",
     ">茜\n「[col 1]色[col 0]と[wait 3]待ち[?V001]と[$S01]」\n\\\n[1]半角[2]全角\n=\n+\n~\n"
     "[delay 2]ゆっくり%20。\n@clrb 5R\n"},
    {"choices",
     "@select\n:はい,yes\n:いいえ,no\n*yes\n!V010=1\n@go end\n*no\n!V010=2\n*end\n@string 1,名前\n"},
    {"stage",
     "@gra ASKY,1\n@spr BAKANE,7\n@bg BG01,2\n@se SE_CHIME\n@music 1\n@cv V01\n@grb 2\n"
     "@win_close\n@win_open\n@sleep 3\n@fadeout\n@fadein\n@shake 2\n"},
    {"modes", "@mode 1\n@rec\n@mark 1\n@save\n@load\n@chain SUB\n"},
};

// UTF-8 script text to its loaded form (Shift-JIS lines, each ended by a zero).
Bytes LoadedScript(vellum::TextCodec& codec, const std::string& utf8, const std::string& name) {
    vellum::ScriptTextError error;
    auto stored = vellum::EncodeScriptText(utf8, codec, error);
    if (!stored) {
        std::cerr << "vellum_fuzz_seeds: " << name << ":" << error.line << ": " << error.reason << "\n";
        return {};
    }
    // Turns the stored text into the loaded form that the readers take.
    vellum::NegateBytes(*stored);
    return *stored;
}

// Binary mode keeps the bytes as they are; an unreadable file yields an empty string.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The effect reader's input is a name, a 0 byte and the loaded script: one
// seed for every sequence the demo defines, and one for a name it lacks.
void EffectSeeds(SeedWriter& seeds, const Bytes& loaded) {
    std::vector<std::string> names = {"MISSING"};
    // Walks the zero-ended lines; a line such as ":FADE" adds the name FADE, while a bare ":" adds
    // nothing.
    for (std::size_t start = 0; start < loaded.size();) {
        std::size_t end = start;
        while (end < loaded.size() && loaded[end] != 0) ++end;
        if (end > start + 1 && loaded[start] == ':')
            names.emplace_back(loaded.begin() + std::ptrdiff_t(start + 1),
                               loaded.begin() + std::ptrdiff_t(end));
        // Steps past the zero byte; a last line without one ends the loop all the same.
        start = end + 1;
    }
    for (const std::string& name : names) {
        Bytes input(name.begin(), name.end());
        input.push_back(0);
        input.insert(input.end(), loaded.begin(), loaded.end());
        // "MISSING" comes first, giving the seed demo-MISSING.
        seeds.write("effect_script", "demo-" + name, input);
    }
}

void ScriptSeeds(SeedWriter& seeds, const fs::path& demoScripts) {
    vellum::IconvTextCodec codec;
    std::vector<fs::path> files;
    // Only .txt files are used.
    for (const auto& entry : fs::directory_iterator(demoScripts))
        if (entry.path().extension() == ".txt") files.push_back(entry.path());
    // directory_iterator has no set order; sorting keeps seed names and the archive member order
    // stable between runs.
    std::sort(files.begin(), files.end());
    std::vector<vellum::ArchiveEntry> members;
    for (const fs::path& file : files) {
        const std::string name = file.stem().string();
        const Bytes loaded = LoadedScript(codec, ReadText(file), name);
        // The effect script also falls through to script_interpreter below, so it gets both kinds
        // of seed.
        if (name == "effect") EffectSeeds(seeds, loaded);
        const bool mapScreens = name == "seltree" || name == "mapctrl";
        const bool rollScript = name == "staffroll" || name == "credits";
        // _config goes to the definition reader; seltree and mapctrl go to the map screens;
        // staffroll and credits go to the roll reader; everything else goes to the interpreter.
        seeds.write(name == "_config" ? "game_definition"
                    : mapScreens      ? "map_screen_files"
                    : rollScript      ? "roll_script"
                                      : "script_interpreter",
                    "demo-" + name, loaded);
        Bytes stored = loaded;
        // Archive members get NegateBytes applied once more to the loaded bytes.
        vellum::NegateBytes(stored);
        members.push_back({name, stored});
    }
    for (const auto& [name, text] : kScripts)
        seeds.write("script_interpreter", name, LoadedScript(codec, text, name));
    // Both definition seeds are passed through LoadedScript like the demo scripts.
    seeds.write("game_definition", "minimal",
                LoadedScript(codec, "TITLE:t\nGAME_ID:g\nMOJI_MAX_X:40\nNAME:1,茜,GAB\nEND\n", "minimal"));
    seeds.write("game_definition", "bad-numbers",
                LoadedScript(codec, "TXW_OFS_X:x\nFONT_SIZE:99999999999\nNAME:60,x,ZZZ\nCFG_VOL1:1,2,3\n",
                             "bad-numbers"));

    // Archives of both layouts, as build-game writes them and with other name widths.
    std::string error;
    // Names of one, four and fourteen bytes, the four-byte one using high bytes, with bodies of 3,
    // 1 and 40 bytes.
    const std::vector<vellum::ArchiveEntry> small = {
        {"A", {1, 2, 3}}, {"\x82\xa0\x82\xa2", {4}}, {"LONGER_NAME_01", Bytes(40, 7)}};
    // The third argument is 0 for every archive except sized-wide, which passes 32.
    const std::vector<std::pair<std::string, std::optional<Bytes>>> archives = {
        {"script-demo", vellum::WriteArchive(vellum::ArchiveLayout::Script, members, 0, error)},
        {"script-small", vellum::WriteArchive(vellum::ArchiveLayout::Script, small, 0, error)},
        {"script-empty", vellum::WriteArchive(vellum::ArchiveLayout::Script, {}, 0, error)},
        {"sized-fitting", vellum::WriteArchive(vellum::ArchiveLayout::Sized, small, 0, error)},
        {"sized-wide", vellum::WriteArchive(vellum::ArchiveLayout::Sized, small, 32, error)},
        {"sized-empty", vellum::WriteArchive(vellum::ArchiveLayout::Sized, {}, 0, error)},
    };
    for (const auto& [name, bytes] : archives) {
        // A failed archive becomes an empty seed, which SeedWriter also counts as a failure.
        if (!bytes) std::cerr << "vellum_fuzz_seeds: archive " << name << ": " << error << "\n";
        seeds.write("archive_directory", name, bytes.value_or(Bytes{}));
    }
}

// Seeds are named expression-0 to expression-8 in list order, and several sit at the int32 limits.
void ExpressionSeeds(SeedWriter& seeds) {
    const char* expressions[] = {
        "V001=V002+3*4",
        "V001=R10;S026=4;F100=1",
        "(V001==2026&V002>=3000|F001!=0)",
        "V001=P001_&255_|V003_X7",
        "T0001=1;E010=0;G1=V001%7/2",
        "V004=2147483647+1;V005=-2147483648/-1",
        "(S026<=4)",
        "V001=P003",
        "V001=R0",
    };
    int n = 0;
    for (const char* text : expressions)
        seeds.write("expressions", "expression-" + std::to_string(n++), text);
}

// Save slots and the player's system data, as the engine writes them.
void SaveSeeds(SeedWriter& seeds) {
    // The bits set at 999, 12 and 80000 sit in three separate banks.
    vellum::VariableBanks banks;
    banks.E.set(999);
    banks.cg.set(12);
    banks.readMarks.set(80000);
    seeds.write("system_data", "save0", vellum::MergeSystemData(banks, std::nullopt));
    vellum::RecollectionRecords records;
    records.values[1] = 3;
    records.block[0] = 1;
    seeds.write("system_data", "kaiso", vellum::EncodeRecollectionRecords(records));

    vellum::SlotImage slot;
    // The flag and the label mark this as a quick-save slot header.
    slot.header = vellum::MakeSlotHeader({2000, 1, 1, 0, 0, 0}, "title", true, "Quick Save");
    // A resume position of 500 lies within the script size of 1000.
    slot.record[vellum::slot_file::kScriptSize] = 1000;
    slot.record[vellum::slot_file::kResumePosition] = 500;
    slot.record[vellum::slot_file::kDepth] = 2;
    slot.SetName(vellum::slot_file::kRunningScript, "SCENE1");
    seeds.write("slot_file", "slot", vellum::EncodeSlot(slot));
}

}  // namespace

// Exits with 2 on bad arguments, 1 if any seed failed, and 0 otherwise; a failure does not stop
// the generators that follow.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: vellum_fuzz_seeds SOURCE_DIR OUT_DIR\n";
        return 2;
    }
    const fs::path source = argv[1];
    const fs::path out = argv[2];
    std::error_code ec;
    // The error_code overload keeps a missing OUT_DIR from throwing.
    fs::remove_all(out, ec);  // seeds of an older generator never linger
    SeedWriter seeds(out);
    PackedPictureSeeds(seeds);
    BmpSeeds(seeds);
    JpegSeeds(seeds);
    AnimationSeeds(seeds);
    SoundSeeds(seeds);
    // The demo scripts are read from SOURCE_DIR/games/demo/scripts.
    ScriptSeeds(seeds, source / "games" / "demo" / "scripts");
    ExpressionSeeds(seeds);
    SaveSeeds(seeds);
    if (seeds.failed()) return 1;
    std::cout << "vellum_fuzz_seeds: " << seeds.count() << " seeds in " << out.string() << "\n";
    return 0;
}
