// A page with a speaker as the player sees it, in both layouts. The pictures
// are written to the temporary folder for a look by eye; the test holds every
// pixel that does not depend on the font against a picture computed here from
// the window art, so the glyphs (drawn by the font) may change freely.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "graphics/blend.h"
#include "graphics/presentation.h"
#include "platform/png_writer.h"
#include "text/glyph_setup.h"
#include "text/name_plate.h"
#include "text/text_flow.h"
#include "text/text_window.h"
#include "text/text_window_commands.h"
#include "text/window_fixture.h"
#include "text/window_pictures.h"

namespace vellum {
namespace {

using test::pixel;
using test::WindowArt;

struct Rect {
    int x, y, w, h;
    bool Contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

class WindowScreenshotTest : public test::WindowFixture {
  protected:
    void TypeLine(const std::string& utf8) {
        const std::string text = platform.codec.FromUtf8(utf8).value_or("");
        for (std::size_t i = 0; i < text.size();) {
            const std::size_t width = std::uint8_t(text[i]) >= 0x80 ? 2 : 1;
            PutCharacter(*state, std::string_view(text).substr(i, width));
            i += width;
        }
        EndTextLine(*state);
    }
    // What a name line and two lines of text do, then a click wait with its icon.
    void PlayPage(bool withSpeaker) {
        state->settings.FontName = platform.codec.FromUtf8("ＭＳ ゴシック").value_or("");
        state->settings.FONTSIZE = 16;
        PrepareFontAndGlyphs(*state);
        ClearPage(*state);
        ShowPage(*state);
        if (withSpeaker) {
            const std::string name = platform.codec.FromUtf8("春香").value_or("");
            WriteSpeakerRow(*state, name);
            DrawNamePlate(*state, name);
        }
        TypeLine("「ねえ、今日の放課後は空いてる？");
        TypeLine("　駅前に新しい喫茶店ができたんだって。」");
        state->run.WaitKind = kWaitClickNewPage;
        for (int tick = 0; tick < 3; ++tick) AnimateClickWaitIcon(*state);
    }
    void save(const std::string& name) {
        const auto path = std::filesystem::temp_directory_path() / name;
        EXPECT_TRUE(WritePng(path.string(), screen()));
    }
    // Rows of cells the glyphs may draw on (each glyph 32 x 36, its shadow one further).
    static Rect TextBand(int originX, int originY, int pitchY, int firstRow, int rows) {
        return {originX, originY + firstRow * pitchY, kStageWidth - originX, (rows - 1) * pitchY + 38};
    }
    // Compares the screen with `expected` outside the text areas.
    void ExpectScreenOutside(const Surface& expected, const std::vector<Rect>& textAreas) {
        int differing = 0;
        const PixelView shown = screen();
        for (int y = 0; y < kStageHeight; ++y)
            for (int x = 0; x < kStageWidth; ++x) {
                if (std::any_of(textAreas.begin(), textAreas.end(),
                                [&](const Rect& r) { return r.Contains(x, y); }))
                    continue;
                if (!std::equal(pixel(shown, x, y), pixel(shown, x, y) + 3, pixel(expected, x, y)))
                    ++differing;
            }
        EXPECT_EQ(differing, 0);
    }
    // Pixels of the rectangle where the screen differs from `expected`: the
    // ink of the text drawn there, whatever the font.
    int InkIn(const Surface& expected, const Rect& r) {
        const PixelView shown = screen();
        int ink = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                if (!std::equal(pixel(shown, x, y), pixel(shown, x, y) + 3, pixel(expected, x, y))) ++ink;
        return ink;
    }
    static void BlendOver(Surface& picture, int ox, int oy, const Surface& stacked) {
        const int h = stacked.height() / 2;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < stacked.width(); ++x)
                for (int k = 0; k < 3; ++k) {
                    std::uint8_t& b = picture.row(oy + y)[(ox + x) * 3 + k];
                    b = test::WindowByte(b, stacked.row(y)[x * 3 + k], stacked.row(h + y)[x * 3 + k]);
                }
    }
    // The click-wait icon's frame after three ticks: (3 >> 1) mod 4 = 1.
    static void DrawIcon(Surface& picture, int ox, int oy) {
        Surface frame(WindowArt::kIconSize, WindowArt::kIconSize * 2);
        const Surface icon = WindowArt::ClickIcon();
        CutRectangle(icon, WindowArt::kIconSize, 0, WindowArt::kIconSize, WindowArt::kIconSize * 2, frame);
        BlendOver(picture, ox, oy, frame);
    }
};

TEST_F(WindowScreenshotTest, NormalLayoutWithASeparatePlate) {
    state->definition.NP_TYPE = 1;
    state->definition.NP_OFS_Y = -44;
    InstallWindowArt();
    PlayPage(true);
    save("vellum_window_normal.png");

    Surface expected = state->surfaces.Stage;
    BlendOver(expected, 48, 424, WindowArt::frame());
    BlendOver(expected, 48 + 16, 424 - 44, WindowArt::Plate());
    DrawIcon(expected, 48 + 660, 424 + 120);
    const Rect name{48 + 16 + 32, 424 - 44 + 6, WindowArt::kPlateWidth - 32, WindowArt::kPlateHeight - 6};
    ExpectScreenOutside(expected, {name, TextBand(48 + 24, 424 + 20, 30, 1, 2)});
    EXPECT_GT(InkIn(expected, name), 100) << "the speaker's name";
    EXPECT_GT(InkIn(expected, TextBand(48 + 24, 424 + 20, 30, 1, 1)), 1000) << "the first line";
    EXPECT_GT(InkIn(expected, TextBand(48 + 24, 424 + 20, 30, 2, 1)), 1000) << "the second line";
}

TEST_F(WindowScreenshotTest, NormalLayoutWithThePlateInsideTheWindow) {
    InstallWindowArt();
    PlayPage(true);
    save("vellum_window_inside.png");

    Surface expected = state->surfaces.Stage;
    BlendOver(expected, 48, 424, WindowArt::frame());
    DrawIcon(expected, 48 + 660, 424 + 120);
    const Rect name{48 + 16 + 4, 424 + 8 + 6, WindowArt::kPlateWidth - 4, WindowArt::kPlateHeight - 6};
    ExpectScreenOutside(expected, {name, TextBand(48 + 24, 424 + 20, 30, 1, 2)});
    EXPECT_GT(InkIn(expected, name), 100) << "the speaker's name";
    EXPECT_GT(InkIn(expected, TextBand(48 + 24, 424 + 20, 30, 1, 2)), 2000) << "the two lines";
}

TEST_F(WindowScreenshotTest, FullScreenLayout) {
    InstallWindowArt();
    state->vars.S(160) = 1;
    RebuildBackBuffer(*state);
    state->run.SkipMode = 1;  // the backdrop appears without its slide-in
    ShowPage(*state);
    state->run.SkipMode = 0;
    PlayPage(false);
    save("vellum_window_full.png");

    // The stage dimmed by TXBG_A2 = 128; the icon waits at the cursor, row 2.
    Surface expected;
    DimSurface(state->surfaces.Stage, 255 - 128, expected);
    DrawIcon(expected, 40, 40 + 2 * 32);
    ExpectScreenOutside(expected, {TextBand(40, 40, 32, 0, 2)});
    EXPECT_GT(InkIn(expected, TextBand(40, 40, 32, 0, 1)), 1000) << "the first line";
    EXPECT_GT(InkIn(expected, TextBand(40, 40, 32, 1, 1)), 1000) << "the second line";
}

}  // namespace
}  // namespace vellum
