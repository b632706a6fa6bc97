/*
 * Draws the demo's animation frames as numbered PNG files. One animation is a title card sliding
 * across a gradient band, with an optional chime saved beside its frames as sound.wav. The other
 * is a shooting star whose colour and mask are drawn together and saved side by side per frame.
 * FrameStem pads the frame numbers so the file names sort in frame order.
 */
#include "demo_frames.h"

#include <cmath>
#include <string>

#include "demo_drawing.h"
#include "demo_sounds.h"
#include "graphics/stage_layers.h"

namespace vellum::tool::demo {

namespace fs = std::filesystem;

namespace {

std::string FrameStem(int i) {
    std::string digits = std::to_string(i);
    // Numbers are padded to at least three digits: 7 becomes "007", while 1234 stays unchanged.
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return digits;
}

}  // namespace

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
        // t runs from 0 to 1 across the frames, and 1 - (1 - t)^3 moves fast at first and slows to
        // a stop at t = 1.
        const double eased = 1.0 - (1.0 - t) * (1.0 - t) * (1.0 - t);
        // The card starts just off the left edge at -cardW and ends centred at (w - cardW) / 2.
        // With w 800 it runs from -400 to 200.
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

void DrawShootingStarFrames(const AssetLine& a, const fs::path& dir) {
    const int frames = a.number("frames", 8);
    if (frames < 3 || frames > 100) a.Fail("frames must be 3 ... 100");
    const Colour star = a.colour("colour", {255, 248, 208});
    // Over the animation the head runs from (540,50) to (120,220), with a tail 180 pixels long
    // along the same direction.
    const double runX = -420, runY = 170, tail = 180, length = std::hypot(runX, runY);
    constexpr int kDabs = 60;
    for (int f = 0; f < frames; ++f) {
        const double t = double(f) / (frames - 1);
        const double headX = 540 + runX * t, headY = 50 + runY * t;
        // All frames but the last two are fully bright; the last two get 2/3 and then 1/3.
        const double fade = f < frames - 2 ? 1.0 : double(frames - f) / 3.0;
        MaskedPicture p{Surface(kStageWidth, kStageHeight), Surface(kStageWidth, kStageHeight)};
        // From the tail's end to the head, so the brighter dabs lie on top.
        for (int k = kDabs; k >= 0; --k) {
            const double behind = double(k) / kDabs;
            const double x = headX - runX / length * tail * behind, y = headY - runY / length * tail * behind;
            // At the head (k 0) the dab has radius 5, is white and has mask alpha 255 * fade.
            // Towards the tail end the radius shrinks to 1, the colour turns to the star colour,
            // and alpha drops to 0.
            const int alpha = int(std::lround(255 * fade * (1 - behind)));
            const double radius = 1 + 4 * (1 - behind);
            FillEllipse(p.colour, x, y, radius, radius, Mix(star, {255, 255, 255}, 1 - behind));
            FillEllipse(p.mask, x, y, radius, radius, Colour{alpha, alpha, alpha});
        }
        SavePicture(p.SideBySide(), dir / (a.name + "_" + FrameStem(f) + ".png"));
    }
}

}  // namespace vellum::tool::demo
