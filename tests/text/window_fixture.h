/*
 * Builds the text-window pictures in code, packs them into a picture archive and sets up an engine
 * whose definition and settings place the window, name plate, click-wait icon and text areas, for
 * tests that compare screen pixels. A test constructs WindowFixture and calls InstallWindowArt,
 * which writes the archive before LoadTextWindowPictures reads it. It then drives the engine and
 * checks screen() with SamePixels or WindowByte. The stage and back buffer start as the same
 * patterned picture, so a misplaced or misblended window pixel differs from its expected value.
 */
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/packed_picture_encoder.h"
#include "graphics/surface.h"
#include "resources/archive_format.h"
#include "support/game_builder.h"
#include "support/test_platform.h"
#include "text/text_window.h"

namespace vellum::test {

// Window art made in code: a frame with a light rim around a blue gradient
// body, a teal plate and a click-wait icon of four frames.
struct WindowArt {
    static constexpr int kWidth = 704;  // 704 * 3 bytes is a whole number of 8-byte groups
    static constexpr int kHeight = 160;
    static constexpr int kRim = 6;
    static constexpr int kBodyAlpha = 170;
    static constexpr int kRimAlpha = 230;

    // True within rim pixels of any edge: for w 704, h 160 and rim 6, that is columns 0 to 5 and
    // 698 to 703 and rows 0 to 5 and 154 to 159.
    static bool InRim(int x, int y, int w, int h, int rim) {
        return x < rim || y < rim || x >= w - rim || y >= h - rim;
    }

    // Stacked: colour above, alpha below.
    static Surface frame() {
        // The surface is 320 rows tall; colour row y pairs with alpha row kHeight + y, and each
        // alpha value fills all three bytes of its pixel.
        Surface s(kWidth, kHeight * 2);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                std::uint8_t* c = s.row(y) + x * 3;
                std::uint8_t* a = s.row(kHeight + y) + x * 3;
                const bool rim = InRim(x, y, kWidth, kHeight, kRim);
                // Integer division darkens the body downward, from 120,60,30 at y 0 to 81,31,21 at
                // y 159.
                c[0] = std::uint8_t(rim ? 255 : 120 - y * 40 / kHeight);
                c[1] = std::uint8_t(rim ? 230 : 60 - y * 30 / kHeight);
                c[2] = std::uint8_t(rim ? 220 : 30 - y * 10 / kHeight);
                a[0] = a[1] = a[2] = std::uint8_t(rim ? kRimAlpha : kBodyAlpha);
            }
        return s;
    }
    // The body, inside the rim, takes the player's colour and opacity.
    static Surface BodyMask() {
        // Single height with no alpha half, using the same rim test as frame(): 255 in every byte
        // of the body and 0 across the rim.
        Surface s(kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const std::uint8_t m = InRim(x, y, kWidth, kHeight, kRim) ? 0 : 255;
                std::uint8_t* p = s.row(y) + x * 3;
                p[0] = p[1] = p[2] = m;
            }
        return s;
    }
    static constexpr int kPlateWidth = 200;
    static constexpr int kPlateHeight = 40;
    static Surface Plate() {
        // Same stacked layout as frame(), with a 3-pixel rim; body red rises with x (90 at x 0,
        // 139 at x 199) and green with y (80 to 119).
        Surface s(kPlateWidth, kPlateHeight * 2);
        for (int y = 0; y < kPlateHeight; ++y)
            for (int x = 0; x < kPlateWidth; ++x) {
                std::uint8_t* c = s.row(y) + x * 3;
                std::uint8_t* a = s.row(kPlateHeight + y) + x * 3;
                const bool rim = InRim(x, y, kPlateWidth, kPlateHeight, 3);
                c[0] = std::uint8_t(rim ? 230 : 90 + x / 4);
                c[1] = std::uint8_t(rim ? 240 : 80 + y);
                c[2] = std::uint8_t(rim ? 200 : 20);
                a[0] = a[1] = a[2] = std::uint8_t(rim ? 240 : 190);
            }
        return s;
    }
    static constexpr int kIconSize = 24;
    static constexpr int kIconFrames = 4;
    // Frame f is a square of grey 60 * (f + 1), fully opaque.
    static Surface ClickIcon() {
        // The frames sit side by side in a 96 by 48 surface, and x / kIconSize picks the frame,
        // giving greys 60, 120, 180 and 240.
        Surface s(kIconSize * kIconFrames, kIconSize * 2);
        for (int y = 0; y < kIconSize; ++y)
            for (int x = 0; x < kIconSize * kIconFrames; ++x) {
                std::uint8_t* c = s.row(y) + x * 3;
                std::uint8_t* a = s.row(kIconSize + y) + x * 3;
                c[0] = c[1] = c[2] = std::uint8_t(60 * (x / kIconSize + 1));
                a[0] = a[1] = a[2] = 255;
            }
        return s;
    }
    // A stage with detail everywhere, so a misplaced window shows.
    static void PaintStage(Surface& stage) {
        // For example, pixel (0,0) is 80,140,170 and (40,0) is 87,140,200, because blue flips
        // every 40 pixels.
        for (int y = 0; y < stage.height(); ++y)
            for (int x = 0; x < stage.width(); ++x) {
                std::uint8_t* p = stage.row(y) + x * 3;
                p[0] = std::uint8_t(80 + (x * 150) / 800);
                p[1] = std::uint8_t(140 + (y * 100) / 600);
                p[2] = std::uint8_t(((x / 40 + y / 40) % 2) ? 200 : 170);
            }
    }
};

