#pragma once
#include <string>
#include <string_view>
#include "base/screen.h"

namespace vellum {

struct GraphicsContext;
class Surface;

// `scroll` NAME,DIR,PERIOD,KIND: a picture larger than the stage pans past
// the window, one pixel every PERIOD milliseconds, after it came in with the
// transition KIND. DIR 0 starts at the bottom and moves up, 1 starts at the
// left and moves right, 2 starts at the top and moves down, 3 starts at the
// right and moves left.
struct ScrollRequest {
    std::string name;
    int direction = 0;
    int period = 0;
    int kind = 0;
};
// The fields are separated by ',' or blanks.
ScrollRequest ParseScrollArguments(std::string_view args);

// Where the view starts, which way it moves and how far.
struct ScrollPath {
    int x = 0, y = 0;
    int dx = 0, dy = 0;
    int distance = 0;
};
// The path over a picture of this size. A side shorter than the stage's
// shows from its start, with black beyond it, and does not move.
ScrollPath PathOf(int direction, int width, int height);

// The 800 x 600 view of `picture` whose top-left is (x, y), black where the
// picture does not reach.
void TakeView(const Surface& picture, int x, int y, Surface& view);

// Loads the request's picture and marks it seen. False when the direction
// is not 0 ... 3 or the picture cannot be loaded: nothing else happens then.
bool LoadScrollPicture(GraphicsContext& context, const ScrollRequest& request, Surface& picture);

// The scroll itself (run mode 7 while it lasts): the starting view comes in
// with the transition, pans until the distance is covered or a click ends
// it, and the end view stays in BackBuffer and on the window. The stage
// layers are not changed.
void RunScroll(GraphicsContext& context, const ScrollRequest& request, const Surface& picture);

// RunMode 7 while a picture pans: the window holds the panning view and
// BackBuffer its start, so a repaint shows the window picture again.
class ScrollEffectScreen final : public Screen {
  public:
    explicit ScrollEffectScreen(GraphicsContext& context) : context_(context) {}
    const char* Name() const override { return "scroll effect"; }
    bool IsOpen() const override;
    bool Paint() override;

  private:
    GraphicsContext& context_;
};

}  // namespace vellum
