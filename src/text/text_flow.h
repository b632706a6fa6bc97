#pragma once
#include <string_view>

namespace vellum {

struct EngineState;

// The text flow: places the characters the interpreter hands over on the
// current TextPage, wraps lines and keeps the cursor.

// Clear page, then show the empty page.
void StartNewPage(EngineState& state);
// Clear page without drawing: both layers emptied, cursor (0, 0), colour
// index 0, wide spacing off, wrapped flag and character count cleared.
void ClearPage(EngineState& state);
// Characters put on the page since it was last cleared.
int PageCharacterCount(const EngineState& state);

// Places one character (its one or two Shift-JIS bytes): opens the window,
// wraps, indents, stores it at the cursor, draws it and moves the cursor.
void PutCharacter(EngineState& state, std::string_view character);
// The text line is exhausted: close the backlog line, column 0 of the next row.
void EndTextLine(EngineState& state);
// The cursor moves one row down (an empty script line).
void AdvanceTextRow(EngineState& state);
// Writes the speaker's name as row 0 of the page.
void WriteSpeakerRow(EngineState& state, std::string_view name);
// Colour index 0 is the speaker colour, others the colour table.
void SetTextColour(EngineState& state, int index);
void SetWideSpacing(EngineState& state, bool on);
// Ruby text over the current cursor position; the cursor does not move.
void PutRuby(EngineState& state, std::string_view ruby);

// Column at which a line wraps in the current layout.
int TextWrapColumn(const EngineState& state);
// True in the full-screen text layout (system value S160).
bool FullScreenTextLayout(const EngineState& state);

// Drawing of the text flow (text/page_drawing.cpp): a placed character into
// BackBuffer and the window, ruby, the glyph colour.
void DrawPlacedCharacter(EngineState& state, std::string_view character, int column, int row);
void DrawRuby(EngineState& state, std::string_view ruby, int column, int row);
void ApplyTextColour(EngineState& state, int index);

}  // namespace vellum