inline std::vector<std::uint8_t> Encoded(const Surface& s) {
    return EncodePackedPicture(s.View());
}

// The offset is computed in size_t rather than int; the stride may exceed width * 3.
inline const std::uint8_t* pixel(const PixelView& v, int x, int y) {
    return v.pixels + std::size_t(y) * std::size_t(v.stride) + std::size_t(x) * 3;
}
inline const std::uint8_t* pixel(const Surface& s, int x, int y) {
    return s.row(y) + x * 3;
}
// Returns false on a size mismatch, then compares only width * 3 bytes per row, so any padding in
// the view's stride is ignored.
inline bool SamePixels(const PixelView& a, const Surface& b) {
    if (a.width != b.width() || a.height != b.height()) return false;
    for (int y = 0; y < a.height; ++y)
        if (!std::equal(pixel(a, 0, y), pixel(a, 0, y) + a.width * 3, b.row(y))) return false;
    return true;
}
inline bool SamePixels(const Surface& a, const Surface& b) {
    return SamePixels(a.View(), b);
}

// An engine with the window art in its picture archive and a typical layout:
// an 704 x 160 window near the bottom, its other place near the top.
class WindowFixture : public ::testing::Test {
  protected:
    WindowFixture() {
        GameDefinition& d = state->definition;
        // The window at (48, 424) reaches x 752 and y 584; the click-wait offset 660,120 plus the
        // 24-pixel icon ends at 684,144, inside the window.
        d.TXW_OFS_X = 48;
        d.TXW_OFS_Y = 424;
        d.TXW_OFS_Y2 = 16;
        d.TXW_SIZE_X = WindowArt::kWidth;
        d.TXW_SIZE_Y = WindowArt::kHeight;
        d.TXW_COLOR_R = 30;
        d.TXW_COLOR_G = 60;
        d.TXW_COLOR_B = 120;
        d.TXW_ALPHA = WindowArt::kBodyAlpha;
        d.TXW_ALPHA2 = 128;
        d.NP_TYPE = 0;
        d.NP_OFS_X = 16;
        d.NP_OFS_Y = 8;
        d.NP_SZ_X = WindowArt::kPlateWidth;
        d.NP_SZ_Y = WindowArt::kPlateHeight;
        d.CLICK_WAIT_OFS_X = 660;
        d.CLICK_WAIT_OFS_Y = 120;
        d.CLICK_WAIT_SIZE_X = WindowArt::kIconSize;
        d.CLICK_WAIT_SIZE_Y = WindowArt::kIconSize;
        d.CLICK_WAIT_PAT = WindowArt::kIconFrames;
        d.CLICK_WAIT_TIMING = 1;
        d.TX_OFS_X = 24, d.TX_OFS_Y = 20, d.TX_PITCH_X = 13, d.TX_PITCH_Y = 30;
        d.MOJI_MAX_X = 48, d.MOJI_MAX_Y = 5;
        d.TX2_OFS_X = 40, d.TX2_OFS_Y = 40, d.TX2_PITCH_X = 13, d.TX2_PITCH_Y = 32;
        d.MOJI_MAX2_X = 54, d.MOJI_MAX2_Y = 16;
        SettingsStore& s = state->settings;
        // The player settings start equal to the definition's colour and alphas, so blends use
        // these defaults unless a test changes them.
        s.TXBG_R = d.TXW_COLOR_R, s.TXBG_G = d.TXW_COLOR_G, s.TXBG_B = d.TXW_COLOR_B;
        s.TXBG_A = d.TXW_ALPHA, s.TXBG_A2 = d.TXW_ALPHA2;
        WindowArt::PaintStage(state->surfaces.Stage);
        // Copied after painting, so the back buffer and the stage hold the same pattern before any
        // window is drawn.
        state->surfaces.BackBuffer = state->surfaces.Stage;
    }

    // Writes the picture archive (vx_gra.vlm) with `members` and opens it.
    void InstallPictures(const std::vector<ArchiveEntry>& members) {
        InstallPictureArchive(*state, platform.files, dir.path(), members);
    }
    void InstallWindowArt(std::vector<ArchiveEntry> extra = {}) {
        std::vector<ArchiveEntry> members = {{"SYS_TW", Encoded(WindowArt::frame())},
                                             {"SYS_TW1", Encoded(WindowArt::BodyMask())},
                                             {"SYS_NP", Encoded(WindowArt::Plate())},
                                             {"SYS_CLICKW", Encoded(WindowArt::ClickIcon())}};
        // The extra members follow the four system pictures.
        members.insert(members.end(), extra.begin(), extra.end());
        InstallPictures(members);
        LoadTextWindowPictures(*state);
    }

    PixelView screen() const { return platform.display.LastFrame(); }

    // platform must stay declared before state, because members initialise in declaration order
    // and state's initialiser calls platform.MakeState().
    TestPlatform platform;
    std::unique_ptr<EngineState> state = platform.MakeState();
    TempDir dir;
};

// The window blend of one byte: the stage toward the picture's colour.
inline std::uint8_t WindowByte(int stage, int colour, int alpha) {
    // Each term is shifted right by 8, then the sum is capped at 255. For stage 200, colour 30 and
    // alpha 170 this gives 66 + 19 = 85; alpha 255 with colour 255 gives 254.
    return std::uint8_t(std::min(255, ((stage * (255 - alpha)) >> 8) + ((colour * alpha) >> 8)));
}

}  // namespace vellum::test
