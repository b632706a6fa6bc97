// vellum-tool demo-assets PARAMS OUT_SRC_DIR: draws the demo game's pictures
// and synthesises its sounds from a small parameter file, as source files that
// build-game turns into archives (PNG pictures, WAV sounds, music loop points).
//
// Parameter file: one asset per line, "KIND NAME key=value ...", '#' starts a
// comment line. Colours are RRGGBB; note lists are NOTE[:BEATS],... with notes
// such as C4, F#5 or '-' for a rest.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "graphics/area_resample.h"
#include "graphics/stage_layers.h"
#include "graphics/surface.h"
#include "platform/ffmpeg/ffmpeg_movie_writer.h"
#include "platform/png_writer.h"
#include "platform/posix/posix_file_system.h"
#include "png_reader.h"
#include "sound/wave_file.h"
#include "tool_commands.h"

namespace vellum::tool {
namespace {

namespace fs = std::filesystem;

struct AssetFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

struct Colour {
    int r = 0, g = 0, b = 0;
};

Colour Mix(Colour a, Colour b, double t) {
    auto lerp = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b)};
}

// One line of the parameter file.
class AssetLine {
  public:
    AssetLine(std::string kind, std::string name, std::map<std::string, std::string> values, std::size_t line)
        : kind(std::move(kind)), name(std::move(name)), values_(std::move(values)), line_(line) {}

    std::string kind;
    std::string name;

