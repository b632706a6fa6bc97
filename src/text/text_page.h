#pragma once
#include <array>
#include <cstdint>

namespace vellum {

constexpr int kPageRows = 20;
constexpr int kPageColumns = 100;  // byte columns; a full-width character takes two

using PageLayer = std::array<std::array<std::uint8_t, kPageColumns>, kPageRows>;

// The characters on the current page: each character's one or two bytes at
// its cursor position (0 = empty), a colour index for every byte, and the
// cursor. In the normal layout row 0 holds the speaker's name.
struct TextPage {
    PageLayer text{};
    PageLayer colour{};
    int column = 0;  // in bytes
    int row = 0;
    int colourIndex = 0;
    bool wideSpacing = false;
    int characterCount = 0;  // characters put since the last clear (auto mode paces by it)
    bool dirty = true;       // cleared and not drawn on since: a redraw draws nothing
};

}  // namespace vellum
