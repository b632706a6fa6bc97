#pragma once

namespace vellum {

struct TextContext;

// Start-up: the text font from the settings, the external characters
// ("sys_gaiji") and the glyph cache; then the text colour from index 1 and
// index 0, which fills the colour row.
void PrepareFontAndGlyphs(TextContext& context);

// After a change of the font face, size, boldness or FONTAA: the font from
// the settings again, the cache emptied, the external characters stored and
// the kana, digits and common punctuation rendered ahead.
void RebuildGlyphCache(TextContext& context);

// Selects the story's text face (name, size, boldness) from the settings
// again, as after a screen drew captions in a face of its own.
void SelectTextFont(TextContext& context);

}  // namespace vellum