    [[noreturn]] void Fail(const std::string& reason) const {
        throw AssetFailure("line " + std::to_string(line_) + " (" + name + "): " + reason);
    }
    std::string text(const std::string& key, const std::string& fallback = "") const {
        auto it = values_.find(key);
        return it == values_.end() ? fallback : it->second;
    }
    int number(const std::string& key, int fallback) const {
        const std::string value = text(key);
        if (value.empty()) return fallback;
        std::size_t used = 0;
        int result = 0;
        try {
            result = std::stoi(value, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (used != value.size()) Fail(key + " must be a whole number");
        return result;
    }
    Colour colour(const std::string& key, Colour fallback) const {
        const std::string value = text(key);
        if (value.empty()) return fallback;
        if (value.size() != 6 || value.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            Fail(key + " must be a colour RRGGBB");
        const unsigned long v = std::stoul(value, nullptr, 16);
        return {int(v >> 16) & 255, int(v >> 8) & 255, int(v) & 255};
    }

  private:
    std::map<std::string, std::string> values_;
    std::size_t line_;
};

std::vector<AssetLine> ParseAssetFile(const std::string& text) {
    std::vector<AssetLine> lines;
    std::istringstream in(text);
    std::string raw;
    std::size_t number = 0;
    while (std::getline(in, raw)) {
        ++number;
        std::istringstream words(raw);
        std::string kind, name, word;
        if (!(words >> kind) || kind[0] == '#') continue;
        if (!(words >> name)) throw AssetFailure("line " + std::to_string(number) + ": no asset name");
        // The name becomes a file name under the output folder: nothing else.
        if (name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-") !=
            std::string::npos)
            throw AssetFailure("line " + std::to_string(number) +
                               ": names hold only letters, digits, _ and -");
        std::map<std::string, std::string> values;
        while (words >> word) {
            const auto eq = word.find('=');
            if (eq == std::string::npos || eq == 0)
                throw AssetFailure("line " + std::to_string(number) + ": '" + word + "' is not key=value");
            values[word.substr(0, eq)] = word.substr(eq + 1);
        }
        lines.emplace_back(kind, name, std::move(values), number);
    }
    return lines;
}

// --- Drawing -----------------------------------------------------------------

void put(Surface& s, int x, int y, Colour c) {
    if (x < 0 || y < 0 || x >= s.width() || y >= s.height()) return;
    std::uint8_t* p = s.row(y) + x * 3;
    p[0] = std::uint8_t(c.b);
    p[1] = std::uint8_t(c.g);
    p[2] = std::uint8_t(c.r);
}

void FillRect(Surface& s, int x0, int y0, int x1, int y1, Colour c) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) put(s, x, y, c);
}

void FillEllipse(Surface& s, double cx, double cy, double rx, double ry, Colour c) {
    for (int y = int(cy - ry); y <= int(cy + ry); ++y)
        for (int x = int(cx - rx); x <= int(cx + rx); ++x) {
            const double dx = (x - cx) / rx, dy = (y - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) put(s, x, y, c);
        }
}

void VerticalGradient(Surface& s, int y0, int y1, Colour top, Colour bottom) {
    for (int y = y0; y < y1; ++y)
        FillRect(s, 0, y, s.width(), y + 1, Mix(top, bottom, double(y - y0) / (y1 - y0)));
}

// A row of soft hills whose top follows two sine waves.
void Hills(Surface& s, int base, double height, double phase, Colour c) {
    for (int x = 0; x < s.width(); ++x) {
        const double top =
            base - height * (0.6 + 0.4 * std::sin(x / 97.0 + phase)) * std::cos(x / 211.0 - phase);
        FillRect(s, x, int(top), x + 1, s.height(), c);
    }
}

// A town seen from above: blocks between two roads, a river, a park.
void DrawTownMap(Surface& s, Colour ground, Colour accent) {
    FillRect(s, 0, 0, kStageWidth, kStageHeight, ground);
    const Colour road = Mix(accent, {0, 0, 0}, 0.25), block = Mix(ground, accent, 0.45);
    for (int y = 0; y < kStageHeight; ++y) {
        const int x = int(560 + 40 * std::sin(y / 70.0));
        FillRect(s, x, y, x + 46, y + 1, {80, 140, 210});
    }
    FillRect(s, 0, 250, kStageWidth, 276, road);
    FillRect(s, 300, 0, 326, kStageHeight, road);
    for (int by = 0; by < 2; ++by)
        for (int bx = 0; bx < 3; ++bx) {
            const int x = 40 + bx * 86, y = 60 + by * 300;
            FillRect(s, x, y, x + 70, y + 150, block);
            FillRect(s, x + 6, y + 6, x + 64, y + 144, Mix(block, {255, 255, 255}, 0.25));
        }
    FillEllipse(s, 440, 430, 80, 60, Mix(ground, {0, 80, 0}, 0.3));
    FillRect(s, 660, 60, 770, 200, block);
}

Surface DrawBackground(const AssetLine& a) {
    Surface s(kStageWidth, kStageHeight);
    const Colour top = a.colour("top", {80, 140, 210}), bottom = a.colour("bottom", {240, 210, 170});
    const Colour accent = a.colour("accent", {255, 240, 176}), ground = a.colour("ground", {70, 120, 80});
    const std::string scene = a.text("scene", "sky");
    VerticalGradient(s, 0, kStageHeight, top, bottom);
    if (scene == "sky") {
        FillEllipse(s, 620, 140, 90, 90, Mix(accent, top, 0.6));
        FillEllipse(s, 620, 140, 60, 60, accent);
        Hills(s, 470, 70, 0.5, Mix(ground, top, 0.4));
        Hills(s, 520, 50, 2.0, ground);
    } else if (scene == "room") {
        FillRect(s, 0, 440, kStageWidth, kStageHeight, ground);
        FillRect(s, 0, 436, kStageWidth, 444, Mix(ground, {0, 0, 0}, 0.4));
        FillRect(s, 470, 90, 710, 330, Mix(accent, {255, 255, 255}, 0.2));
        for (int y = 100; y < 320; ++y)
            FillRect(s, 480, y, 700, y + 1, Mix(accent, {255, 255, 255}, (y - 100) / 400.0));
        FillRect(s, 586, 90, 594, 330, Mix(ground, {255, 255, 255}, 0.5));
        FillRect(s, 470, 206, 710, 214, Mix(ground, {255, 255, 255}, 0.5));
        FillRect(s, 90, 380, 330, 400, Mix(ground, {0, 0, 0}, 0.3));
        FillRect(s, 110, 400, 126, 500, Mix(ground, {0, 0, 0}, 0.3));
        FillRect(s, 294, 400, 310, 500, Mix(ground, {0, 0, 0}, 0.3));
    } else if (scene == "night") {
        std::mt19937 random(unsigned(a.number("seed", 7)));
        for (int i = 0; i < 160; ++i) {
            const int x = int(random() % kStageWidth), y = int(random() % 400);
            FillEllipse(s, x, y, 1.2, 1.2, Mix(accent, top, (random() % 60) / 100.0));
        }
        Hills(s, 500, 60, 1.2, ground);
    } else if (scene == "title") {
        for (int i = 0; i < 12; ++i)
            FillEllipse(s, 60 + i * 64, 300 + 180 * std::sin(i * 0.9), 24 + 6 * (i % 4), 24 + 6 * (i % 4),
                        Mix(accent, top, 0.3 + 0.05 * (i % 5)));
        FillRect(s, 0, 250, kStageWidth, 350, Mix(top, {0, 0, 0}, 0.35));
        FillRect(s, 0, 250, kStageWidth, 254, accent);
        FillRect(s, 0, 346, kStageWidth, 350, accent);
    } else if (scene == "map") {
        DrawTownMap(s, ground, accent);
    } else {
        a.Fail("scene must be sky, room, night, title or map");
    }
    return s;
}

// A night sky taller than the stage, for the scroll command: stars and the
// moon above, the town's hills with lit windows at the bottom.
Surface DrawTallPicture(const AssetLine& a) {
    const int h = a.number("height", 1200);
    if (h < kStageHeight || h > 4 * kStageHeight) a.Fail("height must be 600 ... 2400");
    Surface s(kStageWidth, h);
    const Colour top = a.colour("top", {6, 10, 36}), bottom = a.colour("bottom", {42, 58, 100});
    const Colour accent = a.colour("accent", {248, 244, 208}), ground = a.colour("ground", {16, 24, 48});
    VerticalGradient(s, 0, h, top, bottom);
    std::mt19937 random(unsigned(a.number("seed", 7)));
    for (int i = 0; i < h / 3; ++i) {
        const int x = int(random() % kStageWidth), y = int(random() % unsigned(h - 300));
        FillEllipse(s, x, y, 1.2, 1.2, Mix(accent, top, (random() % 60) / 100.0));
    }
    FillEllipse(s, 560, 180, 110, 110, Mix(accent, top, 0.88));
    FillEllipse(s, 560, 180, 88, 88, Mix(accent, top, 0.75));
    FillEllipse(s, 560, 180, 70, 70, accent);
    Hills(s, h - 120, 60, 1.2, ground);
    const Colour lit = Mix(accent, {255, 190, 90}, 0.6);
    for (int i = 0; i < 14; ++i) {
        const int x = 30 + i * 56, roof = h - 150 + int(random() % 50);
        FillRect(s, x, roof, x + 44, h, Mix(ground, {0, 0, 0}, 0.3));
        if (random() % 3 != 0) FillRect(s, x + 14, roof + 16, x + 28, roof + 30, lit);
    }
    return s;
}

// Colour in the left half, its mask (white shows the picture) in the right half.
struct MaskedPicture {
    Surface colour;
    Surface mask;
    Surface SideBySide() const {
        Surface out(colour.width() * 2, colour.height());
        for (int y = 0; y < colour.height(); ++y) {
            std::copy_n(colour.row(y), colour.width() * 3, out.row(y));
            std::copy_n(mask.row(y), mask.width() * 3, out.row(y) + colour.width() * 3);
        }
        return out;
    }
    Surface stacked() const {
        Surface out(colour.width(), colour.height() * 2);
        for (int y = 0; y < colour.height(); ++y) {
            std::copy_n(colour.row(y), colour.width() * 3, out.row(y));
            std::copy_n(mask.row(y), mask.width() * 3, out.row(y + colour.height()));
        }
        return out;
    }
};

// Draws a shape into the colour and, fully opaque, into the mask.
template <typename Draw>
void paint(MaskedPicture& p, Colour c, Draw draw) {
    draw(p.colour, c);
    draw(p.mask, Colour{255, 255, 255});
}

Surface DrawCharacter(const AssetLine& a) {
    const int w = 300, h = 560;
    MaskedPicture p{Surface(w, h), Surface(w, h)};
    const Colour skin = a.colour("skin", {255, 224, 200}), hair = a.colour("hair", {90, 50, 40});
    const Colour body = a.colour("body", {200, 90, 120});
    const double cx = w / 2.0, top = a.number("top", 40);
    paint(p, hair, [&](Surface& s, Colour c) { FillEllipse(s, cx, top + 110, 78, 96, c); });
    paint(p, body, [&](Surface& s, Colour c) {
        for (int y = int(top) + 200; y < h; ++y) {
            const double half = 55 + (y - top - 200) * 0.28;
            FillRect(s, int(cx - half), y, int(cx + half), y + 1, c);
        }
    });
    paint(p, skin, [&](Surface& s, Colour c) {
        FillRect(s, int(cx - 16), int(top) + 160, int(cx + 16), int(top) + 205, c);
    });
    paint(p, skin, [&](Surface& s, Colour c) { FillEllipse(s, cx, top + 110, 60, 70, c); });
    paint(p, hair, [&](Surface& s, Colour c) { FillEllipse(s, cx, top + 62, 66, 34, c); });
    const Colour eyes = a.colour("eyes", {60, 40, 40});
    FillEllipse(p.colour, cx - 24, top + 115, 7, 10, eyes);
    FillEllipse(p.colour, cx + 24, top + 115, 7, 10, eyes);
    FillRect(p.colour, int(cx - 10), int(top) + 150, int(cx + 10), int(top) + 153,
             Mix(skin, {160, 40, 40}, 0.6));
    FillRect(p.colour, int(cx - 40), int(top) + 200, int(cx + 40), int(top) + 212,
             Mix(body, {255, 255, 255}, 0.5));
    return p.SideBySide();
}

Surface DrawPiece(const AssetLine& a) {
    const int w = a.number("width", 120), h = a.number("height", 120);
    if (w < 8 || h < 8 || w > 800 || h > 600) a.Fail("width and height must be 8 ... 800 and 8 ... 600");
    MaskedPicture p{Surface(w, h), Surface(w, h)};
    const Colour c = a.colour("colour", {255, 244, 192});
    paint(p, Mix(c, {255, 255, 255}, 0.3),
          [&](Surface& s, Colour k) { FillEllipse(s, w / 2.0, h / 2.0, w / 2.0 - 1, h / 2.0 - 1, k); });
    FillEllipse(p.colour, w * 0.62, h * 0.45, w * 0.14, h * 0.12, Mix(c, {0, 0, 0}, 0.15));
    FillEllipse(p.colour, w * 0.35, h * 0.6, w * 0.09, h * 0.08, Mix(c, {0, 0, 0}, 0.12));
    return p.SideBySide();
}

// The text window: frame and body stacked over their opacity, and the mask of
// the body area that takes the player's colour.
void SavePicture(const Surface& picture, const fs::path& path) {
    if (!WritePng(path.string(), picture.View()))
        throw AssetFailure(path.string() + ": cannot write the file");
}

void DrawTextWindow(const AssetLine& a, const fs::path& dir) {
    const int w = a.number("width", 784), h = a.number("height", 152), border = 4;
    if (w < 32 || h < 32 || w > 800 || h > 600) a.Fail("width and height must be 32 ... 800 and 32 ... 600");
    const Colour body = a.colour("colour", {32, 48, 80}), frame = a.colour("frame", {192, 208, 240});
    const int alpha = std::clamp(a.number("alpha", 176), 0, 255);
    MaskedPicture p{Surface(w, h), Surface(w, h)};
    p.colour.fill(std::uint8_t(frame.b), std::uint8_t(frame.g), std::uint8_t(frame.r));
    p.mask.fill(240, 240, 240);
    for (int y = border; y < h - border; ++y)
        FillRect(p.colour, border, y, w - border, y + 1, Mix(body, Mix(body, {0, 0, 0}, 0.5), double(y) / h));
    FillRect(p.mask, border, border, w - border, h - border, {alpha, alpha, alpha});
    FillRect(p.colour, border + 6, border + 4, w - border - 6, border + 5, Mix(frame, body, 0.5));
    Surface BodyMask(w, h);
    FillRect(BodyMask, border, border, w - border, h - border, {255, 255, 255});
    SavePicture(p.stacked(), dir / (a.name + ".png"));
    SavePicture(BodyMask, dir / (a.name + "1.png"));
}

Surface DrawPlate(const AssetLine& a) {
    const int w = a.number("width", 200), h = a.number("height", 40);
    if (w < 16 || h < 16 || w > 800 || h > 600) a.Fail("width and height must be 16 ... 800 and 16 ... 600");
    const Colour c = a.colour("colour", {48, 64, 112});
    MaskedPicture p{Surface(w, h), Surface(w, h)};
    const double r = h / 2.0;
    auto capsule = [&](Surface& s, Colour k, double inset) {
        FillRect(s, int(r), int(inset), int(w - r), int(h - inset), k);
        FillEllipse(s, r, r, r - inset, r - inset, k);
        FillEllipse(s, w - r - 1, r, r - inset, r - inset, k);
    };
    capsule(p.colour, Mix(c, {255, 255, 255}, 0.6), 0);
    capsule(p.colour, c, 2);
    capsule(p.mask, {200, 200, 200}, 0);
    return p.stacked();
}

// Frames side by side over their opacity: a triangle that bobs up and down.
Surface DrawClickWait(const AssetLine& a) {
    const int size = a.number("size", 24), frames = a.number("frames", 8);
    if (size < 8 || size > 64 || frames < 1 || frames > 32)
        a.Fail("size must be 8 ... 64 and frames 1 ... 32");
    const Colour c = a.colour("colour", {255, 255, 255});
    Surface out(size * frames, size * 2);
    for (int f = 0; f < frames; ++f) {
        const double bob = 3.0 * std::sin(2 * kPi * f / frames);
        for (int y = 0; y < size / 2; ++y) {
            const int half = (size / 2 - y) * 3 / 4;
            const int ty = int(size / 4 + bob) + y;
            FillRect(out, f * size + size / 2 - half, ty, f * size + size / 2 + half, ty + 1, c);
            FillRect(out, f * size + size / 2 - half, ty + size, f * size + size / 2 + half, ty + size + 1,
                     {255, 255, 255});
        }
    }
    return out;
}

// A 3 x 5 pixel font for button labels: each glyph is five rows of three bits.
struct LabelGlyph {
    char c;
    std::uint8_t rows[5];
};
constexpr LabelGlyph kLabelFont[] = {
    {'A', {2, 5, 7, 5, 5}}, {'C', {7, 4, 4, 4, 7}}, {'D', {6, 5, 5, 5, 6}}, {'E', {7, 4, 6, 4, 7}},
    {'F', {7, 4, 6, 4, 4}}, {'G', {7, 4, 5, 5, 7}}, {'H', {5, 5, 7, 5, 5}}, {'I', {7, 2, 2, 2, 7}},
    {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}}, {'N', {6, 5, 5, 5, 5}}, {'O', {7, 5, 5, 5, 7}},
    {'P', {7, 5, 7, 4, 4}}, {'Q', {7, 5, 5, 7, 1}}, {'S', {7, 4, 7, 1, 7}}, {'T', {7, 2, 2, 2, 2}},
    {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}}, {'W', {5, 5, 7, 7, 5}}, {'+', {0, 2, 7, 2, 0}},
    {'-', {0, 0, 7, 0, 0}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 7, 1, 7}},
    {'0', {7, 5, 5, 5, 7}}, {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}},
    {'7', {7, 1, 1, 1, 1}}, {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'/', {1, 1, 2, 4, 4}},
    {'M', {5, 7, 7, 5, 5}}, {'R', {7, 5, 6, 5, 5}}, {'Y', {5, 5, 2, 2, 2}}, {'B', {6, 5, 6, 5, 6}},
    {'X', {5, 5, 2, 5, 5}},
};
constexpr int kLabelScale = 2;

