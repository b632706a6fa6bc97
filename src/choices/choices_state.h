#pragma once
#include <array>
#include <cstdint>

#include "graphics/surface.h"

namespace vellum {

inline constexpr int kMaxChoices = 32;
inline constexpr int kChoiceTextBytes = 65;  // 63 bytes of text, its terminator and one spare
inline constexpr int kChoiceTextLimit = 64;  // a text that reaches this many bytes is refused
inline constexpr int kChoiceRecordBytes = 4096;

// A rectangle on the stage: left and top inside, right and bottom outside
// for drawing; the hit tests are strict on all four sides.
struct ChoiceRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// One offered choice of the menu.
struct ChoiceEntry {
    std::array<char, kChoiceTextBytes> text{};  // Shift-JIS, zero-terminated
    std::int32_t continuation = 0;              // where the script goes on when it is taken
    ChoiceRect rect;                            // the full-screen layout's plate
};

// The open choice menu (or the last one) and its geometry.
struct ChoiceMenu {
    std::array<ChoiceEntry, kMaxChoices> entries{};
    std::int32_t blockEnd = 0;  // the block's '}' line: where choice 0 goes on
    int count = 0;
    int hovered = 0;  // -1 just drawn, 0 none, 1 ... count the choice under the pointer
    int topY = 0, leftX = 0, plateWidth = 0;
    int fullScreenRow = 0;  // the text row of the next full-screen plate
};

// The plate pictures, loaded at start-up; each holds its plate over its mask.
struct ChoicePlates {
    Surface shortNormal, shortHighlighted;  // "sys_sw", "sys_sw2"
    Surface wideNormal, wideHighlighted;    // "sys_sww", "sys_sww2"
};

// The decided choices of a recorded route, one byte each. The mode, length
// and replay index are the system values S161 ... S163, where scripts and
// saved games keep them.
struct ChoiceRecord {
    std::array<std::uint8_t, kChoiceRecordBytes> entries{};
};

enum class RegionKind { Rectangle, Colour };

// One clickable region of a click map and the branch the block gives it.
struct ClickRegion {
    std::array<char, kChoiceTextBytes> label{};  // '*' or '#' first: highlighted from the parts sheet
    RegionKind kind = RegionKind::Rectangle;
    ChoiceRect rect;                 // rectangle regions, ordered so that left <= right, top <= bottom
    std::uint32_t colourKey = 0;     // colour regions: high nibbles of red, green, blue as 0xR0G0B0
    int pointerShape = 0;            // colour regions: the pointer's shape over it
    bool hasPiece = false;           // '#': a second piece of the parts sheet shows too
    ChoiceRect pieceSource;          // in the parts sheet
    int pieceX = 0, pieceY = 0;      // where the second piece goes
    bool active = true;              // false: its condition failed or it is the time-out branch
    std::int32_t continuation = -1;  // -1: no branch, the script goes on after the block
};

// The open click map.
struct ClickMap {
    std::array<ClickRegion, kMaxChoices> regions{};
    int count = 0;    // regions read from the map
    int entries = 0;  // branches read from the block (each belongs to the region of its number)
    int hovered = 0;
    std::int32_t blockEnd = 0;
    int countdown = 0;      // timer ticks left until the time-out branch is taken
    int defaultBranch = 0;  // the time-out branch (0 none)
    int pointerShape = 0;   // the shape last set; 0 the default
};

// Everything the choice menu and the click map keep.
struct ChoicesState {
    ChoiceMenu menu;
    ChoicePlates plates;
    ChoiceRecord record;
    ClickMap clickMap;
    // The highlighted picture: the screen with every plate (or the hovered
    // region) drawn in its highlighted form.
    Surface ChoiceSurface{kStageWidth, kStageHeight};
};

}  // namespace vellum
