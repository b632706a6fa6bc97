#pragma once
#include <cstdint>
#include <string_view>

#include "text/plain_text.h"

namespace vellum {

struct TextContext;
class Surface;

// A face chosen by name for the captions a screen draws itself (the
// gallery's labels, the recollection grid, the staff roll), at a pixel
// height. The name is UTF-8, as the screen names it ("ＭＳ Ｐゴシック"); a
// face the system lacks is served by the closest Japanese one.
struct CaptionFont {
    std::string_view faceUtf8;
    int pixelHeight = 12;
    bool bold = false;
};

// Selects a caption face for as long as it lives, then the story's text
// face again, so the story's glyphs never come out in a screen's face.
class ScopedCaptionFace {
  public:
    ScopedCaptionFace(TextContext& context, const CaptionFont& font);
    ~ScopedCaptionFace();
    ScopedCaptionFace(const ScopedCaptionFace&) = delete;
    ScopedCaptionFace& operator=(const ScopedCaptionFace&) = delete;

  private:
    TextContext& context_;
};

// Draws the Shift-JIS `text` in `font` and `colour` (r + g * 256 + b * 65536)
// with the top of the line at `top` and the pen starting at `left`, inking
// only inside `clip`. Returns what it may have changed.
PlainTextBox DrawCaption(TextContext& context, const CaptionFont& font, std::string_view text, int left,
                         int top, std::uint32_t colour, Surface& target, const TextClip& clip = {});

// The pen advance of `text` in `font`: how wide the line is laid out.
int CaptionAdvance(TextContext& context, const CaptionFont& font, std::string_view text);

}  // namespace vellum
