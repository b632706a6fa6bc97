#pragma once

namespace vellum {

struct TextContext;

// Top-left of the glyph cell at (column, row) of the page on the stage: the
// window text origin plus the pitches in the normal layout, the absolute
// full-screen origin plus its pitches in the full-screen layout.
struct CellOrigin {
    int x = 0;
    int y = 0;
};
CellOrigin TextCellOrigin(const TextContext& context, int column, int row);

// Draws the page again into BackBuffer: the name row on the name plate
// (normal layout), then every stored character in its recorded colour. A
// page that is dirty (cleared and never written) draws nothing. With
// `showOnWindow` each character's cell is copied to the window; callers that build a
// picture for a transition pass false. The text window's RedrawPage calls this.
void RedrawPageText(TextContext& context, bool showOnWindow = true);

}  // namespace vellum
