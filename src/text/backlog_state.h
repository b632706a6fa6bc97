#pragma once
#include <array>
#include <cstdint>

#include "text/backlog_screen_state.h"
#include "text/text_page.h"

namespace vellum {

constexpr int kBacklogLines = 200;
constexpr int kBacklogLineBytes = 70;  // 69 bytes of text and a terminator
// A closed line starting with this byte is a voice line: the rest is a voice name.
constexpr char kBacklogVoiceMark = 0x40;

constexpr int kPageHistoryPages = 50;
constexpr int kPageStageBytes = 128;
constexpr int kPageVoiceBytes = 256;
constexpr int kPageValueCount = 20;  // system values 80 ... 99

// One text page as it was shown, to show it again.
struct PageRecord {
    PageLayer text{};
    std::int32_t overlayLevel = 0;                       // system value 23
    std::array<std::int32_t, kPageValueCount> values{};  // system values 80 ... 99
    std::array<char, kPageStageBytes> stage{};           // "<background>,<character line>", terminated
    std::array<char, kPageVoiceBytes> voices{};          // the page's voice names, each followed by a blank
    std::int32_t layout = 0;                             // 0 normal, 1 full-screen
};

// The last 50 pages, a ring indexed by count mod 50.
struct PageHistory {
    std::array<PageRecord, kPageHistoryPages> records{};
    int count = 0;  // pages recorded so far
};

// The line log: up to 200 closed lines, oldest first, and after them the
// line being written; and the page history.
struct BacklogState {
    std::array<std::array<char, kBacklogLineBytes>, kBacklogLines + 1> lines{};
    int closedCount = 0;
    int writePosition = 0;  // bytes written to the open line (slot closedCount)
    PageHistory pages;
    // The screens that show them; not saved.
    BacklogScreenState screen;
    PageReviewState review;
    PanicState panic;
};

}  // namespace vellum
