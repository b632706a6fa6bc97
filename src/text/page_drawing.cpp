/*
 * Maps page cells to stage pixels and draws text with them: whole-page redraws, single typed
 * characters, ruby annotations, and the glyph colour for a colour index. TextCellOrigin is the one
 * grid used by all of these, so a redraw lands exactly on the typed characters. Page text and ruby
 * are drawn into BackBuffer. A typed character goes into whatever surfaces DrawIntoAnimationFrames
 * hands out and is shown from PictureShownOnWindow's picture. Page characters go through DrawGlyph
 * and its cached cells. Ruby is rendered straight from the rasterizer in white, without shadow.
 */
#include "text/page_drawing.h"

#include <algorithm>
#include <climits>
#include <string_view>

#include "base/shift_jis.h"
#include "graphics/background_animation.h"
#include "graphics/window_picture.h"
#include "platform/font_rasterizer.h"
#include "script/system_values.h"
#include "text/glyph_drawing.h"
#include "text/text_context.h"
#include "text/text_flow.h"
#include "text/text_window.h"
#include "text/text_window_commands.h"

namespace vellum {
namespace {

// Ruby: the small white annotation over the text.
constexpr int kRubyPointSize = 7;  // a 9-pixel em at 96 dots per inch
// The ruby run starts 3 pixels right of and 7 pixels above the top-left of its anchor cell.
constexpr int kRubyOffsetX = 3;
constexpr int kRubyOffsetY = -7;
constexpr int kRubyIndentColumn = 2;
// The strip of the window a ruby run covers: its advances, a little overhang
// to the right, and the small glyphs' height.
constexpr int kRubyOverhang = 2;
constexpr int kRubyBoxHeight = 16;

// Clamping to half the int range leaves headroom, so adding a cell size or offset to a returned
// coordinate stays within int.
int ClampToInt(long long v) {
    return int(std::clamp<long long>(v, INT_MIN / 2, INT_MAX / 2));
}

// A small white character straight from the coverage, without shadow.
int DrawRubyCharacter(TextContext& context, std::string_view character, int x, int y, Surface& target) {
    FontRasterizer& fonts = *context.platform.fonts;
    const std::string utf8 = CharacterUtf8(context, character);
    if (utf8.empty()) return 0;
    const auto outline = fonts.Render(utf8, kRubyPointSize, GlyphWeight::Regular);
    if (!outline) return 0;
    // originY is measured up from the baseline, so the black box's top row is the ascent minus
    // originY below y. For example, ascent 9 and originY 7 put it 2 rows under y.
    const int top = y + fonts.Ascent(kRubyPointSize) - outline->originY;
    const int left = x + outline->originX;
    for (int j = 0; j < outline->blackBoxHeight; ++j) {
        const int py = top + j;
        if (py < 0 || py >= target.height()) continue;
        std::uint8_t* row = target.row(py);
        const std::uint8_t* coverage =
            outline->coverage.data() + std::size_t(j) * std::size_t(outline->rowStride);
        for (int k = 0; k < outline->blackBoxWidth; ++k) {
            const int px = left + k;
            if (px < 0 || px >= target.width() || coverage[k] == 0) continue;
            // Coverage levels run 0 to 64, and ×4 maps them to alpha; level 64 gives 256, which
            // clamps to 255, fully white.
            const int a = std::min(255, coverage[k] * 4);
            for (int ch = 0; ch < 3; ++ch) {
                std::uint8_t& b = row[std::size_t(px) * 3 + std::size_t(ch)];
                // Blends towards white: alpha 255 gives 255, and alpha 128 over 0 gives 128.
                b = std::uint8_t((b * (255 - a) + 255 * a) / 255);
            }
        }
    }
    return outline->advanceX;
}

}  // namespace

// In the full-screen layout the origin is TX2_OFS plus pitches. Otherwise it is the window origin
// plus TX_OFS plus pitches, and the top switches to TXW_OFS_Y2 when S(kWindowPositionValue) is
// nonzero. Example: TXW_OFS_X 16, TX_OFS_X 8, pitch 24, column 3 give x = 16 + 8 + 72 = 96. The
// sums are taken in long long, then clamped.
CellOrigin TextCellOrigin(const TextContext& context, int column, int row) {
    const GameDefinition& d = context.definition;
    if (FullScreenTextLayout(context.vars)) {
        return {ClampToInt(d.TX2_OFS_X + (long long)column * d.TX2_PITCH_X),
                ClampToInt(d.TX2_OFS_Y + (long long)row * d.TX2_PITCH_Y)};
    }
    const int windowTop = context.vars.S(kWindowPositionValue) != 0 ? d.TXW_OFS_Y2 : d.TXW_OFS_Y;
    return {ClampToInt((long long)d.TXW_OFS_X + d.TX_OFS_X + (long long)column * d.TX_PITCH_X),
            ClampToInt((long long)windowTop + d.TX_OFS_Y + (long long)row * d.TX_PITCH_Y)};
}

void RedrawPageText(TextContext& context, bool showOnWindow) {
    const TextPage& page = context.page;
    // A cleared page that was never written draws nothing, not even its name plate.
    if (page.dirty) return;
    const bool fullScreen = FullScreenTextLayout(context.vars);
    int firstRow = 0;
    int rowEnd = context.definition.MOJI_MAX2_Y;
    if (!fullScreen) {
        // In the normal layout row 0 holds the speaker name; it ends at the first zero byte, or
        // fills the row if there is none.
        const auto& nameRow = page.text[0];
        const auto nameEnd = std::find(nameRow.begin(), nameRow.end(), std::uint8_t(0));
        DrawNamePlate(context, std::string_view(reinterpret_cast<const char*>(nameRow.data()),
                                                std::size_t(nameEnd - nameRow.begin())));
        // Normal layout: rows 1 up to MOJI_MAX_Y. Full-screen layout: rows 0 up to MOJI_MAX2_Y.
        firstRow = 1;
        rowEnd = context.definition.MOJI_MAX_Y;
    }
    // The clamps keep both loops inside the page arrays. Two columns beyond the wrap column are
    // scanned as well.
    rowEnd = std::clamp(rowEnd, 0, kPageRows);
    const int columnEnd = std::clamp(TextWrapColumn(context) + 2, 0, kPageColumns);
    // Bytes of colour index 0 were typed in the speaker colour; draw them so again.
    ApplyTextColour(context, 0);
    // This starts equal to the index just applied, so colour changes happen only where the index
    // differs from the previous drawn cell's.
    int previousColour = 0;
    for (int r = firstRow; r < rowEnd; ++r) {
        const auto& text = page.text[std::size_t(r)];
        for (int c = 0; c < columnEnd; ++c) {
            const std::uint8_t first = text[std::size_t(c)];
            // An empty cell is a zero byte; it draws nothing.
            if (first == 0) continue;
            // A lead byte in the last column is taken as one byte, so the view never reaches past
            // the row.
            const int width = IsLeadByte(first) && c + 1 < kPageColumns ? 2 : 1;
            const std::string_view character(reinterpret_cast<const char*>(&text[std::size_t(c)]),
                                             std::size_t(width));
            const int colour = page.colour[std::size_t(r)][std::size_t(c)];
            if (colour != previousColour) {
                SetTextColour(context, colour);
                previousColour = colour;
            }
            const CellOrigin origin = TextCellOrigin(context, c, r);
            DrawGlyph(context, character, origin.x, origin.y, context.surfaces.BackBuffer);
            if (showOnWindow)
                CopyRectToWindow(context, context.surfaces.BackBuffer, origin.x, origin.y, kGlyphCellWidth,
                                 kGlyphCellHeight, origin.x, origin.y);
            // Skips the trail byte of a double-byte character, so it is not drawn as a character
            // of its own.
            c += width - 1;
        }
    }
    ApplyTextColour(context, page.colourIndex);  // text typed next goes on in its colour
    if (showOnWindow) RefreshWindow(context);
}

void DrawPlacedCharacter(TextContext& context, std::string_view character, int column, int row) {
    const CellOrigin origin = TextCellOrigin(context, column, row);
    // A cell whose top lies below kLowestGlyphTop is neither drawn nor shown.
    if (origin.y > kLowestGlyphTop) return;
    // DrawGlyph runs for whatever surface DrawIntoAnimationFrames passes to the callback.
    DrawIntoAnimationFrames(context.graphicsContext, [&](Surface& target) {
        DrawGlyph(context, character, origin.x, origin.y, target);
    });
    // A character's cell is all the window needs of a typed character.
    ShowRectOnWindow(context, PictureShownOnWindow(context.graphicsContext), origin.x, origin.y,
                     kGlyphCellWidth, kGlyphCellHeight);
}

void DrawRuby(TextContext& context, std::string_view ruby, int column, int row) {
    if (ruby.empty()) return;
    // In the normal layout row 0 is the name row, so ruby anchored at (0, 0) moves to row 1.
    if (!FullScreenTextLayout(context.vars) && column == 0 && row == 0) row = 1;
    // Ruby at column 0, or at the wrap column, starts at the indent column instead; the wrap
    // column also moves down a row. With wrap column 20, ruby at (20, 3) goes to (2, 4).
    if (column == 0) {
        column = kRubyIndentColumn;
    } else if (column == TextWrapColumn(context)) {
        column = kRubyIndentColumn;
        ++row;
    }
    const CellOrigin origin = TextCellOrigin(context, column, row);
    const int left = origin.x + kRubyOffsetX;
    const int y = origin.y + kRubyOffsetY;
    int x = left;
    // Stops at the view's end or at a zero byte; a lead byte in the last position is taken as one
    // byte.
    for (std::size_t i = 0; i < ruby.size() && ruby[i] != 0;) {
        const std::size_t width = IsLeadByte(std::uint8_t(ruby[i])) && i + 1 < ruby.size() ? 2 : 1;
        x += DrawRubyCharacter(context, ruby.substr(i, width), x, y, context.surfaces.BackBuffer);
        i += width;
    }
    // The shown strip runs from the first pen position to the last, plus the overhang. Example:
    // three characters of advance 9 give a width of 27 + 2 = 29, 16 rows high from y.
    ShowRectOnWindow(context, context.surfaces.BackBuffer, left, y, x - left + kRubyOverhang, kRubyBoxHeight);
}

// The index is turned into a colour by TextColourOfIndex and set on the glyph renderer, whose
// later glyphs use it.
void ApplyTextColour(TextContext& context, int index) {
    SetGlyphColour(context.glyphs, TextColourOfIndex(context, index));
}

}  // namespace vellum
