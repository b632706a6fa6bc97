// Glyph drawing with the real font: one cached character (both passes, and
// with the copy to the window), and one kanji rendered through the font.
// Each iteration also times a baseline of the same run, reported beside it.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "bench_pictures.h"
#include "core/engine_state.h"
#include "engine_rig.h"
#include "graphics/window_picture.h"
#include "platform/freetype/freetype_font_rasterizer.h"
#include "platform/headless/headless_display.h"
#include "text/glyph_drawing.h"
#include "text/glyph_setup.h"

namespace vellum {
namespace {

struct GlyphBench {
    bench::HeadlessServices platform;
    HeadlessDisplay display;
    FreeTypeFontRasterizer fonts;
    std::unique_ptr<EngineState> state;
    std::string kana, kanji;
    Surface cellCopy{kGlyphCellWidth, kGlyphCellHeight};

    GlyphBench() {
        PlatformServices services = platform.With(display);
        services.fonts = fonts;
        state = std::make_unique<EngineState>(services);
        state->settings.FontName = platform.codec.FromUtf8("ＭＳ ゴシック").value_or("");
        state->settings.FONTSIZE = 16;
        state->vars.S(37) = 0xFFFFFF;
        PrepareFontAndGlyphs(*state);
        state->surfaces.BackBuffer = test::NoisePicture(kStageWidth, kStageHeight, 7);
        kana = platform.codec.FromUtf8("あ").value_or("");
        kanji = platform.codec.FromUtf8("鬱").value_or("");
    }
    // The baseline of one character: copying its 32 x 36 rectangle.
    void CopyCell() {
        const Surface& from = state->surfaces.BackBuffer;
        for (int y = 0; y < kGlyphCellHeight; ++y)
            std::memcpy(cellCopy.row(y), from.row(100 + y) + 300, kGlyphCellWidth * 3);
    }
};

GlyphBench& Bench() {
    static GlyphBench b;
    return b;
}

// Both passes of a character found in the cache, against copying its rectangle.
void BM_CachedGlyph_Passes(benchmark::State& state) {
    GlyphBench& b = Bench();
    bench::RunAgainst(
        state, "cell_copy", [&] { DrawGlyph(*b.state, b.kana, 300, 100, b.state->surfaces.BackBuffer); },
        [&] { b.CopyCell(); });
}
BENCHMARK(BM_CachedGlyph_Passes)->UseManualTime()->Unit(benchmark::kMicrosecond);

// As the text flow puts it: both passes, then the character's cell copied to
// the window picture, which the (headless) display takes whole; against a
// frame memcpy.
void BM_CachedGlyph_ToWindow(benchmark::State& state) {
    GlyphBench& b = Bench();
    Surface frame(kStageWidth, kStageHeight);
    bench::RunAgainst(
        state, "frame_memcpy",
        [&] {
            DrawGlyph(*b.state, b.kana, 300, 100, b.state->surfaces.BackBuffer);
            ShowRectOnWindow(*b.state, b.state->surfaces.BackBuffer, 300, 100, kGlyphCellWidth,
                             kGlyphCellHeight);
        },
        [&] { std::memcpy(frame.data(), b.state->surfaces.BackBuffer.data(), frame.ByteSize()); });
}
BENCHMARK(BM_CachedGlyph_ToWindow)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A kanji not in the cache: FreeType renders it into the cell; against the
// same kanji served from the cache.
void BM_UncachedKanji_Render(benchmark::State& state) {
    GlyphBench& b = Bench();
    GlyphCache& cache = b.state->glyphs.cache;
    bench::RunAgainst(
        state, "cached",
        [&] {
            cache.clear();  // forgets every entry; the kanji must be rendered again
            PrepareGlyph(*b.state, b.kanji);
        },
        [&] { PrepareGlyph(*b.state, b.kanji); });
    RebuildGlyphCache(*b.state);
}
BENCHMARK(BM_UncachedKanji_Render)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vellum
