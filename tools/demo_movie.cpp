/*
 * Turns one asset line into an MPEG movie file. ColourList reads the per-second colours,
 * DrawMovieFrame paints each picture from the time it stands for, and EncodeMovie checks the sizes
 * and hands 25 pictures per colour to the FFmpeg writer. When notes are given, EncodeMovie also
 * hands the writer one equal slice of the chime's samples after each picture. Every AddPicture and
 * AddSound call comes before Finish.
 */
#include "demo_movie.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/comma_fields.h"
#include "demo_drawing.h"
#include "demo_sounds.h"
#include "platform/ffmpeg/ffmpeg_movie_writer.h"

namespace vellum::tool::demo {

namespace fs = std::filesystem;

namespace {

// Each comma field must be exactly six hex digits, read as RR, GG and BB, so "ff8000" gives 255,
// 128, 0. A trailing empty field is dropped, so "ff8000," yields one colour.
std::vector<Colour> ColourList(const AssetLine& a, const std::string& key) {
    std::vector<Colour> colours;
    const std::string list = a.text(key);
    for (const std::string_view field : SplitAtCommas(list, {.dropEmptyLastField = true})) {
        const std::string item(field);
        if (item.size() != 6 || item.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            a.Fail(key + " must be colours RRGGBB,RRGGBB,...");
        const unsigned long v = std::stoul(item, nullptr, 16);
        colours.push_back({int(v >> 16) & 255, int(v >> 8) & 255, int(v) & 255});
    }
    return colours;
}

// One picture of a movie: the colour of its second (blended into the next
// one's over the second when `blend` is set), and the accent disc crossing
// the whole movie from left to right when one is given.
void DrawMovieFrame(Surface& s, const std::vector<Colour>& colours, double seconds, bool blend,
                    const Colour* accent) {
    // The clamp keeps the final second on the last colour. With three colours at 1.4 s, index is
    // 1, and a blended frame mixes colours 1 and 2 at 0.4.
    const std::size_t index = std::min(std::size_t(seconds), colours.size() - 1);
    Colour c = colours[index];
    if (blend && index + 1 < colours.size()) c = Mix(c, colours[index + 1], seconds - double(index));
    FillRect(s, 0, 0, s.width(), s.height(), c);
    if (!accent) return;
    // t runs from 0 to 1 over the whole movie. The disc centre moves from -r to width + r, so the
    // disc enters and leaves fully off the picture. With height 240, r is 40.
    const double t = seconds / double(colours.size());
    const double r = s.height() / 6.0;
    FillEllipse(s, -r + t * (s.width() + 2 * r), s.height() / 2.0, r, r, *accent);
}

}  // namespace

void EncodeMovie(const AssetLine& a, const fs::path& dir) {
    const int w = a.number("width", 320), h = a.number("height", 240);
    if (w < 16 || w > 800 || h < 16 || h > 600 || w % 2 != 0 || h % 2 != 0)
        a.Fail("width 16 ... 800 and height 16 ... 600, both even");
    const std::vector<Colour> colours = ColourList(a, "colours");
    if (colours.empty() || colours.size() > 30) a.Fail("a movie needs 1 ... 30 colours, one per second");
    // Whether there is an accent is judged from the text of accent=, not from the colour value
    // returned with its empty default.
    const bool withAccent = !a.text("accent").empty();
    const Colour accent = a.colour("accent", {});
    std::vector<double> chime;
    if (!a.text("notes").empty()) chime = ChimeSamples(a);
    constexpr int kFps = 25;
    MovieWriterOptions options;
    options.width = w;
    options.height = h;
    options.framesPerSecond = kFps;
    // Without a chime the sound rate stays 0 and the loop below never calls AddSound.
    options.soundRate = chime.empty() ? 0 : kSampleRate;
    fs::create_directories(dir);
    const fs::path path = dir / (a.name + ".mpg");
    std::string error;
    auto writer = FfmpegMovieWriter::Create(path.string(), options, error);
    if (!writer) a.Fail(error);
    const int pictures = int(colours.size()) * kFps;
    // Integer division: each picture carries kSampleRate / 25 samples per channel.
    const std::size_t soundPerPicture = std::size_t(kSampleRate / kFps);
    Surface s(w, h);
    std::vector<std::int16_t> sound(soundPerPicture * 2);
    for (int f = 0; f < pictures; ++f) {
        // blend= is read again for each picture, and any non-zero number turns blending on.
        DrawMovieFrame(s, colours, double(f) / kFps, a.number("blend", 0) != 0,
                       withAccent ? &accent : nullptr);
        if (!writer->AddPicture(s.View())) a.Fail("the movie cannot be encoded");
        if (chime.empty()) continue;
        // The chime is mono, so each sample goes to both interleaved channels. Past its end the
        // slices are padded with silence. Values are clamped to ±1 before scaling, so 0.5 becomes
        // lround(16383.5) = 16384.
        for (std::size_t i = 0; i < soundPerPicture; ++i) {
            const std::size_t at = std::size_t(f) * soundPerPicture + i;
            const double v = at < chime.size() ? chime[at] : 0.0;
            sound[2 * i] = sound[2 * i + 1] = std::int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
        }
        if (!writer->AddSound(sound)) a.Fail("the movie's sound cannot be encoded");
    }
    if (!writer->Finish(error)) a.Fail(error);
}

}  // namespace vellum::tool::demo