void DrawLabel(Surface& s, const std::string& text, int x, int y, Colour c, int scale = kLabelScale) {
    for (char ch : text) {
        for (const LabelGlyph& g : kLabelFont) {
            if (g.c != ch) continue;
            for (int r = 0; r < 5; ++r)
                for (int b = 0; b < 3; ++b)
                    if (g.rows[r] & (4 >> b))
                        FillRect(s, x + b * scale, y + r * scale, x + (b + 1) * scale, y + (r + 1) * scale,
                                 c);
        }
        x += 4 * scale;
    }
}

int LabelWidth(const std::string& text, int scale = kLabelScale) {
    return int(text.size()) * 4 * scale - scale;
}

// A framed translucent panel over its opacity, with an optional label
// (label=TEXT, '_' for a blank): the selection tree's base and level.
Surface DrawPanel(const AssetLine& a) {
    const int w = a.number("width", 200), h = a.number("height", 100);
    if (w < 8 || h < 8 || w > 800 || h > 300) a.Fail("width and height must be 8 ... 800 and 8 ... 300");
    const Colour c = a.colour("colour", {32, 48, 80}), edge = a.colour("edge", {200, 216, 248});
    const int alpha = std::clamp(a.number("alpha", 200), 0, 255);
    MaskedPicture p{Surface(w, h), Surface(w, h)};
    FillRect(p.colour, 0, 0, w, h, edge);
    FillRect(p.colour, 3, 3, w - 3, h - 3, c);
    FillRect(p.mask, 0, 0, w, h, {alpha, alpha, alpha});
    FillRect(p.mask, 0, 0, w, 3, {255, 255, 255});
    std::string label = a.text("label");
    std::replace(label.begin(), label.end(), '_', ' ');
    const int scale = 3;
    DrawLabel(p.colour, label, (w - int(label.size()) * 4 * scale) / 2, (h - 5 * scale) / 2, edge, scale);
    return p.stacked();
}

// A character's round map icon, image left of its mask: a face under its
// hair, with a ring in the ring colour when one is given (the lit icon).
Surface DrawMapIcon(const AssetLine& a) {
    const int size = a.number("size", 56);
    if (size < 16 || size > 128) a.Fail("size must be 16 ... 128");
    const Colour skin = a.colour("skin", {255, 224, 200}), hair = a.colour("hair", {90, 50, 40});
    const double c = (size - 1) / 2.0;
    MaskedPicture p{Surface(size, size), Surface(size, size)};
    if (!a.text("ring").empty())
        paint(p, a.colour("ring", {255, 240, 160}),
              [&](Surface& s, Colour k) { FillEllipse(s, c, c, c, c, k); });
    paint(p, Mix(hair, {255, 255, 255}, 0.2),
          [&](Surface& s, Colour k) { FillEllipse(s, c, c, c - 4, c - 4, k); });
    FillEllipse(p.colour, c, c + size / 10.0, size * 0.3, size * 0.3, skin);
    FillEllipse(p.colour, c, c - size * 0.22, size * 0.32, size * 0.14, hair);
    FillEllipse(p.colour, c - size * 0.11, c + size / 10.0, 2, 3, Mix(hair, {0, 0, 0}, 0.5));
    FillEllipse(p.colour, c + size * 0.11, c + size / 10.0, 2, 3, Mix(hair, {0, 0, 0}, 0.5));
    return p.SideBySide();
}

// A date card that both of its users read: the map places it with its mask
// on the right, the date panel with its mask below. So the card is four
// quarters: the date top left, its mask top right and bottom left, and a
// clear quarter bottom right.
Surface DrawDateCard(const AssetLine& a) {
    const int w = a.number("width", 96), h = a.number("height", 40);
    if (w < 16 || h < 16 || w > 400 || h > 300) a.Fail("width and height must be 16 ... 400 and 16 ... 300");
    const Colour c = a.colour("colour", {250, 244, 224}), ink = a.colour("ink", {60, 40, 30});
    MaskedPicture p{Surface(w, h), Surface(w, h)};
    FillRect(p.colour, 0, 0, w, h, Mix(c, ink, 0.4));
    FillRect(p.colour, 2, 2, w - 2, h - 2, c);
    FillRect(p.mask, 0, 0, w, h, {230, 230, 230});
    std::string label = a.text("label");
    std::replace(label.begin(), label.end(), '_', ' ');
    const int scale = 4;
    DrawLabel(p.colour, label, (w - int(label.size()) * 4 * scale) / 2, (h - 5 * scale) / 2, ink, scale);
    Surface out(w * 2, h * 2);
    const Surface side = p.SideBySide();
    for (int y = 0; y < h; ++y) {
        std::copy_n(side.row(y), w * 6, out.row(y));
        std::copy_n(p.mask.row(y), w * 3, out.row(h + y));
    }
    return out;
}

// A sheet of labelled buttons in a row, each over its mask directly below it
// (the quick buttons' sheets): labels=A,B,... names them in order.
Surface DrawButtonSheet(const AssetLine& a) {
    const int w = a.number("width", 56), h = a.number("height", 20);
    if (w < 8 || h < 8 || w > 200 || h > 100) a.Fail("width and height must be 8 ... 200 and 8 ... 100");
    std::vector<std::string> labels;
    std::istringstream list(a.text("labels"));
    for (std::string label; std::getline(list, label, ',');) labels.push_back(label);
    if (labels.empty() || labels.size() > 32) a.Fail("labels must name 1 ... 32 buttons");
    const Colour face = a.colour("colour", {64, 80, 128}), ink = a.colour("ink", {255, 255, 255});
    const int opacity = std::clamp(a.number("alpha", 224), 0, 255);
    Surface out(w * int(labels.size()), h * 2);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const int x = int(i) * w;
        FillRect(out, x + 1, 0, x + w - 1, h, Mix(face, ink, 0.45));
        FillRect(out, x + 2, 1, x + w - 2, h - 1, face);
        DrawLabel(out, labels[i], x + (w - LabelWidth(labels[i])) / 2, (h - 5 * kLabelScale) / 2, ink);
        FillRect(out, x + 1, h, x + w - 1, h * 2, {opacity, opacity, opacity});
    }
    return out;
}

