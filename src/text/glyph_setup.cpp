/*
 * Selects the story's text face and fills the glyph cache ahead of use. PrepareFontAndGlyphs loads
 * the external-character picture, then calls RebuildGlyphCache. That allocates or empties the
 * cache, selects the face and stores the external characters' cells. It then renders the prepared
 * ranges and punctuation through PrepareGlyph, which caches each cell it renders. Entries are
 * never evicted and find returns the first match, so an external character stored first takes the
 * place of any font rendering of the same code.
 */
#include "text/glyph_setup.h"

#include <array>

#include "base/log.h"
#include "graphics/picture_loader.h"
#include "platform/font_rasterizer.h"
#include "platform/text_codec.h"
#include "text/glyph_drawing.h"
#include "text/text_context.h"
#include "text/text_flow.h"

namespace vellum {
namespace {

constexpr int kExternalCellSize = 24;
constexpr int kExternalCellInset = 2;

// The characters rendered ahead of the first line, in this order.
struct CodeRange {
    std::uint32_t first, last;
};
constexpr CodeRange kPreparedRanges[] = {
    {0x829F, 0x82F1},  // hiragana
    {0x8340, 0x8396},  // katakana
    {0x824F, 0x8258},  // full-width digits
};
constexpr std::array<std::uint32_t, 14> kPreparedPunctuation = {0x8140, 0x8175, 0x8176, 0x8169, 0x816A,
                                                                0x8163, 0x8142, 0x8141, 0x8145, 0x8149,
                                                                0x8148, 0x93FA, 0x8177, 0x8178};

// Each double-byte character of GAIJI takes the 24 x 24 cell of "sys_gaiji"
// at the same index, inset by 2 pixels, its blue channel as the grey.
void StoreExternalCharacters(TextContext& context) {
    const std::string& characters = context.definition.GAIJI;
    const Surface& picture = context.glyphs.externalCharacters;
    std::array<std::uint8_t, kGlyphCellBytes> cell{};
    // Characters are read two bytes at a time, and a trailing odd byte is ignored. Character k
    // reads columns 24k to 24k+23 of the picture's top 24 rows.
    for (std::size_t i = 0; i + 1 < characters.size(); i += 2) {
        const int left = int(i / 2) * kExternalCellSize;
        // A picture too narrow or too short for a character's cell skips that character with a
        // debug log; no cell is stored for it.
        if (left + kExternalCellSize > picture.width() || kExternalCellSize > picture.height()) {
            LogDebug("sys_gaiji has no cell for external character " + std::to_string(i / 2));
            continue;
        }
        cell.fill(0);
        for (int r = 0; r < kExternalCellSize; ++r) {
            const std::uint8_t* source = picture.row(r) + std::size_t(left) * 3;
            // The inset puts picture row r at cell row r + 2 and picture column c at cell column c
            // + 2. This keeps the 24-pixel square inside the 32-wide cell, and source[3 * c] is
            // the first byte of each pixel.
            std::uint8_t* target = cell.data() + std::size_t(r + kExternalCellInset) * kGlyphCellWidth;
            for (int c = 0; c < kExternalCellSize; ++c) target[c + kExternalCellInset] = source[3 * c];
        }
        context.glyphs.cache.store(CharacterCode(std::string_view(characters).substr(i, 2)), cell.data());
    }
}

void PrepareAhead(TextContext& context, std::uint32_t code) {
    PrepareGlyph(context, CharacterOfCode(code));
}

}  // namespace

void SelectTextFont(TextContext& context) {
    const SettingsStore& settings = context.settings;
    // A positive FONTSIZE from the settings wins; otherwise the definition's FONT_SIZE is used.
    // Glyph drawing falls back further when the chosen size is not positive.
    context.glyphs.pointSize = settings.FONTSIZE > 0 ? settings.FONTSIZE : context.definition.FONT_SIZE;
    const std::string face = context.platform.textCodec->ToUtf8(settings.FontName);
    if (!context.platform.fonts->SelectFace(face, settings.FONTBold != 0))
        LogWarn("no font face for the text could be opened");
}

void RebuildGlyphCache(TextContext& context) {
    GlyphCache& cache = context.glyphs.cache;
    if (!cache.Allocated()) cache.Allocate();
    // Emptying the cache after allocation drops cells rendered in an earlier face, so every cell
    // stored below comes from the face selected next.
    cache.clear();
    SelectTextFont(context);
    StoreExternalCharacters(context);
    for (const CodeRange& range : kPreparedRanges)
        for (std::uint32_t code = range.first; code <= range.last; ++code) PrepareAhead(context, code);
    for (std::uint32_t code : kPreparedPunctuation) PrepareAhead(context, code);
}

void PrepareFontAndGlyphs(TextContext& context) {
    Surface external;
    if (LoadPicture(context, "sys_gaiji", external))
        context.glyphs.externalCharacters = std::move(external);
    else if (!context.definition.GAIJI.empty())
        LogDebug("picture sys_gaiji is missing: no external characters");
    RebuildGlyphCache(context);
    // The fill colour is reset before the colours are set, so the first colour set through
    // SetGlyphColour is not skipped as unchanged.
    context.glyphs.fillColour = kNoFillColour;
    SetTextColour(context, 1);
    SetTextColour(context, 0);
}

}  // namespace vellum
