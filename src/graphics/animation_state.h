#pragma once
#include <array>
#include <vector>

#include "graphics/surface.h"

namespace vellum {

constexpr int kMaxBackgroundFrames = 32;
constexpr int kMaxBackgroundSequence = 128;
constexpr int kObjectSlots = 32;

// One picture of a background animation: the plain frame and the frame as
// the player sees it, with the text window, its buttons and the page text
// laid over it.
struct BackgroundFrame {
    Surface picture;
    Surface shown;
};

// A looping background animation driven by the idle pass.
struct BackgroundAnimation {
    std::vector<BackgroundFrame> frames;  // records kept for reuse until released
    std::array<int, kMaxBackgroundSequence> sequence{};
    int sequenceLength = 0;
    int position = 0;
    int interval = 1;     // idle passes per step
    int activeCount = 0;  // frames in play; 0 = stopped
    bool offsetMode = false;

    bool Running() const { return activeCount != 0; }
    // The frame the sequence shows now, or nothing when stopped.
    BackgroundFrame* Current() {
        if (!Running() || sequenceLength == 0) return nullptr;
        const int k = sequence[std::size_t(position)];
        return k >= 0 && k < int(frames.size()) ? &frames[std::size_t(k)] : nullptr;
    }
};

// The small sign over the stage at (S032, S033): the icon (colour left, mask
// right), the stage under it, the stage with the icon and a plain copy.
struct ManpuIcon {
    Surface icon;
    Surface savedBackground;
    Surface composite;
    Surface plain;
    bool active = false;
    int mode = 0;  // 0 still, 1 shown once, 2 blinking
};

// A picture object: the sheet (colour above, mask below) and the work
// picture it is blended into.
struct ObjectSlot {
    Surface sheet;
    Surface work;
    bool used = false;
};

struct AnimationState {
    BackgroundAnimation background;
    ManpuIcon manpu;
    std::array<ObjectSlot, kObjectSlots> objects;
    Surface objectBackBuffer;
    bool objectBackBufferActive = false;
};

}  // namespace vellum
