#pragma once
#include <array>

namespace vellum {

constexpr int kBacklogLines = 200;
constexpr int kBacklogLineBytes = 70;  // 69 bytes of text and a terminator
// A closed line starting with this byte is a voice line: the rest is a voice name.
constexpr char kBacklogVoiceMark = 0x40;

// The line log: up to 200 closed lines, oldest first, and after them the
// line being written.
struct BacklogState {
    std::array<std::array<char, kBacklogLineBytes>, kBacklogLines + 1> lines{};
    int closedCount = 0;
    int writePosition = 0;  // bytes written to the open line (slot closedCount)
};

}  // namespace vellum