// The demo's click map: a town seen from above (lit=0), or its parts sheet
// (lit=1), where the house, the shop and the gate glow, the shop's sign
// shines, and the lake carries exactly the colour its colour region keys on
// (key=RRGGBB), with no other pixel of the sheet in that colour's range.
Surface DrawTownMap(const AssetLine& a) {
    const bool lit = a.number("lit", 0) != 0;
    const Colour key = a.colour("key", {0, 168, 248});
    const Colour glow{255, 236, 160};
    auto shade = [lit, glow](Colour c) { return lit ? Mix(c, glow, 0.55) : c; };
    Surface s(kStageWidth, kStageHeight);
    VerticalGradient(s, 0, kStageHeight, {92, 140, 76}, {60, 108, 64});
    FillRect(s, 0, 236, kStageWidth, 262, {196, 176, 128});  // the main road
    FillRect(s, 300, 0, 326, 440, {196, 176, 128});
    // The house: walls under a roof.
    FillRect(s, 100, 140, 260, 220, shade({220, 200, 170}));
    for (int y = 100; y < 140; ++y)
        FillRect(s, 100 + (140 - y), y, 260 - (140 - y), y + 1, shade({150, 60, 50}));
    FillRect(s, 166, 180, 194, 220, shade({110, 70, 40}));
    // The shop with its sign at the top right.
    FillRect(s, 360, 80, 500, 200, shade({230, 220, 200}));
    FillRect(s, 360, 80, 500, 104, shade({60, 120, 170}));
    FillRect(s, 600, 20, 780, 60, lit ? Colour{250, 210, 80} : Colour{70, 60, 50});
    DrawLabel(s, "OPEN", 660, 30, lit ? Colour{120, 40, 20} : Colour{150, 140, 120});
    // The gate: two towers and a beam.
    FillRect(s, 620, 140, 650, 280, shade({140, 140, 150}));
    FillRect(s, 710, 140, 740, 280, shade({140, 140, 150}));
    FillRect(s, 620, 140, 740, 166, shade({170, 90, 60}));
    // The lake.
    FillEllipse(s, 220, 350, 150, 60, lit ? key : Colour{48, 112, 192});
    if (!lit) FillEllipse(s, 190, 335, 60, 14, {120, 170, 230});
    return s;
}

// The auto-speed gauge's face (a frame) or its dot, each with its mask in
// the right half.
Surface DrawGaugePart(const AssetLine& a) {
    const int w = a.number("width", 16), h = a.number("height", 96);
    if (w < 4 || h < 4 || w > 400 || h > 600) a.Fail("width and height must be 4 ... 400 and 4 ... 600");
    const Colour c = a.colour("colour", {255, 255, 255});
    MaskedPicture p{Surface(w, h), Surface(w, h)};
    if (a.kind == "gaugedot") {
        paint(p, c, [&](Surface& s, Colour k) {
            FillEllipse(s, (w - 1) / 2.0, (h - 1) / 2.0, w / 2.0 - 1, h / 2.0 - 1, k);
        });
        return p.SideBySide();
    }
    FillRect(p.colour, 0, 0, w, h, Mix(c, {0, 0, 0}, 0.6));
    FillRect(p.mask, 0, 0, w, h, {128, 128, 128});
    FillRect(p.colour, 0, 0, w, 2, c);
    FillRect(p.colour, 0, h - 2, w, h, c);
    FillRect(p.mask, 0, 0, w, 2, {255, 255, 255});
    FillRect(p.mask, 0, h - 2, w, h, {255, 255, 255});
    return p.SideBySide();
}

// A part of the backlog's scroll bar, colour left of its opacity: a framed
// rounded box, with an arrow for the buttons (arrow=up or down).
Surface DrawBarPart(const AssetLine& a) {
    const int w = a.number("width", 24), h = a.number("height", 24);
    if (w < 4 || h < 4 || w > 800 || h > 600) a.Fail("width and height must be 4 ... 800 and 4 ... 600");
    const Colour c = a.colour("colour", {90, 110, 160}), edge = a.colour("edge", {220, 230, 250});
    const int alpha = std::clamp(a.number("alpha", 255), 0, 255);
    MaskedPicture p{Surface(w, h), Surface(w, h)};
    FillRect(p.colour, 0, 0, w, h, edge);
    FillRect(p.colour, 2, 2, w - 2, h - 2, c);
    FillRect(p.mask, 0, 0, w, h, {alpha, alpha, alpha});
    const std::string arrow = a.text("arrow");
    if (arrow == "up" || arrow == "down") {
        for (int row = 0; row < h / 3; ++row) {
            const int y = arrow == "up" ? h / 3 + row : h * 2 / 3 - row;
            FillRect(p.colour, w / 2 - row, y, w / 2 + row + 1, y + 1, edge);
        }
    } else if (!arrow.empty()) {
        a.Fail("arrow must be up or down");
    }
    return p.SideBySide();
}

// The backlog's voice icon, colour over its opacity: a small loudspeaker.
Surface DrawVoiceIcon(const AssetLine& a) {
    const int size = a.number("size", 20);
    if (size < 8 || size > 64) a.Fail("size must be 8 ... 64");
    const Colour c = a.colour("colour", {255, 255, 255});
    MaskedPicture p{Surface(size, size), Surface(size, size)};
    paint(p, c, [&](Surface& s, Colour k) {
        FillRect(s, size / 6, size * 3 / 8, size * 3 / 8, size * 5 / 8, k);
        for (int x = size * 3 / 8; x < size * 5 / 8; ++x) {
            const int spread = (x - size * 3 / 8) * 3 / 4;
            FillRect(s, x, size * 3 / 8 - spread, x + 1, size * 5 / 8 + spread, k);
        }
        FillRect(s, size * 3 / 4, size / 4, size * 3 / 4 + 2, size * 3 / 4, k);
    });
    return p.stacked();
}

// The numbers of each configuration-screen key in the game definition
// (KEY:n,n,...), so the pictures follow the layout the game reads.
std::map<std::string, std::vector<int>> ConfigLayout(const fs::path& file, const AssetLine& a) {
    PosixFileSystem files;
    const auto bytes = files.ReadFile(file.string());
    if (!bytes) a.Fail(file.string() + ": cannot read the game definition");
    std::map<std::string, std::vector<int>> layout;
    std::istringstream in(std::string(bytes->begin(), bytes->end()));
    for (std::string line; std::getline(in, line);) {
        const auto colon = line.find(':');
        if (line.rfind("CFG_", 0) != 0 || colon == std::string::npos) continue;
        std::vector<int>& numbers = layout[line.substr(0, colon)];
        std::istringstream list(line.substr(colon + 1));
        for (std::string field; std::getline(list, field, ',');) {
            try {
                numbers.push_back(std::stoi(field));
            } catch (const std::exception&) {
                numbers.clear();  // a picture name, not an area
                break;
            }
        }
    }
    return layout;
}

struct ConfigButton {
    int x1, y1, x2, y2;
    std::string label;
};

// Every button of the screen with its label: the areas, then the lists of
// points that share one size.
std::vector<ConfigButton> ConfigButtons(const std::map<std::string, std::vector<int>>& layout) {
    const std::pair<const char*, const char*> areas[] = {
        {"CFG_WM_WIN", "WINDOW"},   {"CFG_WM_FULL", "FULL"},        {"CFG_GM_NORMAL", "NORMAL"},
        {"CFG_GM_FAST", "FAST"},    {"CFG_TM_NORMAL", "TYPED"},     {"CFG_TM_FAST", "FAST"},
        {"CFG_MS_STOP", "UNREAD"},  {"CFG_MS_NONE", "ALL"},         {"CFG_MW_SCENE", "REVIEW"},
        {"CFG_MW_LOG", "LOG"},      {"CFG_CLOSE", "CLOSE"},         {"CFG_DETAIL", "DETAIL"},
        {"CFG_DEFAULT", "DEFAULT"}, {"CFG_VOL_DEFAULT", "VOL DEF"}, {"CFG_VOL_CVTEST", "TEST"}};
    std::vector<ConfigButton> buttons;
    for (const auto& [key, label] : areas) {
        const auto it = layout.find(key);
        if (it != layout.end() && it->second.size() == 4)
            buttons.push_back({it->second[0], it->second[1], it->second[2], it->second[3], label});
    }
    const auto pointList = [&](const char* key, const std::vector<int>& size, std::size_t first,
                               std::vector<std::string> labels) {
        const auto it = layout.find(key);
        if (it == layout.end() || size.size() < 2) return;
        for (std::size_t i = 0; i < labels.size() && first + 2 * i + 1 < it->second.size(); ++i) {
            const int x = it->second[first + 2 * i], y = it->second[first + 2 * i + 1];
            if (x != 0 || y != 0) buttons.push_back({x, y, x + size[0], y + size[1], labels[i]});
        }
    };
    for (const char* key : {"CFG_RIGHT_CLICK", "CFG_HSE"})
        if (layout.count(key)) pointList(key, layout.at(key), 2, {"1", "2", "3", "4", "5"});
    if (layout.count("CFG_SOUND"))
        pointList("CFG_SOUND", layout.at("CFG_SOUND"), 2, {"MUSIC", "VOICE", "SE", "VOICE2"});
    if (layout.count("CFG_SHASEL_SIZE"))
        for (const char* key : {"CFG_SHASEL1", "CFG_SHASEL2", "CFG_SHASEL3"})
            pointList(key, layout.at("CFG_SHASEL_SIZE"), 0, {"A", "B", "C"});
    return buttons;
}

