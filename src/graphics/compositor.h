#pragma once
#include <functional>
#include <vector>

namespace vellum {

// The text window as the stage sees it: a layer over the stage that the text
// subsystem composes and draws. It registers itself with the compositor at
// start-up, so the stage code never names it.
class TextWindowLayer {
  public:
    virtual ~TextWindowLayer() = default;
    virtual bool Shown() const = 0;
    // The stage under the window changed: the composed window picture is stale.
    virtual void Invalidate() = 0;
    // Builds the window picture from the stage under it.
    virtual void Compose() = 0;
    // Draws the composed window over the back buffer.
    virtual void Draw() = 0;
    // Draws the page text (and the name plate) over the back buffer.
    virtual void DrawPage() = 0;
    // Takes the window off the stage without a transition.
    virtual void Hide() = 0;
    // Closes the window as `win_close` does.
    virtual void Close() = 0;
};

// How the back buffer is put together over the stage: the text window layer
// first, then the painters of the screens drawn over it (quick buttons, date
// panel), each registered by its owner, in registration order.
struct Compositor {
    TextWindowLayer* textWindow = nullptr;
    // Painters drawn over the text window while it is shown.
    std::vector<std::function<void()>> windowOverlays;
    // Painters drawn over the stage in the normal text layout during play.
    std::vector<std::function<void()>> stageOverlays;
    // Brings the quick buttons and the auto-speed gauge up to date: 0 into
    // the back buffer, 1 also on the window, 2 into the composed window
    // picture only. Registered by their owner.
    std::function<void(int mode)> redrawButtons;

    void RedrawButtons(int mode) const {
        if (redrawButtons) redrawButtons(mode);
    }

    // The stage was recomposed or replaced: the translucent window over it
    // must be composed again before it is drawn.
    void StageChanged() const {
        if (textWindow) textWindow->Invalidate();
    }
};

}  // namespace vellum
