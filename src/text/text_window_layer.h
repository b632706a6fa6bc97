#pragma once

#include "graphics/compositor.h"

namespace vellum {

struct TextContext;

// The text window's layer in the compositor: the stage code composes and
// draws the window through it.
class TextWindowPainter final : public TextWindowLayer {
  public:
    explicit TextWindowPainter(TextContext& context) : context_(context) {}
    bool Shown() const override;
    void Invalidate() override;
    void Compose() override;
    void Draw() override;
    void DrawPage() override;
    void Hide() override;
    void Close() override;

  private:
    TextContext& context_;
};

}  // namespace vellum
