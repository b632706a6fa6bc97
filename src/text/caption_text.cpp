/*
 * Draws caption text in a face chosen by name. A ScopedCaptionFace selects that face for as long
 * as it lives, and its destructor calls SelectTextFont to bring back the story's face. Each
 * caption function therefore measures and draws entirely inside one scope.
 */
#include "text/caption_text.h"

#include <string>

#include "platform/font_rasterizer.h"
#include "text/glyph_setup.h"
#include "text/text_context.h"

namespace vellum {

ScopedCaptionFace::ScopedCaptionFace(TextContext& context, const CaptionFont& font) : context_(context) {
    context.platform.fonts->SelectFace(std::string(font.faceUtf8), font.bold);
}

ScopedCaptionFace::~ScopedCaptionFace() {
    SelectTextFont(context_);
}

PlainTextBox DrawCaption(TextContext& context, const CaptionFont& font, std::string_view text, int left,
                         int top, std::uint32_t colour, Surface& target, const TextClip& clip) {
    ScopedCaptionFace face(context, font);
    // The right edge is left plus the line's advance in the caption face, so right-aligning the
    // same text there starts it at left: left 100 with an advance of 60 gives right 160.
    const int right = left + PlainTextAdvance(context, text, font.pixelHeight);
    return DrawPlainTextRightAligned(context, text, font.pixelHeight, right, top, colour, clip, target);
}

int CaptionAdvance(TextContext& context, const CaptionFont& font, std::string_view text) {
    ScopedCaptionFace face(context, font);
    return PlainTextAdvance(context, text, font.pixelHeight);
}

}  // namespace vellum
