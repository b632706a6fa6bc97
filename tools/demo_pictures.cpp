/*
 * Draws the demo's still pictures from asset lines. Each function reads its sizes and colours from
 * the line, with defaults, and fails the asset when a size is out of range. Most build a
 * MaskedPicture, a colour surface plus a mask surface, and return the two side by side or stacked.
 * Shapes handed to paint are callbacks taking a surface and a colour, while details drawn straight
 * onto p.colour leave p.mask untouched. DrawTextWindow and DrawPanicPicture write their own files
 * instead of returning a surface. Random scatter is seeded from seed=, so reruns give the same
 * pictures.
 */
#include "demo_pictures.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "base/comma_fields.h"
#include "demo_drawing.h"
#include "demo_maps.h"
#include "graphics/stage_layers.h"
#include "platform/posix/posix_file_system.h"

namespace vellum::tool::demo {

namespace fs = std::filesystem;

// Every scene starts from the top-to-bottom gradient and then adds its own shapes. An unknown
// scene name fails the asset.
Surface DrawBackground(const AssetLine& a) {
    Surface s(kStageWidth, kStageHeight);
    const Colour top = a.colour("top", {80, 140, 210}), bottom = a.colour("bottom", {240, 210, 170});
    const Colour accent = a.colour("accent", {255, 240, 176}), ground = a.colour("ground", {70, 120, 80});
    const std::string scene = a.text("scene", "sky");
    VerticalGradient(s, 0, kStageHeight, top, bottom);
    if (scene == "sky") {
        // A wider, paler disc behind the sun forms its halo. The rear hills are mixed toward the
        // sky colour so they sit fainter than the front ones.
        FillEllipse(s, 620, 140, 90, 90, Mix(accent, top, 0.6));
        FillEllipse(s, 620, 140, 60, 60, accent);
        Hills(s, 470, 70, 0.5, Mix(ground, top, 0.4));
        Hills(s, 520, 50, 2.0, ground);
    } else if (scene == "room") {
        // Floor from y 440 down, with a darker strip along its edge. Then comes a window at 470
        // ... 710 by 90 ... 330 whose pane brightens row by row, crossed by two bars, and a table
        // top with two legs.
        FillRect(s, 0, 440, kStageWidth, kStageHeight, ground);
        FillRect(s, 0, 436, kStageWidth, 444, Mix(ground, {0, 0, 0}, 0.4));
        FillRect(s, 470, 90, 710, 330, Mix(accent, {255, 255, 255}, 0.2));
        // The mix factor runs from 0 at y 100 to 219 / 400 at y 319.
        for (int y = 100; y < 320; ++y)
            FillRect(s, 480, y, 700, y + 1, Mix(accent, {255, 255, 255}, (y - 100) / 400.0));
        FillRect(s, 586, 90, 594, 330, Mix(ground, {255, 255, 255}, 0.5));
        FillRect(s, 470, 206, 710, 214, Mix(ground, {255, 255, 255}, 0.5));
        FillRect(s, 90, 380, 330, 400, Mix(ground, {0, 0, 0}, 0.3));
        FillRect(s, 110, 400, 126, 500, Mix(ground, {0, 0, 0}, 0.3));
        FillRect(s, 294, 400, 310, 500, Mix(ground, {0, 0, 0}, 0.3));
    } else if (scene == "night") {
        // 160 stars in the top 400 rows, each a small disc mixed 0 ... 0.59 toward the sky colour
        // by a random draw.
        std::mt19937 random(unsigned(a.number("seed", 7)));
        for (int i = 0; i < 160; ++i) {
            const int x = int(random() % kStageWidth), y = int(random() % 400);
            FillEllipse(s, x, y, 1.2, 1.2, Mix(accent, top, (random() % 60) / 100.0));
        }
        Hills(s, 500, 60, 1.2, ground);
    } else if (scene == "title") {
        // Twelve discs 64 px apart rise and fall along a sine, their radius cycling 24, 30, 36, 42
        // by i % 4. A dark band from 250 to 350, with 4-px accent lines on both edges, covers
        // their middle.
        for (int i = 0; i < 12; ++i)
            FillEllipse(s, 60 + i * 64, 300 + 180 * std::sin(i * 0.9), 24 + 6 * (i % 4), 24 + 6 * (i % 4),
                        Mix(accent, top, 0.3 + 0.05 * (i % 5)));
        FillRect(s, 0, 250, kStageWidth, 350, Mix(top, {0, 0, 0}, 0.35));
        FillRect(s, 0, 250, kStageWidth, 254, accent);
        FillRect(s, 0, 346, kStageWidth, 350, accent);
    } else if (scene == "map") {
        DrawBlockTownBackground(s, ground, accent);
    } else {
        a.Fail("scene must be sky, room, night, title or map");
    }
    return s;
}

Surface DrawTallPicture(const AssetLine& a) {
    const int h = a.number("height", 1200);
    if (h < kStageHeight || h > 4 * kStageHeight) a.Fail("height must be 600 ... 2400");
    Surface s(kStageWidth, h);
    const Colour top = a.colour("top", {6, 10, 36}), bottom = a.colour("bottom", {42, 58, 100});
    const Colour accent = a.colour("accent", {248, 244, 208}), ground = a.colour("ground", {16, 24, 48});
    VerticalGradient(s, 0, h, top, bottom);
    std::mt19937 random(unsigned(a.number("seed", 7)));
    // h / 3 stars are kept above y = h - 300 so none lands on the town; with h 1200 that is 400
    // stars in the top 900 rows. The houses below draw from the same generator, so changing the
    // star count moves their roofs and windows.
    for (int i = 0; i < h / 3; ++i) {
        const int x = int(random() % kStageWidth), y = int(random() % unsigned(h - 300));
        FillEllipse(s, x, y, 1.2, 1.2, Mix(accent, top, (random() % 60) / 100.0));
    }
    // Three shrinking discs mixed less and less toward the sky make the moon's halo.
    FillEllipse(s, 560, 180, 110, 110, Mix(accent, top, 0.88));
    FillEllipse(s, 560, 180, 88, 88, Mix(accent, top, 0.75));
    FillEllipse(s, 560, 180, 70, 70, accent);
    Hills(s, h - 120, 60, 1.2, ground);
    const Colour lit = Mix(accent, {255, 190, 90}, 0.6);
    // Fourteen houses 44 px wide on a 56-px step, roofs at h - 150 plus 0 ... 49. A house gets a
    // lit window unless its draw is divisible by 3.
    for (int i = 0; i < 14; ++i) {
        const int x = 30 + i * 56, roof = h - 150 + int(random() % 50);
        FillRect(s, x, roof, x + 44, h, Mix(ground, {0, 0, 0}, 0.3));
        if (random() % 3 != 0) FillRect(s, x + 14, roof + 16, x + 28, roof + 30, lit);
    }
    return s;
}

Surface DrawCharacter(const AssetLine& a) {
    // A fixed 300 x 560 figure centred on cx, moved down by top=. Later paints cover earlier ones:
    // the hair behind the head, the widening body, the neck, the face, then the fringe over the
    // brow.
    const int w = 300, h = 560;
    MaskedPicture p{Surface(w, h), Surface(w, h)};
    const Colour skin = a.colour("skin", {255, 224, 200}), hair = a.colour("hair", {90, 50, 40});
    const Colour body = a.colour("body", {200, 90, 120});
    const double cx = w / 2.0, top = a.number("top", 40);
    paint(p, hair, [&](Surface& s, Colour c) { FillEllipse(s, cx, top + 110, 78, 96, c); });
    paint(p, body, [&](Surface& s, Colour c) {
        for (int y = int(top) + 200; y < h; ++y) {
            // The body widens 0.28 px per side each row from a half-width of 55. With top 40, row
            // 340 has half-width 55 + 100 × 0.28 = 83.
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
    // Eyes, mouth and collar go only onto p.colour, so p.mask keeps the outline painted above.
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
    // Inset by one pixel so the ellipse stays inside the w x h surface. The two darker blots are
    // drawn only in colour.
    paint(p, Mix(c, {255, 255, 255}, 0.3),
          [&](Surface& s, Colour k) { FillEllipse(s, w / 2.0, h / 2.0, w / 2.0 - 1, h / 2.0 - 1, k); });
    FillEllipse(p.colour, w * 0.62, h * 0.45, w * 0.14, h * 0.12, Mix(c, {0, 0, 0}, 0.15));
    FillEllipse(p.colour, w * 0.35, h * 0.6, w * 0.09, h * 0.08, Mix(c, {0, 0, 0}, 0.12));
    return p.SideBySide();
}

void DrawTextWindow(const AssetLine& a, const fs::path& dir) {
    const int w = a.number("width", 784), h = a.number("height", 152), border = 4;
    if (w < 32 || h < 32 || w > 800 || h > 600) a.Fail("width and height must be 32 ... 800 and 32 ... 600");
    const Colour body = a.colour("colour", {32, 48, 80}), frame = a.colour("frame", {192, 208, 240});
    const int alpha = std::clamp(a.number("alpha", 176), 0, 255);
    MaskedPicture p{Surface(w, h), Surface(w, h)};
    // The colour surface starts as the frame colour and the mask at 240. The inner area then gets
    // the body gradient and alpha, so only the 4-px border keeps those first values.
    p.colour.fill(std::uint8_t(frame.b), std::uint8_t(frame.g), std::uint8_t(frame.r));
    p.mask.fill(240, 240, 240);
    for (int y = border; y < h - border; ++y)
        FillRect(p.colour, border, y, w - border, y + 1, Mix(body, Mix(body, {0, 0, 0}, 0.5), double(y) / h));
    FillRect(p.mask, border, border, w - border, h - border, {alpha, alpha, alpha});
    // A one-pixel highlight just inside the top border, inset 6 px from each side.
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
    // A capsule is a rectangle between the centres of two end discs of radius h / 2, shrunk by
    // inset on every side. Drawing the light one at inset 0 and then c at inset 2 leaves a 2-px
    // light rim. The mask covers the whole capsule at 200.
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

Surface DrawClickWait(const AssetLine& a) {
    const int size = a.number("size", 24), frames = a.number("frames", 8);
    if (size < 8 || size > 64 || frames < 1 || frames > 32)
        a.Fail("size must be 8 ... 64 and frames 1 ... 32");
    const Colour c = a.colour("colour", {255, 255, 255});
    // Each frame is a size-wide cell. Its top size rows hold the colour triangle, and its bottom
    // size rows hold a white triangle at the same place as its mask.
    Surface out(size * frames, size * 2);
    for (int f = 0; f < frames; ++f) {
        // bob traces one full sine cycle over the frames, so the last frame leads back to the
        // first. It peaks at ±3 px.
        const double bob = 3.0 * std::sin(2 * std::numbers::pi * f / frames);
        for (int y = 0; y < size / 2; ++y) {
            // Rows narrow to a point going down: with size 24, row 0 has half-width 9 and row 11
            // has (12 - 11) * 3 / 4 = 0.
            const int half = (size / 2 - y) * 3 / 4;
            const int ty = int(size / 4 + bob) + y;
            FillRect(out, f * size + size / 2 - half, ty, f * size + size / 2 + half, ty + 1, c);
            FillRect(out, f * size + size / 2 - half, ty + size, f * size + size / 2 + half, ty + size + 1,
                     {255, 255, 255});
        }
    }
    return out;
}

Surface DrawPanel(const AssetLine& a) {
    const int w = a.number("width", 200), h = a.number("height", 100);
    if (w < 8 || h < 8 || w > 800 || h > 300) a.Fail("width and height must be 8 ... 800 and 8 ... 300");
    const Colour c = a.colour("colour", {32, 48, 80}), edge = a.colour("edge", {200, 216, 248});
    const int alpha = std::clamp(a.number("alpha", 200), 0, 255);
    MaskedPicture p{Surface(w, h), Surface(w, h)};
    FillRect(p.colour, 0, 0, w, h, edge);
    FillRect(p.colour, 3, 3, w - 3, h - 3, c);
    // The mask makes the panel alpha-translucent, but its top 3 rows fully opaque.
    FillRect(p.mask, 0, 0, w, h, {alpha, alpha, alpha});
    FillRect(p.mask, 0, 0, w, 3, {255, 255, 255});
    std::string label = a.text("label");
    std::replace(label.begin(), label.end(), '_', ' ');
    const int scale = 3;
    // Centres the label assuming 4 × scale px per character and 5 × scale px of height. A
    // two-letter label on 200 x 100 starts at x 88, y 42.
    DrawLabel(p.colour, label, (w - int(label.size()) * 4 * scale) / 2, (h - 5 * scale) / 2, edge, scale);
    return p.stacked();
}

Surface DrawDateCard(const AssetLine& a) {
    const int w = a.number("width", 96), h = a.number("height", 40);
    if (w < 16 || h < 16 || w > 400 || h > 300) a.Fail("width and height must be 16 ... 400 and 16 ... 300");
    const Colour c = a.colour("colour", {250, 244, 224}), ink = a.colour("ink", {60, 40, 30});
    MaskedPicture p{Surface(w, h), Surface(w, h)};
    // A 2-px border of the card colour mixed with the ink surrounds the card. The mask is a
    // uniform 230.
    FillRect(p.colour, 0, 0, w, h, Mix(c, ink, 0.4));
    FillRect(p.colour, 2, 2, w - 2, h - 2, c);
    FillRect(p.mask, 0, 0, w, h, {230, 230, 230});
    std::string label = a.text("label");
    std::replace(label.begin(), label.end(), '_', ' ');
    const int scale = 4;
    DrawLabel(p.colour, label, (w - int(label.size()) * 4 * scale) / 2, (h - 5 * scale) / 2, ink, scale);
    Surface out(w * 2, h * 2);
    const Surface side = p.SideBySide();
    // Rows hold 3 bytes a pixel. w * 6 bytes take a whole 2w-pixel row of side, and w * 3 bytes
    // copy the mask alone into the bottom-left quarter. The bottom-right quarter stays as out was
    // constructed.
    for (int y = 0; y < h; ++y) {
        std::copy_n(side.row(y), w * 6, out.row(y));
        std::copy_n(p.mask.row(y), w * 3, out.row(h + y));
    }
    return out;
}

Surface DrawButtonSheet(const AssetLine& a) {
    const int w = a.number("width", 56), h = a.number("height", 20);
    if (w < 8 || h < 8 || w > 200 || h > 100) a.Fail("width and height must be 8 ... 200 and 8 ... 100");
    const std::string list = a.text("labels");
    std::vector<std::string> labels;
    // A trailing comma adds no empty button.
    for (const std::string_view label : SplitAtCommas(list, {.dropEmptyLastField = true}))
        labels.emplace_back(label);
    if (labels.empty() || labels.size() > 32) a.Fail("labels must name 1 ... 32 buttons");
    const Colour face = a.colour("colour", {64, 80, 128}), ink = a.colour("ink", {255, 255, 255});
    const int opacity = std::clamp(a.number("alpha", 224), 0, 255);
    Surface out(w * int(labels.size()), h * 2);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const int x = int(i) * w;
        // Each button spans x + 1 ... x + w - 1, leaving a one-pixel column clear at each side,
        // and its one-pixel rim mixes face and ink. The mask below covers the same span at alpha.
        FillRect(out, x + 1, 0, x + w - 1, h, Mix(face, ink, 0.45));
        FillRect(out, x + 2, 1, x + w - 2, h - 1, face);
        // Centred with LabelWidth across and 5 × kLabelScale rows down.
        DrawLabel(out, labels[i], x + (w - LabelWidth(labels[i])) / 2, (h - 5 * kLabelScale) / 2, ink);
        FillRect(out, x + 1, h, x + w - 1, h * 2, {opacity, opacity, opacity});
    }
    return out;
}

Surface DrawGaugePart(const AssetLine& a) {
    const int w = a.number("width", 16), h = a.number("height", 96);
    if (w < 4 || h < 4 || w > 400 || h > 600) a.Fail("width and height must be 4 ... 400 and 4 ... 600");
    const Colour c = a.colour("colour", {255, 255, 255});
    MaskedPicture p{Surface(w, h), Surface(w, h)};
    // Kind gaugedot gives a disc centred on pixel (w - 1) / 2, (h - 1) / 2. Any other kind gives
    // the face.
    if (a.kind == "gaugedot") {
        paint(p, c, [&](Surface& s, Colour k) {
            FillEllipse(s, (w - 1) / 2.0, (h - 1) / 2.0, w / 2.0 - 1, h / 2.0 - 1, k);
        });
        return p.SideBySide();
    }
    // The face is a dark body at mask 128, with bright, fully opaque 2-px rules at top and bottom.
    FillRect(p.colour, 0, 0, w, h, Mix(c, {0, 0, 0}, 0.6));
    FillRect(p.mask, 0, 0, w, h, {128, 128, 128});
    FillRect(p.colour, 0, 0, w, 2, c);
    FillRect(p.colour, 0, h - 2, w, h, c);
    FillRect(p.mask, 0, 0, w, 2, {255, 255, 255});
    FillRect(p.mask, 0, h - 2, w, h, {255, 255, 255});
    return p.SideBySide();
}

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
        // A triangle of h / 3 rows, where row r is 2r + 1 px wide around w / 2. For up, the rows
        // run downward from y h / 3 and widen, so the tip is on top. For down, they run upward
        // from 2h / 3. With h 24, an up arrow fills rows 8 ... 15.
        for (int row = 0; row < h / 3; ++row) {
            const int y = arrow == "up" ? h / 3 + row : h * 2 / 3 - row;
            FillRect(p.colour, w / 2 - row, y, w / 2 + row + 1, y + 1, edge);
        }
    } else if (!arrow.empty()) {
        a.Fail("arrow must be up or down");
    }
    return p.SideBySide();
}

Surface DrawVoiceIcon(const AssetLine& a) {
    const int size = a.number("size", 20);
    if (size < 8 || size > 64) a.Fail("size must be 8 ... 64");
    const Colour c = a.colour("colour", {255, 255, 255});
    MaskedPicture p{Surface(size, size), Surface(size, size)};
    // Proportions follow size. With size 20, the box spans x 3 to 7 and y 7 to 12, and the cone
    // spans x 7 to 12, spreading three quarters of a pixel per column. The bar spans x 15 to 17
    // and y 5 to 15.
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

void DrawPanicPicture(const AssetLine& a, const fs::path& dir) {
    Surface s(kStageWidth, kStageHeight);
    s.fill(255, 255, 255);
    const Colour grid = a.colour("grid", {200, 200, 200}), ink = a.colour("ink", {60, 60, 60});
    // A 24-px header strip, horizontal rules every 20 px below it and vertical rules every 96 px
    // from x 40 form the table.
    FillRect(s, 0, 0, kStageWidth, 24, {220, 228, 240});
    for (int y = 24; y < kStageHeight; y += 20) FillRect(s, 0, y, kStageWidth, y + 1, grid);
    for (int x = 40; x < kStageWidth; x += 96) FillRect(s, x, 0, x + 1, kStageHeight, grid);
    std::mt19937 random(unsigned(a.number("seed", 5)));
    // Each cell gets a bar that ends at x + 80 and reaches back 0 ... 59 px, so the figures look
    // right-aligned. seed=, with default 5, fixes their lengths.
    for (int y = 30; y + 12 < kStageHeight; y += 20)
        for (int x = 48; x + 80 < kStageWidth; x += 96)
            FillRect(s, x + 80 - int(random() % 60), y + 4, x + 80, y + 12, ink);
    // Encoded as BMP and written through PosixFileSystem. A failed write throws AssetFailure
    // naming the path.
    const std::vector<unsigned char> bytes = EncodeBmp(s);
    PosixFileSystem files;
    const fs::path path = dir / (a.name + ".bmp");
    if (!files.WriteFileAtomic(path.string(), std::span<const std::uint8_t>(bytes.data(), bytes.size())))
        throw AssetFailure(path.string() + ": cannot write the file");
}

}  // namespace vellum::tool::demo
