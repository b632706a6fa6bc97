#pragma once
#include <array>
#include <string>
#include <vector>

#include "graphics/surface.h"
#include "text/text_page.h"

namespace vellum {

// What the backlog screen holds while it is open.
struct BacklogScreenState {
    enum Button { kNone = 0, kUpHeld = 1, kDownHeld = 2, kDragging = 3 };

    Surface kept;      // BackBuffer as it was, for the return
    Surface backdrop;  // the darkened stage with the bar and the buttons
    Surface bar, knob, voiceNormal, voiceLit, upNormal, upPressed, downNormal, downPressed;
    int offset = 0;                      // lines from the newest: 0 shows the newest lines
    int travel = 0;                      // how far the knob moves
    std::vector<std::string> rowVoices;  // the voice of each shown row, empty when none
    int button = kNone;
    int repeat = 0;
    int hoverRow = -1;    // the voice row shown highlighted
    int hoverButton = 0;  // 1 up, 2 down: the button shown highlighted
};

// What the page review holds while it is open.
struct PageReviewState {
    int index = 0;       // 2 is the page before the newest
    int keptLayout = 0;  // the text layout when the review opened
    TextPage keptPage;   // the page on the screen when the review opened
    std::string keptBackground;
    // The background as it was, whether or not its name loads again: after
    // an animation's last frame or a failed load the name does not say it.
    Surface keptBackgroundLayer;
    bool keptBackgroundChanged = false;
    std::string keptCharacters;
    std::array<int, 20> keptValues{};  // system values 80 ... 99
};

// The panic picture hides the story while it is shown.
struct PanicState {
    bool shown = false;
    Surface kept;
};

}  // namespace vellum
