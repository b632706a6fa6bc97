#pragma once
#include <string_view>

namespace vellum {

struct TextContext;

// The text flow: places the characters the interpreter hands over on the
// current TextPage, wraps lines and keeps the cursor.

// Clear page, then show the empty page.
void StartNewPage(TextContext& context);
// Clear page without drawing: both layers emptied, cursor (0, 0), colour
// index 0, wide spacing off, wrapped flag and character count cleared.
void ClearPage(TextContext& context);
// Characters put on the page since it was last cleared.
int PageCharacterCount(const TextContext& context);

// Places one character (its one or two Shift-JIS bytes): opens the window,
// wraps, indents, stores it at the cursor, draws it and moves the cursor.
void PutCharacter(TextContext& context, std::string_view character);
// The text line is exhausted: close the backlog line, column 0 of the next row.
void EndTextLine(TextContext& context);
// The cursor moves one row down (an empty script line).
void AdvanceTextRow(TextContext& context);
// Writes the speaker's name as row 0 of the page.
void WriteSpeakerRow(TextContext& context, std::string_view name);
// Colour index 0 is the speaker colour, others the colour table.
void SetTextColour(TextContext& context, int index);
void SetWideSpacing(TextContext& context, bool on);
// Ruby text over the current cursor position; the cursor does not move.
void PutRuby(TextContext& context, std::string_view ruby);

// Column at which a line wraps in the current layout.
int TextWrapColumn(const TextContext& context);

// Drawing of the text flow (text/page_drawing.cpp): a placed character into
// BackBuffer and the window, ruby, the glyph colour.
void DrawPlacedCharacter(TextContext& context, std::string_view character, int column, int row);
void DrawRuby(TextContext& context, std::string_view ruby, int column, int row);
void ApplyTextColour(TextContext& context, int index);

}  // namespace vellum