// Grooves for the four volume sliders and the auto bar, the same in both looks.
void DrawConfigTracks(Surface& s, const std::map<std::string, std::vector<int>>& layout, Colour groove) {
    const auto bar = layout.find("CFG_VOL_BAR");
    for (const char* key : {"CFG_VOL1", "CFG_VOL2", "CFG_VOL3", "CFG_VOL4"}) {
        const auto p = layout.find(key);
        if (p == layout.end() || p->second.size() != 2 || bar == layout.end() || bar->second.size() != 2)
            continue;
        const int y = p->second[1] + bar->second[1] / 2;
        FillRect(s, p->second[0], y - 2, p->second[0] + bar->second[0], y + 2, groove);
    }
    const auto track = layout.find("CFG_AUTO");
    if (track != layout.end() && track->second.size() == 4) {
        const int y = (track->second[1] + track->second[3]) / 2;
        FillRect(s, track->second[0], y - 2, track->second[2], y + 2, groove);
    }
}

// The configuration screen: NAME is its normal look, NAME_LIT the lit one
// (the same screen with every button lit); captions=X/Y:TEXT,... label the
// rows, with _ for a space. The layout comes from config=, the game definition.
void DrawConfigScreen(const AssetLine& a, const fs::path& sourceDir, const fs::path& dir) {
    const auto layout = ConfigLayout(sourceDir / a.text("config", "scripts/_config.txt"), a);
    const Colour top = a.colour("top", {24, 32, 60}), bottom = a.colour("bottom", {50, 40, 80});
    const Colour face = a.colour("face", {60, 72, 112}), lit = a.colour("lit", {232, 184, 96});
    const Colour ink = a.colour("ink", {230, 236, 255});
    Surface normal(kStageWidth, kStageHeight);
    VerticalGradient(normal, 0, kStageHeight, top, bottom);
    DrawLabel(normal, "CONFIG", 40, 16, ink, 4);
    std::istringstream captions(a.text("captions"));
    for (std::string caption; std::getline(captions, caption, ',');) {
        int x = 0, y = 0, used = 0;
        if (std::sscanf(caption.c_str(), "%d/%d:%n", &x, &y, &used) != 2 || used == 0)
            a.Fail("captions are X/Y:TEXT, with _ for a space");
        std::string text = caption.substr(std::size_t(used));
        std::replace(text.begin(), text.end(), '_', ' ');
        DrawLabel(normal, text, x, y, ink);
    }
    DrawConfigTracks(normal, layout, Mix(face, ink, 0.3));
    Surface shining = normal;
    for (const ConfigButton& b : ConfigButtons(layout)) {
        for (auto [s, colour] : {std::pair<Surface*, Colour>{&normal, face}, {&shining, lit}}) {
            FillRect(*s, b.x1, b.y1, b.x2, b.y2, Mix(colour, ink, 0.4));
            FillRect(*s, b.x1 + 2, b.y1 + 2, b.x2 - 2, b.y2 - 2, colour);
            DrawLabel(*s, b.label, (b.x1 + b.x2 - LabelWidth(b.label)) / 2, (b.y1 + b.y2) / 2 - 5,
                      s == &normal ? ink : Colour{40, 24, 8});
        }
    }
    SavePicture(normal, dir / (a.name + ".png"));
    SavePicture(shining, dir / (a.name + "_LIT.png"));
}

// A framed button: the frame a step lighter than its face, the label centred.
void DrawButton(Surface& s, int x, int y, int w, int h, Colour face, Colour ink, const std::string& label) {
    FillRect(s, x, y, x + w, y + h, Mix(face, ink, 0.4));
    FillRect(s, x + 2, y + 2, x + w - 2, y + h - 2, face);
    DrawLabel(s, label, x + (w - LabelWidth(label)) / 2, y + h / 2 - 5, ink);
}

// The recollection screen in the engine's fixed layout: NAME (normal), NAME2
// (every button lit) and NAME_p (the sub-page buttons 1 ... 8, normal in the
// left 28 columns, selected in the next 28); tabs=A,B,... label the tabs.
void DrawRecollectionScreen(const AssetLine& a, const fs::path& dir) {
    const Colour top = a.colour("top", {30, 26, 56}), bottom = a.colour("bottom", {70, 44, 84});
    const Colour face = a.colour("face", {64, 72, 120}), lit = a.colour("lit", {220, 170, 90});
    const Colour ink = a.colour("ink", {236, 236, 255}), dark = Colour{40, 24, 8};
    const Colour well = Mix(top, Colour{0, 0, 0}, 0.4);
    Surface normal(kStageWidth, kStageHeight);
    VerticalGradient(normal, 0, kStageHeight, top, bottom);
    DrawLabel(normal, "RECOLLECTION", 24, 30, ink, 4);
    FillRect(normal, 22, 152, 516, 502, well);   // the scene grid
    FillRect(normal, 568, 155, 776, 503, well);  // the slot panel
    FillRect(normal, 84, 562, 400, 583, well);   // the slot's name
    Surface shining = normal;
    std::vector<std::string> tabs;
    std::istringstream list(a.text("tabs"));
    for (std::string tab; std::getline(list, tab, ',');) tabs.push_back(tab);
    for (auto [surface, colour] : {std::pair<Surface*, Colour>{&normal, face}, {&shining, lit}}) {
        const Colour text = surface == &normal ? ink : dark;
        for (int i = 0; i < 5; ++i)
            DrawButton(*surface, 18 + 148 * i, 83, 137, 59, colour, text,
                       i < int(tabs.size()) ? tabs[std::size_t(i)] : "");
        for (int slot = 0; slot < 10; ++slot)
            DrawButton(*surface, 72 + 44 * slot, 514, 44, 43, colour, text, std::to_string(slot + 1));
        DrawButton(*surface, 561, 547, 110, 42, colour, text, "LEAVE");
        DrawButton(*surface, 674, 547, 110, 42, colour, text, "PLAY");
        DrawButton(*surface, 674, 504, 103, 30, colour, text, "CLEAR");
        DrawButton(*surface, 418, 559, 102, 28, colour, text, "RENAME");
    }
    Surface pages(56, 58 * 8);
    for (int k = 0; k < 8; ++k) {
        DrawButton(pages, 0, 58 * k, 28, 58, face, ink, std::to_string(k + 1));
        DrawButton(pages, 28, 58 * k, 28, 58, lit, dark, std::to_string(k + 1));
    }
    SavePicture(normal, dir / (a.name + ".png"));
    SavePicture(shining, dir / (a.name + "2.png"));
    SavePicture(pages, dir / (a.name + "_p.png"));
}

// A plain 24-bit bitmap file of the whole stage, kept beside the archives:
// a dull table of figures, for the picture that hides the game at once.
void DrawPanicPicture(const AssetLine& a, const fs::path& dir) {
    Surface s(kStageWidth, kStageHeight);
    s.fill(255, 255, 255);
    const Colour grid = a.colour("grid", {200, 200, 200}), ink = a.colour("ink", {60, 60, 60});
    FillRect(s, 0, 0, kStageWidth, 24, {220, 228, 240});
    for (int y = 24; y < kStageHeight; y += 20) FillRect(s, 0, y, kStageWidth, y + 1, grid);
    for (int x = 40; x < kStageWidth; x += 96) FillRect(s, x, 0, x + 1, kStageHeight, grid);
    std::mt19937 random(unsigned(a.number("seed", 5)));
    for (int y = 30; y + 12 < kStageHeight; y += 20)
        for (int x = 48; x + 80 < kStageWidth; x += 96)
            FillRect(s, x + 80 - int(random() % 60), y + 4, x + 80, y + 12, ink);
    const std::vector<unsigned char> bytes = EncodeBmp(s);
    PosixFileSystem files;
    const fs::path path = dir / (a.name + ".bmp");
    if (!files.WriteFileAtomic(path.string(), std::span<const std::uint8_t>(bytes.data(), bytes.size())))
        throw AssetFailure(path.string() + ": cannot write the file");
}

// --- Sound -------------------------------------------------------------------

double NoteFrequency(const std::string& note, const AssetLine& a) {
    static const std::map<char, int> kSemitone = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                                  {'G', 7}, {'A', 9}, {'B', 11}};
    if (note.size() < 2 || !kSemitone.count(note[0])) a.Fail("'" + note + "' is not a note like C4 or F#5");
    int semitone = kSemitone.at(note[0]);
    std::size_t at = 1;
    if (note[at] == '#')
        ++semitone, ++at;
    else if (note[at] == 'b')
        --semitone, ++at;
    if (at + 1 != note.size() || note[at] < '0' || note[at] > '8')
        a.Fail("'" + note + "' has no octave 0 ... 8");
    const int midi = (note[at] - '0' + 1) * 12 + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

