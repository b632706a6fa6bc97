/*
 * Adapts the compositor's text-window layer to the text window functions: each override forwards
 * to one function on the held TextContext.
 */
#include "text/text_window_layer.h"

#include "text/text_context.h"
#include "text/text_window.h"
#include "text/text_window_commands.h"

namespace vellum {

bool TextWindowPainter::Shown() const {
    return TextWindowShown(context_);
}

void TextWindowPainter::Invalidate() {
    InvalidateComposedWindow(context_);
}

void TextWindowPainter::Compose() {
    ComposeTextWindow(context_);
}

void TextWindowPainter::Draw() {
    DrawComposedWindow(context_);
}

void TextWindowPainter::DrawPage() {
    RedrawPage(context_);
}

void TextWindowPainter::Hide() {
    SetTextWindowShownFlag(context_, false);
}

// Goes through the `win_close` command, so in the full-screen layout this leaves the window as it
// is.
void TextWindowPainter::Close() {
    CommandWinClose(context_, "");
}

}  // namespace vellum
