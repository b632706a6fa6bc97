#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "graphics/surface.h"

namespace vellum {

// The first player: its text rectangle with the panel the block is drawn in
// and the buffer its fades blend into, the block and how it is laid out,
// and the time line of its waits.
struct RollPlayerState {
    int left = 200, top = 200, right = 600, bottom = 600;
    Surface panel;
    Surface blend;
    std::vector<std::string> block;  // Shift-JIS lines
    int alignment = 1;               // 0 left, 1 centre, 2 right
    bool verticalCentring = true;
    std::optional<std::uint64_t> timeBase;  // unset: a WAIT returns at once
    bool stopRequested = false;
    bool paused = false;
    bool playing = false;
};

// The second player: two pages that cross-fade, the picture the next page
// starts from, the fade and wait time lines and the text layout.
struct SrollPlayerState {
    std::array<Surface, 2> pages;
    Surface picture;
    int current = 0;  // the page shown last; it flips at every new page
    std::uint64_t fadeStartMs = 0;
    int fadeSpeed = 0;  // ms per opacity step; 0: no fade runs
    std::uint64_t commandStartMs = 0;
    int waitTotal = 0;  // in 100 ms
    int x0 = 200, y0 = 100, width = 400;
    int glyphSize = 20, pitch = 16, linePitch = 40;
    std::vector<std::string> text;  // Shift-JIS lines for the next page
    bool stopRequested = false;
    bool playing = false;
    bool rendering = false;  // the renderer runs: it is not entered again
    int shownWeight = -1;    // the fade's weight on page 1 the window shows; -1 none yet
};

// Both staff-roll players. The darkness of the second one's pictures lasts
// from one roll to the next.
struct StaffRollState {
    RollPlayerState roll;
    SrollPlayerState sroll;
    int dark = 0;
};

}  // namespace vellum