struct Note {
    double frequency = 0;  // 0: rest
    double beats = 1;
};

std::vector<Note> ParseNotes(const AssetLine& a, const std::string& key) {
    std::vector<Note> notes;
    std::istringstream in(a.text(key));
    std::string item;
    while (std::getline(in, item, ',')) {
        Note n;
        const auto colon = item.find(':');
        if (colon != std::string::npos) {
            try {
                n.beats = std::stod(item.substr(colon + 1));
            } catch (const std::exception&) {
                a.Fail("'" + item + "' has no beat count after ':'");
            }
            item.resize(colon);
        }
        if (item != "-") n.frequency = NoteFrequency(item, a);
        notes.push_back(n);
    }
    return notes;
}

std::vector<std::uint8_t> PcmBytes(const std::vector<double>& samples) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(samples.size() * 2);
    for (double v : samples) {
        const auto s = std::int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 30000));
        bytes.push_back(std::uint8_t(s));
        bytes.push_back(std::uint8_t(std::uint16_t(s) >> 8));
    }
    return bytes;
}

void WriteWave(const fs::path& path, int channels, const std::vector<double>& samples) {
    PosixFileSystem files;
    if (!files.WriteFileAtomic(path.string(),
                               WriteWaveFile(PcmFormat{channels, kRate, 16}, PcmBytes(samples))))
        throw AssetFailure(path.string() + ": cannot write the file");
}

// Adds a soft-edged tone (a few harmonics) to a mono or stereo buffer.
void AddTone(std::vector<double>& out, int channels, std::size_t start, std::size_t length, double frequency,
             double level, double pan, double brightness) {
    for (std::size_t i = 0; i < length; ++i) {
        const double t = double(i) / kRate;
        const double envelope = std::min(1.0, i / 200.0) * std::exp(-3.0 * i / double(length)) *
                                std::min(1.0, (length - i) / 400.0);
        double v = 0;
        for (int k = 1; k <= 4; ++k)
            v += std::sin(2 * kPi * frequency * k * t) * std::pow(brightness, k - 1) / k;
        const std::size_t at = (start + i) * std::size_t(channels);
        if (at + std::size_t(channels) > out.size()) return;
        if (channels == 1)
            out[at] += v * envelope * level;
        else {
            out[at] += v * envelope * level * (1 - pan);
            out[at + 1] += v * envelope * level * pan;
        }
    }
}

// A looping tune: melody, bass and a soft tick each beat; the loop point
// (in frames) goes to NAME.loop for build-game.
void SynthesiseTune(const AssetLine& a, const fs::path& dir) {
    const int tempo = a.number("tempo", 100);
    if (tempo < 30 || tempo > 300) a.Fail("tempo must be 30 ... 300");
    const std::size_t beat = std::size_t(kRate * 60 / tempo);
    const std::vector<Note> melody = ParseNotes(a, "notes"), bass = ParseNotes(a, "bass");
    double beats = 0;
    for (const Note& n : melody) beats += n.beats;
    if (melody.empty() || beats < 1) a.Fail("notes must give at least one beat");
    const std::size_t frames = std::size_t(beats * double(beat));
    std::vector<double> out(frames * 2, 0.0);
    std::size_t at = 0;
    for (const Note& n : melody) {
        const std::size_t length = std::size_t(n.beats * double(beat));
        if (n.frequency > 0) AddTone(out, 2, at, length, n.frequency, 0.32, 0.6, 0.45);
        at += length;
    }
    at = 0;
    while (!bass.empty() && at < frames)
        for (const Note& n : bass) {
            const std::size_t length = std::size_t(n.beats * double(beat));
            if (n.frequency > 0) AddTone(out, 2, at, length, n.frequency, 0.28, 0.35, 0.3);
            at += length;
        }
    std::mt19937 random(5);
    for (std::size_t b = 0; b * beat < frames; ++b)
        for (std::size_t i = 0; i < 600 && (b * beat + i) < frames; ++i) {
            const double v = (double(random() % 2001) / 1000.0 - 1.0) * 0.06 * std::exp(-i / 90.0);
            out[(b * beat + i) * 2] += v;
            out[(b * beat + i) * 2 + 1] += v;
        }
    WriteWave(dir / (a.name + ".wav"), 2, out);
    const std::size_t loopFrame = std::size_t(a.number("loop", 0)) * beat;
    if (loopFrame >= frames) a.Fail("loop must be a beat inside the tune");
    PosixFileSystem files;
    const std::string loop = "# frame the track loops back to\n" + std::to_string(loopFrame) + "\n";
    if (!files.WriteFileAtomic((dir / (a.name + ".loop")).string(),
                               std::span(reinterpret_cast<const std::uint8_t*>(loop.data()), loop.size())))
        throw AssetFailure((dir / (a.name + ".loop")).string() + ": cannot write the file");
}

std::vector<double> ChimeSamples(const AssetLine& a) {
    const std::vector<Note> notes = ParseNotes(a, "notes");
    if (notes.empty()) a.Fail("a chime needs notes");
    const std::size_t step = kRate / 8, ring = kRate;
    std::vector<double> out(step * notes.size() + ring, 0.0);
    for (std::size_t i = 0; i < notes.size(); ++i)
        if (notes[i].frequency > 0) AddTone(out, 1, i * step, ring, notes[i].frequency, 0.45, 0, 0.2);
    return out;
}

void SynthesiseChime(const AssetLine& a, const fs::path& dir) {
    WriteWave(dir / (a.name + ".wav"), 1, ChimeSamples(a));
}

// A noise burst; `low` > 0 smooths it into a duller thud.
void SynthesiseNoise(const AssetLine& a, const fs::path& dir) {
    const int ms = a.number("length", 400), low = a.number("low", 0);
    if (ms < 10 || ms > 10000 || low < 0 || low > 64)
        a.Fail("length must be 10 ... 10000 ms and low 0 ... 64");
    const std::size_t length = std::size_t(kRate) * std::size_t(ms) / 1000;
    std::mt19937 random(unsigned(a.number("seed", 3)));
    std::vector<double> out(length);
    double smooth = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const double white = double(random() % 2001) / 1000.0 - 1.0;
        smooth += (white - smooth) / (1.0 + low);
        out[i] =
            smooth * (low > 0 ? 2.0 : 0.6) * std::exp(-5.0 * i / double(length)) * std::min(1.0, i / 40.0);
    }
    WriteWave(dir / (a.name + ".wav"), 1, out);
}

// A voice-like pattern: syllables of a buzzy tone with a rising and falling
// pitch and a vowel-like colour.
void SynthesiseVoice(const AssetLine& a, const fs::path& dir) {
    const int pitch = a.number("pitch", 240), syllables = a.number("syllables", 5);
    if (pitch < 60 || pitch > 800 || syllables < 1 || syllables > 40)
        a.Fail("pitch 60 ... 800, syllables 1 ... 40");
    std::mt19937 random(unsigned(a.number("seed", 1)));
    const std::size_t syllable = kRate / 6, gap = kRate / 30;
    std::vector<double> out((syllable + gap) * std::size_t(syllables) + kRate / 5, 0.0);
    double phase = 0;
    for (int s = 0; s < syllables; ++s) {
        const double base =
            pitch * (0.9 + 0.25 * double(random() % 100) / 100.0) * (s + 1 == syllables ? 0.85 : 1.0);
        const double vowel = 1.5 + double(random() % 30) / 10.0;
        for (std::size_t i = 0; i < syllable; ++i) {
            const double t = double(i) / double(syllable);
            phase += 2 * kPi * base * (1.0 + 0.08 * std::sin(kPi * t)) / kRate;
            const double envelope = std::sin(kPi * t);
            double v = 0;
            for (int k = 1; k <= 6; ++k) v += std::sin(phase * k) * std::exp(-std::abs(k - vowel)) / k;
            out[std::size_t(s) * (syllable + gap) + i] = 0.5 * v * envelope;
        }
    }
    WriteWave(dir / (a.name + ".wav"), 1, out);
}

// --- Animations ----------------------------------------------------------------

std::string FrameStem(int i) {
    std::string digits = std::to_string(i);
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return digits;
}

