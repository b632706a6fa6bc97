/*
 * Draws the game's menu screens, mostly as a normal picture and a lit picture of the same size.
 * DrawConfigScreen reads the CFG_ lines of the game definition through ConfigLayout, turns them
 * into labelled rectangles with ConfigButtons and draws the slider grooves with DrawConfigTracks.
 * The recollection and gallery screens use fixed or asset-given positions instead. In each of the
 * three screens, the shared background and titles are drawn first and then copied, so the two
 * looks differ only in what is drawn afterwards. Gallery pages read back pictures already saved to
 * the output directory, so those pictures must be drawn before the page.
 */
#include "demo_screens.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/comma_fields.h"
#include "demo_drawing.h"
#include "graphics/area_resample.h"
#include "graphics/stage_layers.h"
#include "platform/posix/posix_file_system.h"
#include "png_reader.h"

namespace vellum::tool::demo {

namespace fs = std::filesystem;

namespace {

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
        // Only lines that start with CFG_ and contain a colon count, and the key is the text
        // before the colon. A repeated key appends to the same list, since layout[key] returns the
        // existing vector.
        if (line.rfind("CFG_", 0) != 0 || colon == std::string::npos) continue;
        std::vector<int>& numbers = layout[line.substr(0, colon)];
        for (const std::string_view field :
             SplitAtCommas(std::string_view(line).substr(colon + 1), {.dropEmptyLastField = true})) {
            // Any field stoi rejects, including an empty middle field, empties the whole list but
            // keeps the key, so later size checks on it fail. stoi stops at the first non-digit,
            // so a trailing "\r" still reads.
            try {
                numbers.push_back(std::stoi(std::string(field)));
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
    // An area needs exactly four numbers, left, top, right and bottom. A key that is missing or
    // has another count gives no button. Two areas share the label FAST.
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
    // Width and height come from the first two numbers of size, then x,y pairs from index first. A
    // pair at 0,0 is skipped, and the list ends when labels or numbers run out.
    // CFG_HSE:40,30,100,200,150,200 gives button 1 at 100,200 ... 140,230 and button 2 at 150,200
    // ... 190,230.
    const auto pointList = [&](const char* key, const std::vector<int>& size, std::size_t first,
                               std::vector<std::string> labels) {
        const auto it = layout.find(key);
        if (it == layout.end() || size.size() < 2) return;
        for (std::size_t i = 0; i < labels.size() && first + 2 * i + 1 < it->second.size(); ++i) {
            const int x = it->second[first + 2 * i], y = it->second[first + 2 * i + 1];
            if (x != 0 || y != 0) buttons.push_back({x, y, x + size[0], y + size[1], labels[i]});
        }
    };
    // These keys carry their own size in their first two numbers. The three CFG_SHASEL lists take
    // theirs from CFG_SHASEL_SIZE and start their points at index 0.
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
        // Each CFG_VOLn gives a slider's corner and CFG_VOL_BAR its width and height. The 4-px
        // groove runs the bar's width at half its height. CFG_AUTO is a rectangle, grooved across
        // its vertical middle.
        const int y = p->second[1] + bar->second[1] / 2;
        FillRect(s, p->second[0], y - 2, p->second[0] + bar->second[0], y + 2, groove);
    }
    const auto track = layout.find("CFG_AUTO");
    if (track != layout.end() && track->second.size() == 4) {
        const int y = (track->second[1] + track->second[3]) / 2;
        FillRect(s, track->second[0], y - 2, track->second[2], y + 2, groove);
    }
}

// A framed button: the frame a step lighter than its face, the label centred.
void DrawButton(Surface& s, int x, int y, int w, int h, Colour face, Colour ink, const std::string& label) {
    FillRect(s, x, y, x + w, y + h, Mix(face, ink, 0.4));
    FillRect(s, x + 2, y + 2, x + w - 2, y + h - 2, face);
    DrawLabel(s, label, x + (w - LabelWidth(label)) / 2, y + h / 2 - 5, ink);
}

// Numbers joined by '/' ("120/130"); the asset fails unless there are `count`.
std::vector<int> SlashNumbers(const AssetLine& a, const std::string& text, std::size_t count) {
    std::vector<int> numbers;
    std::istringstream in(text);
    // Splits at '/', so "120/130" gives {120, 130}. Empty text yields no numbers and therefore
    // fails any non-zero count.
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
    for (const std::string_view item : SplitAtCommas(text, {.dropEmptyLastField = true}))
        items.emplace_back(item);
    return items;
}

// A picture drawn earlier in this run, by name, shrunk to a thumbnail of its
// first 800 x 600 pixels.
Surface Thumbnail(const AssetLine& a, const fs::path& pictures, const std::string& name, int w, int h) {
    Surface full;
    std::string error;
    // Tries the name in pictures, then in its jpeg folder. The error reported comes from the
    // second attempt.
    if (!ReadPngPicture((pictures / (name + ".png")).string(), full, error) &&
        !ReadPngPicture((pictures / "jpeg" / (name + ".png")).string(), full, error))
        a.Fail("thumbnail " + name + ": draw the picture before the page (" + error + ")");
    Surface stage(kStageWidth, kStageHeight);
    // Only the top-left stage-sized part is copied, 3 bytes a pixel, and a smaller picture leaves
    // the rest of stage as constructed. The whole stage is then area-averaged down to w x h.
    for (int y = 0; y < std::min(full.height(), kStageHeight); ++y)
        std::copy_n(full.row(y), std::min(full.width(), kStageWidth) * 3, stage.row(y));
    Surface thumb(w, h);
    ResampleByAreaAverage(stage.View(), thumb);
    return thumb;
}

// Draws a border width px thick just outside the rectangle x0,y0 ... x1,y1. The top and bottom
// strips reach width past each side so they also fill the corners.
void Frame(Surface& s, int x0, int y0, int x1, int y1, int width, Colour c) {
    FillRect(s, x0 - width, y0 - width, x1 + width, y0, c);
    FillRect(s, x0 - width, y1, x1 + width, y1 + width, c);
    FillRect(s, x0 - width, y0, x0, y1, c);
    FillRect(s, x1, y0, x1 + width, y1, c);
}

}  // namespace

void DrawConfigScreen(const AssetLine& a, const fs::path& sourceDir, const fs::path& dir) {
    const auto layout = ConfigLayout(sourceDir / a.text("config", "scripts/_config.txt"), a);
    const Colour top = a.colour("top", {24, 32, 60}), bottom = a.colour("bottom", {50, 40, 80});
    const Colour face = a.colour("face", {60, 72, 112}), lit = a.colour("lit", {232, 184, 96});
    const Colour ink = a.colour("ink", {230, 236, 255});
    Surface normal(kStageWidth, kStageHeight);
    VerticalGradient(normal, 0, kStageHeight, top, bottom);
    DrawLabel(normal, "CONFIG", 40, 16, ink, 4);
    for (const std::string& caption : CommaList(a.text("captions"))) {
        int x = 0, y = 0, used = 0;
        // %n stores the count of characters read only once the colon has matched, and is not
        // counted in the return, so used == 0 means no colon. 40/120:MUSIC_VOLUME gives x 40, y
        // 120 and the text MUSIC VOLUME.
        if (std::sscanf(caption.c_str(), "%d/%d:%n", &x, &y, &used) != 2 || used == 0)
            a.Fail("captions are X/Y:TEXT, with _ for a space");
        std::string text = caption.substr(std::size_t(used));
        std::replace(text.begin(), text.end(), '_', ' ');
        DrawLabel(normal, text, x, y, ink);
    }
    DrawConfigTracks(normal, layout, Mix(face, ink, 0.3));
    // Copied after the background, title, captions and grooves, so both looks share them and only
    // the buttons differ.
    Surface shining = normal;
    for (const ConfigButton& b : ConfigButtons(layout)) {
        // Normal buttons use face with ink lettering, and lit ones use lit with dark brown
        // lettering. The rim is the fill mixed toward the ink.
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
    // Copied after the wells so both looks share them.
    Surface shining = normal;
    const std::vector<std::string> tabs = CommaList(a.text("tabs"));
    for (auto [surface, colour] : {std::pair<Surface*, Colour>{&normal, face}, {&shining, lit}}) {
        const Colour text = surface == &normal ? ink : dark;
        // Five tab buttons 148 px apart: tabs beyond the list get an empty label, and extra names
        // are ignored. Ten slot buttons follow, numbered 1 ... 10.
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
    // A 56 x 464 strip of page numbers 1 ... 8, each 58 px tall, with the normal look in the left
    // 28 px and the lit look in the right.
    Surface pages(56, 58 * 8);
    for (int k = 0; k < 8; ++k) {
        DrawButton(pages, 0, 58 * k, 28, 58, face, ink, std::to_string(k + 1));
        DrawButton(pages, 28, 58 * k, 28, 58, lit, dark, std::to_string(k + 1));
    }
    SavePicture(normal, dir / (a.name + ".png"));
    SavePicture(shining, dir / (a.name + "2.png"));
    SavePicture(pages, dir / (a.name + "_p.png"));
}

void DrawGalleryPage(const AssetLine& a, const fs::path& dir) {
    const Colour top = a.colour("top", {28, 36, 72}), bottom = a.colour("bottom", {70, 52, 96});
    const Colour frame = a.colour("frame", {120, 136, 180}), lit = a.colour("lit", {240, 200, 110});
    const Colour ink = a.colour("ink", {236, 240, 255});
    const std::vector<int> size = SlashNumbers(a, a.text("size", "200/150"), 2);
    const std::vector<std::string> thumbs = CommaList(a.text("thumbs")), corners = CommaList(a.text("at"));
    // A corner without a thumbnail still gets a frame around a dark filled placeholder. More
    // thumbnails than corners fail.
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
        // Thumbnail reads from dir, the output folder, so the named picture must already be saved
        // there.
        if (i < thumbs.size()) thumb = Thumbnail(a, dir, thumbs[i], size[0], size[1]);
        for (auto [s, colour] : {std::pair<Surface*, Colour>{&normal, frame}, {&shining, lit}}) {
            // Rows are copied 3 bytes a pixel to byte offset at[0] * 3 of the page row. Normal
            // frames are 3 px thick and lit ones 6 px.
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
        // The label follows the last '/', so it cannot contain a slash. 600/540/760/580/BACK gives
        // the rectangle 600,540 ... 760,580 with the label BACK.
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

Surface DrawGalleryLock(const AssetLine& a) {
    const int w = a.number("width", 200), h = a.number("height", 150);
    if (w < 16 || h < 16 || w > 800 || h > 600) a.Fail("width and height must be 16 ... 800 and 16 ... 600");
    const Colour c = a.colour("colour", {30, 34, 52}), ink = a.colour("ink", {150, 160, 190});
    MaskedPicture p{Surface(w, h), Surface(w, h)};
    paint(p, c, [&](Surface& s, Colour colour) { FillRect(s, 0, 0, w, h, colour); });
    // Stripes start at x = -h so that their slant, one pixel right per row, still reaches the
    // lower-left corner. Each stripe is 6 px wide, one every 18 px, drawn only on the colour.
    for (int x = -h; x < w; x += 18) {
        for (int y = 0; y < h; ++y) FillRect(p.colour, x + y, y, x + y + 6, y + 1, Mix(c, ink, 0.15));
    }
    DrawLabel(p.colour, "LOCKED", (w - LabelWidth("LOCKED", 3)) / 2, h / 2 - 7, ink, 3);
    return p.SideBySide();
}

Surface DrawGalleryDigits(const AssetLine& a) {
    // scale is clamped to 1 ... 8. Each digit sits in a 4 × scale by 6 × scale cell, with 0 to 9
    // stacked downward and digit d starting at row d × h. Scale 4 gives 16 x 24 cells in a 16 x
    // 240 column, joined to its mask by SideBySide.
    const int scale = std::clamp(a.number("scale", 4), 1, 8);
    const int w = 4 * scale, h = 6 * scale;
    const Colour c = a.colour("colour", {240, 216, 144});
    MaskedPicture p{Surface(w, 10 * h), Surface(w, 10 * h)};
    for (int d = 0; d < 10; ++d)
        paint(p, c,
              [&](Surface& s, Colour colour) { DrawLabel(s, std::to_string(d), 0, d * h, colour, scale); });
    return p.SideBySide();
}

}  // namespace vellum::tool::demo
