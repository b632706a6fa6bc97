/*
 * Places story characters on the 20 × 100 byte TextPage and keeps its cursor, the colour index and
 * the wrapped flag in the system values. PutCharacter is the main path: it opens the window, wraps
 * at the layout's wrap column (closing the backlog line), indents continuation rows in the normal
 * layout, stores and draws the character, then advances the cursor. ClearPage empties both page
 * layers and resets the cursor, and StartNewPage then shows the empty page. EndTextLine,
 * AdvanceTextRow and WriteSpeakerRow move or fill the same page state that PutCharacter reads.
 */
#include "text/text_flow.h"

#include <algorithm>

#include "base/shift_jis.h"
#include "resources/definition_entry.h"
#include "script/system_values.h"
#include "text/backlog_lines.h"
#include "text/glyph_drawing.h"
#include "text/text_context.h"
#include "text/text_window.h"
#include "text/text_window_commands.h"

namespace vellum {
namespace {

constexpr std::int32_t kWhite = 0xFFFFFF;

// Characters that may stand in the two byte columns after the wrap column.
bool IsHangingCharacter(int code) {
    static constexpr int kHanging[] = {0x8140, 0x8141, 0x8142, 0x8148, 0x8149, 0x815B, 0x8160, 0x816A, 0x8176,
                                       0x8178, 0x8193, 0x81F4, 0x829F, 0x82A1, 0x82A3, 0x82A5, 0x82A7, 0x82C1,
                                       0x82E1, 0x82E3, 0x82E5, 0x82EC, 0x8340, 0x8342, 0x8344, 0x8346, 0x8348,
                                       0x8362, 0x8383, 0x8385, 0x8387, 0x838E, 0x8396};
    return std::find(std::begin(kHanging), std::end(kHanging), code) != std::end(kHanging);
}

// 「 （ 『 open a line flush; every other line starts one full-width character in.
bool OpensFlush(int code) {
    return code == 0x8175 || code == 0x8169 || code == 0x8177;
}

constexpr int kFullWidthSpace = 0x8140;

// Rows past the page stay past it; the count never grows without bound.
void NextRow(TextPage& page) {
    page.row = std::min(page.row + 1, kPageRows);
}

// Text beyond the 20 x 100 page is neither stored nor drawn; the cursor still moves.
bool StoreCharacter(TextPage& page, std::string_view character) {
    // Each character takes two cells even when it is one byte, so 98 is the last column accepted
    // (it writes cells 98 and 99).
    if (page.row < 0 || page.row >= kPageRows || page.column < 0 || page.column + 1 >= kPageColumns)
        return false;
    auto& text = page.text[std::size_t(page.row)];
    auto& colour = page.colour[std::size_t(page.row)];
    const auto c = std::size_t(page.column);
    text[c] = std::uint8_t(character[0]);
    text[c + 1] = character.size() > 1 ? std::uint8_t(character[1]) : 0;
    colour[c] = colour[c + 1] = std::uint8_t(page.colourIndex);
    return true;
}

}  // namespace

void ClearPage(TextContext& context) {
    TextPage& page = context.page;
    for (auto& row : page.text) row.fill(0);
    for (auto& row : page.colour) row.fill(0);
    page.column = 0;
    page.row = 0;
    page.colourIndex = 0;
    page.wideSpacing = false;
    page.characterCount = 0;
    page.dirty = true;
    // Cleared so that a full-width space at the start of the first row of the new page is kept.
    context.vars.S(kWrappedValue) = 0;
    context.vars.S(kSpeakerColourValue) = kWhite;
    // The glyphs follow the index back to the (white) speaker colour.
    ApplyTextColour(context, 0);
}

void StartNewPage(TextContext& context) {
    ClearPage(context);
    // The window shows the empty page (and fades it in, full screen).
    ShowPage(context);
}

int PageCharacterCount(const TextContext& context) {
    return context.page.characterCount;
}

int TextWrapColumn(const TextContext& context) {
    return DefinitionWrapColumn(context.definition, FullScreenTextLayout(context.vars));
}

void PutCharacter(TextContext& context, std::string_view character) {
    if (character.empty()) return;
    OpenTextWindowIfHidden(context);
    TextPage& page = context.page;
    const bool fullScreen = FullScreenTextLayout(context.vars);
    const int code = int(CharacterCode(character));
    const int wrapColumn = TextWrapColumn(context);

    // Only the very first character of a page moves down, so a page where the name row was written
    // keeps row 0 for the name.
    if (!fullScreen && page.column == 0 && page.row == 0) page.row = 1;  // row 0 is the name
    // A hanging character may still take the two columns after the wrap column: with a wrap column
    // of 40 it stays at 40 or 41 and wraps only at 42.
    if (page.column >= wrapColumn && !(IsHangingCharacter(code) && page.column < wrapColumn + 2)) {
        page.column = 0;
        NextRow(page);
        CloseBacklogLine(context);
        // Marks the new row as a continuation, so the check below drops a full-width space that
        // would open it.
        context.vars.S(kWrappedValue) = 1;
    }
    if (!fullScreen) {
        // Rows of the normal layout start two bytes in, unless the character opens flush; row 0,
        // the name row, is never indented.
        if (page.column == 0 && page.row != 0 && !OpensFlush(code)) page.column = 2;
        // A dropped space neither counts nor moves the cursor.
        if (page.column == 2 && context.vars.S(kWrappedValue) != 0 && code == kFullWidthSpace) return;
    }
    if (StoreCharacter(page, character)) DrawPlacedCharacter(context, character, page.column, page.row);
    // Counted even when the cell lies off the page, so the auto-mode pacing still sees it.
    ++page.characterCount;
    page.dirty = false;
    // Wide spacing gives every character three columns whatever its width: a two-byte character at
    // column 2 moves the cursor to 5, or to 4 without it.
    page.column += (page.wideSpacing && !fullScreen) ? 3 : int(character.size());
}

void EndTextLine(TextContext& context) {
    CloseBacklogLine(context);
    context.page.column = 0;
    NextRow(context.page);
    // A line that ends by itself is not a wrap, so the next row's leading space is kept.
    context.vars.S(kWrappedValue) = 0;
}

void AdvanceTextRow(TextContext& context) {
    NextRow(context.page);
}

void WriteSpeakerRow(TextContext& context, std::string_view name) {
    auto& row = context.page.text[0];
    row.fill(0);
    // At most 99 bytes are copied, so the last cell of row 0 stays 0; the colour layer is left as
    // it is.
    const std::size_t n = std::min(name.size(), std::size_t(kPageColumns - 1));
    for (std::size_t i = 0; i < n; ++i) row[i] = std::uint8_t(name[i]);
}

void SetTextColour(TextContext& context, int index) {
    ApplyTextColour(context, index);
}

void SetWideSpacing(TextContext& context, bool on) {
    context.page.wideSpacing = on;
}

void PutRuby(TextContext& context, std::string_view ruby) {
    DrawRuby(context, ruby, context.page.column, context.page.row);
}

}  // namespace vellum