// The opening title card: a band across the stage that a card slides into
// from the left, slowing down as it arrives; one picture per frame, written
// as the numbered frames of animations/NAME (frames.txt comes from the game
// sources); notes=... adds a chime as the animation's sound.
void DrawTitleCardFrames(const AssetLine& a, const fs::path& dir) {
    const int frames = a.number("frames", 12), w = a.number("width", 800), h = a.number("height", 240);
    if (frames < 2 || frames > 200 || w < 64 || w > 800 || h < 32 || h > 600)
        a.Fail("frames 2 ... 200, width 64 ... 800, height 32 ... 600");
    const Colour band = a.colour("band", {20, 28, 60}), card = a.colour("colour", {240, 216, 144});
    const Colour ink = a.colour("ink", {40, 48, 96});
    const int cardW = w / 2, cardH = h / 2, cardY = (h - cardH) / 2;
    fs::create_directories(dir / a.name);
    for (int f = 0; f < frames; ++f) {
        const double t = double(f) / (frames - 1);
        const double eased = 1.0 - (1.0 - t) * (1.0 - t) * (1.0 - t);
        const int cardX = int(std::lround(-cardW + eased * (cardW + (w - cardW) / 2)));
        Surface s(w, h);
        VerticalGradient(s, 0, h, band, Mix(band, card, 0.25));
        FillRect(s, cardX, cardY, cardX + cardW, cardY + cardH, card);
        FillRect(s, cardX + 12, cardY + cardH / 2 - 3, cardX + cardW - 12, cardY + cardH / 2 + 3, ink);
        for (int k = 0; k < 5; ++k)
            FillEllipse(s, cardX + cardW * (k + 1) / 6.0, cardY + cardH / 4.0, 6, 6, Mix(ink, card, 0.2 * k));
        SavePicture(s, dir / a.name / (FrameStem(f) + ".png"));
    }
    // The animation's own sound, a chime, when notes are given.
    if (!a.text("notes", "").empty()) WriteWave(dir / a.name / "sound.wav", 1, ChimeSamples(a));
}

// A shooting star for the effect animation (efxanim): one 1600 x 600 picture
// per frame, the streak's colour on the left and its mask on the right, named
// NAME_000, NAME_001, ... The head runs from the upper right towards the
// lower left, clear of the moon, its tail fading behind it; the last two
// frames fade out.
void DrawShootingStarFrames(const AssetLine& a, const fs::path& dir) {
    const int frames = a.number("frames", 8);
    if (frames < 3 || frames > 100) a.Fail("frames must be 3 ... 100");
    const Colour star = a.colour("colour", {255, 248, 208});
    const double runX = -420, runY = 170, tail = 180, length = std::hypot(runX, runY);
    constexpr int kDabs = 60;
    for (int f = 0; f < frames; ++f) {
        const double t = double(f) / (frames - 1);
        const double headX = 540 + runX * t, headY = 50 + runY * t;
        const double fade = f < frames - 2 ? 1.0 : double(frames - f) / 3.0;
        MaskedPicture p{Surface(kStageWidth, kStageHeight), Surface(kStageWidth, kStageHeight)};
        // From the tail's end to the head, so the brighter dabs lie on top.
        for (int k = kDabs; k >= 0; --k) {
            const double behind = double(k) / kDabs;
            const double x = headX - runX / length * tail * behind, y = headY - runY / length * tail * behind;
            const int alpha = int(std::lround(255 * fade * (1 - behind)));
            const double radius = 1 + 4 * (1 - behind);
            FillEllipse(p.colour, x, y, radius, radius, Mix(star, {255, 255, 255}, 1 - behind));
            FillEllipse(p.mask, x, y, radius, radius, Colour{alpha, alpha, alpha});
        }
        SavePicture(p.SideBySide(), dir / (a.name + "_" + FrameStem(f) + ".png"));
    }
}

// --- Movies ---------------------------------------------------------------------

std::vector<Colour> ColourList(const AssetLine& a, const std::string& key) {
    std::vector<Colour> colours;
    std::istringstream list(a.text(key));
    for (std::string item; std::getline(list, item, ',');) {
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
    const std::size_t index = std::min(std::size_t(seconds), colours.size() - 1);
    Colour c = colours[index];
    if (blend && index + 1 < colours.size()) c = Mix(c, colours[index + 1], seconds - double(index));
    FillRect(s, 0, 0, s.width(), s.height(), c);
    if (!accent) return;
    const double t = seconds / double(colours.size());
    const double r = s.height() / 6.0;
    FillEllipse(s, -r + t * (s.width() + 2 * r), s.height() / 2.0, r, r, *accent);
}

// A movie of one second per colour of colours=..., MPEG-1 at 25 pictures a
// second, written as movies/NAME.mpg; notes=... adds a chime as its MP2 sound.
void EncodeMovie(const AssetLine& a, const fs::path& dir) {
    const int w = a.number("width", 320), h = a.number("height", 240);
    if (w < 16 || w > 800 || h < 16 || h > 600 || w % 2 != 0 || h % 2 != 0)
        a.Fail("width 16 ... 800 and height 16 ... 600, both even");
    const std::vector<Colour> colours = ColourList(a, "colours");
    if (colours.empty() || colours.size() > 30) a.Fail("a movie needs 1 ... 30 colours, one per second");
    const bool withAccent = !a.text("accent").empty();
    const Colour accent = a.colour("accent", {});
    std::vector<double> chime;
    if (!a.text("notes").empty()) chime = ChimeSamples(a);
    constexpr int kFps = 25;
    MovieWriterOptions options;
    options.width = w;
    options.height = h;
    options.framesPerSecond = kFps;
    options.soundRate = chime.empty() ? 0 : kRate;
    fs::create_directories(dir);
    const fs::path path = dir / (a.name + ".mpg");
    std::string error;
    auto writer = FfmpegMovieWriter::Create(path.string(), options, error);
    if (!writer) a.Fail(error);
    const int pictures = int(colours.size()) * kFps;
    const std::size_t soundPerPicture = std::size_t(kRate / kFps);
    Surface s(w, h);
    std::vector<std::int16_t> sound(soundPerPicture * 2);
    for (int f = 0; f < pictures; ++f) {
        DrawMovieFrame(s, colours, double(f) / kFps, a.number("blend", 0) != 0,
                       withAccent ? &accent : nullptr);
        if (!writer->AddPicture(s.View())) a.Fail("the movie cannot be encoded");
        if (chime.empty()) continue;
        for (std::size_t i = 0; i < soundPerPicture; ++i) {
            const std::size_t at = std::size_t(f) * soundPerPicture + i;
            const double v = at < chime.size() ? chime[at] : 0.0;
            sound[2 * i] = sound[2 * i + 1] = std::int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
        }
        if (!writer->AddSound(sound)) a.Fail("the movie's sound cannot be encoded");
    }
    if (!writer->Finish(error)) a.Fail(error);
}

// --- The gallery ---------------------------------------------------------------

// Numbers joined by '/' ("120/130"); the asset fails unless there are `count`.
std::vector<int> SlashNumbers(const AssetLine& a, const std::string& text, std::size_t count) {
    std::vector<int> numbers;
    std::istringstream in(text);
    for (std::string field; std::getline(in, field, '/');) {
        try {
            numbers.push_back(std::stoi(field));
        } catch (const std::exception&) {
            a.Fail("'" + text + "' is not numbers joined by /");
        }
    }
    if (numbers.size() != count) a.Fail("'" + text + "' needs " + std::to_string(count) + " numbers");
    return numbers;
}

std::vector<std::string> CommaList(const std::string& text) {
    std::vector<std::string> items;
    std::istringstream in(text);
    for (std::string item; std::getline(in, item, ',');) items.push_back(item);
    return items;
}

// A picture drawn earlier in this run, by name, shrunk to a thumbnail of its
// first 800 x 600 pixels.
Surface Thumbnail(const AssetLine& a, const fs::path& pictures, const std::string& name, int w, int h) {
    Surface full;
    std::string error;
    if (!ReadPngPicture((pictures / (name + ".png")).string(), full, error) &&
        !ReadPngPicture((pictures / "jpeg" / (name + ".png")).string(), full, error))
        a.Fail("thumbnail " + name + ": draw the picture before the page (" + error + ")");
    Surface stage(kStageWidth, kStageHeight);
    for (int y = 0; y < std::min(full.height(), kStageHeight); ++y)
        std::copy_n(full.row(y), std::min(full.width(), kStageWidth) * 3, stage.row(y));
    Surface thumb(w, h);
    ResampleByAreaAverage(stage.View(), thumb);
    return thumb;
}

void Frame(Surface& s, int x0, int y0, int x1, int y1, int width, Colour c) {
    FillRect(s, x0 - width, y0 - width, x1 + width, y0, c);
    FillRect(s, x0 - width, y1, x1 + width, y1 + width, c);
    FillRect(s, x0 - width, y0, x0, y1, c);
    FillRect(s, x1, y0, x1 + width, y1, c);
}

// A gallery page, NAME in its normal look and NAME_LIT with every thumbnail
// and button lit: title=TEXT, thumbs=PICTURE,... at=X/Y,... (one corner per
// thumbnail), size=W/H, buttons=LEFT/TOP/RIGHT/BOTTOM/LABEL,...
void DrawGalleryPage(const AssetLine& a, const fs::path& dir) {
    const Colour top = a.colour("top", {28, 36, 72}), bottom = a.colour("bottom", {70, 52, 96});
    const Colour frame = a.colour("frame", {120, 136, 180}), lit = a.colour("lit", {240, 200, 110});
    const Colour ink = a.colour("ink", {236, 240, 255});
    const std::vector<int> size = SlashNumbers(a, a.text("size", "200/150"), 2);
    const std::vector<std::string> thumbs = CommaList(a.text("thumbs")), corners = CommaList(a.text("at"));
    if (thumbs.size() > corners.size()) a.Fail("every thumbnail needs its corner in at=");
    Surface normal(kStageWidth, kStageHeight);
    VerticalGradient(normal, 0, kStageHeight, top, bottom);
    DrawLabel(normal, "GALLERY", 40, 30, ink, 5);
    DrawLabel(normal, a.text("title"), 40, 76, Mix(ink, lit, 0.5), 3);
    Surface shining = normal;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const std::vector<int> at = SlashNumbers(a, corners[i], 2);
        const int x1 = at[0] + size[0], y1 = at[1] + size[1];
        Surface thumb(size[0], size[1]);
        thumb.fill(24, 20, 16);
        if (i < thumbs.size()) thumb = Thumbnail(a, dir, thumbs[i], size[0], size[1]);
        for (auto [s, colour] : {std::pair<Surface*, Colour>{&normal, frame}, {&shining, lit}}) {
            for (int y = 0; y < size[1]; ++y)
                std::copy_n(thumb.row(y), size[0] * 3, s->row(at[1] + y) + at[0] * 3);
            Frame(*s, at[0], at[1], x1, y1, s == &normal ? 3 : 6, colour);
        }
        // The gallery lights only the thumbnail's own rectangle: the lit
        // look also rims the picture inside it.
        constexpr int kInnerRim = 4;
        Frame(shining, at[0] + kInnerRim, at[1] + kInnerRim, x1 - kInnerRim, y1 - kInnerRim, kInnerRim, lit);
    }
    for (const std::string& button : CommaList(a.text("buttons"))) {
        const std::size_t cut = button.rfind('/');
        if (cut == std::string::npos) a.Fail("a button is LEFT/TOP/RIGHT/BOTTOM/LABEL");
        const std::vector<int> r = SlashNumbers(a, button.substr(0, cut), 4);
        const std::string label = button.substr(cut + 1);
        for (auto [s, colour] :
             {std::pair<Surface*, Colour>{&normal, Mix(frame, top, 0.5)}, {&shining, lit}}) {
            FillRect(*s, r[0], r[1], r[2], r[3], Mix(colour, ink, 0.3));
            FillRect(*s, r[0] + 2, r[1] + 2, r[2] - 2, r[3] - 2, colour);
            DrawLabel(*s, label, (r[0] + r[2] - LabelWidth(label)) / 2, (r[1] + r[3]) / 2 - 5,
                      s == &normal ? ink : Colour{40, 24, 8});
        }
    }
    SavePicture(normal, dir / (a.name + ".png"));
    SavePicture(shining, dir / (a.name + "_LIT.png"));
}

// The cover of a locked thumbnail, its picture left of its mask.
Surface DrawGalleryLock(const AssetLine& a) {
    const int w = a.number("width", 200), h = a.number("height", 150);
    if (w < 16 || h < 16 || w > 800 || h > 600) a.Fail("width and height must be 16 ... 800 and 16 ... 600");
    const Colour c = a.colour("colour", {30, 34, 52}), ink = a.colour("ink", {150, 160, 190});
    MaskedPicture p{Surface(w, h), Surface(w, h)};
    paint(p, c, [&](Surface& s, Colour colour) { FillRect(s, 0, 0, w, h, colour); });
    for (int x = -h; x < w; x += 18) {
        for (int y = 0; y < h; ++y) FillRect(p.colour, x + y, y, x + y + 6, y + 1, Mix(c, ink, 0.15));
    }
    DrawLabel(p.colour, "LOCKED", (w - LabelWidth("LOCKED", 3)) / 2, h / 2 - 7, ink, 3);
    return p.SideBySide();
}

// Ten digits 0 ... 9 stacked, each picture left of its mask: the gallery's
// completion percentage.
Surface DrawGalleryDigits(const AssetLine& a) {
    const int scale = std::clamp(a.number("scale", 4), 1, 8);
    const int w = 4 * scale, h = 6 * scale;
    const Colour c = a.colour("colour", {240, 216, 144});
    MaskedPicture p{Surface(w, 10 * h), Surface(w, 10 * h)};
    for (int d = 0; d < 10; ++d)
        paint(p, c,
              [&](Surface& s, Colour colour) { DrawLabel(s, std::to_string(d), 0, d * h, colour, scale); });
    return p.SideBySide();
}

// --- The command -------------------------------------------------------------

void Generate(const AssetLine& a, const fs::path& sourceDir, const fs::path& out) {
    const fs::path pictures = out / "pictures";
    if (a.kind == "background")
        SavePicture(DrawBackground(a),
                    (a.number("jpeg", 0) ? pictures / "jpeg" : pictures) / (a.name + ".png"));
    else if (a.kind == "tall")
        SavePicture(DrawTallPicture(a), pictures / (a.name + ".png"));
    else if (a.kind == "character")
        SavePicture(DrawCharacter(a), pictures / (a.name + ".png"));
    else if (a.kind == "piece")
        SavePicture(DrawPiece(a), pictures / (a.name + ".png"));
    else if (a.kind == "textwindow")
        DrawTextWindow(a, pictures);
    else if (a.kind == "plate")
        SavePicture(DrawPlate(a), pictures / (a.name + ".png"));
    else if (a.kind == "clickwait")
        SavePicture(DrawClickWait(a), pictures / (a.name + ".png"));
    else if (a.kind == "townmap")
        SavePicture(DrawTownMap(a), pictures / (a.name + ".png"));
    else if (a.kind == "buttons")
        SavePicture(DrawButtonSheet(a), pictures / (a.name + ".png"));
    else if (a.kind == "gaugeface" || a.kind == "gaugedot")
        SavePicture(DrawGaugePart(a), pictures / (a.name + ".png"));
    else if (a.kind == "barpart")
        SavePicture(DrawBarPart(a), pictures / (a.name + ".png"));
    else if (a.kind == "panel")
        SavePicture(DrawPanel(a), pictures / (a.name + ".png"));
    else if (a.kind == "mapicon")
        SavePicture(DrawMapIcon(a), pictures / (a.name + ".png"));
    else if (a.kind == "datecard")
        SavePicture(DrawDateCard(a), pictures / (a.name + ".png"));
    else if (a.kind == "voiceicon")
        SavePicture(DrawVoiceIcon(a), pictures / (a.name + ".png"));
    else if (a.kind == "configscreen")
        DrawConfigScreen(a, sourceDir, pictures);
    else if (a.kind == "gallerypage")
        DrawGalleryPage(a, pictures);
    else if (a.kind == "gallerylock")
        SavePicture(DrawGalleryLock(a), pictures / (a.name + ".png"));
    else if (a.kind == "gallerydigits")
        SavePicture(DrawGalleryDigits(a), pictures / (a.name + ".png"));
    else if (a.kind == "recollection")
        DrawRecollectionScreen(a, pictures);
    else if (a.kind == "titlecard")
        DrawTitleCardFrames(a, out / "animations");
    else if (a.kind == "shootingstar")
        DrawShootingStarFrames(a, pictures);
    else if (a.kind == "panic")
        DrawPanicPicture(a, out / "files");
    else if (a.kind == "movie")
        EncodeMovie(a, out / "movies");
    else if (a.kind == "tune")
        SynthesiseTune(a, out / "music");
    else if (a.kind == "chime")
        SynthesiseChime(a, out / (a.number("loop", 0) ? "effects/loop" : "effects"));
    else if (a.kind == "noise")
        SynthesiseNoise(a, out / (a.number("loop", 0) ? "effects/loop" : "effects"));
    else if (a.kind == "voice")
        SynthesiseVoice(a, out / "voices");
    else
        a.Fail("unknown kind '" + a.kind + "'");
}

}  // namespace

int RunDemoAssets(const std::vector<std::string>& args) {
    if (args.size() != 2) return UsageError("demo-assets", "demo-assets takes PARAMS and OUT_SRC_DIR");
    PosixFileSystem files;
    const auto params = files.ReadFile(args[0]);
    if (!params) {
        std::fprintf(stderr, "vellum-tool: %s: cannot read the file\n", args[0].c_str());
        return 1;
    }
    const fs::path out = args[1];
    try {
        const auto assets = ParseAssetFile(std::string(params->begin(), params->end()));
        for (const char* sub : {"pictures/jpeg", "effects/loop", "music", "voices", "files"})
            if (!files.MakeDirectories((out / sub).string()))
                throw AssetFailure((out / sub).string() + ": cannot create the folder");
        for (const AssetLine& asset : assets) Generate(asset, fs::path(args[0]).parent_path(), out);
    } catch (const AssetFailure& failure) {
        std::fprintf(stderr, "vellum-tool: %s: %s\n", args[0].c_str(), failure.what());
        return 1;
    }
    return 0;
}

}  // namespace vellum::tool
