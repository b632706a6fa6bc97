#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "script/variable_banks.h"

namespace vellum {

inline constexpr int kRecollectionTabLimit = 8;   // tabs the list may define
inline constexpr int kRecollectionTabPlaces = 5;  // tabs the screen has room for
inline constexpr int kSubPageLimit = 8;           // sub-pages of one tab
inline constexpr int kGridCells = 150;

using RecollectionBank = BitBank<2000>;

// One tab of the screen: the sections of its sub-pages, each ":" + name.
struct RecollectionTab {
    std::array<std::string, kSubPageLimit> sections;
    int count = 0;
};

// The scene list "sys_flashbak", upper-cased. Every line of its scene part
// has an index, its place in the two parallel lists: a section line or a
// group header has its text in `labels` and an empty script; a scene has its
// label and its script name. Index 0 is the first section, never a scene.
struct RecollectionIndex {
    std::array<RecollectionTab, kRecollectionTabLimit> tabs;
    int tabCount = 0;
    std::vector<std::string> labels;
    std::vector<std::string> scripts;

    bool IsScene(int n) const {
        return n > 0 && std::size_t(n) < scripts.size() && !scripts[std::size_t(n)].empty();
    }
    // An index that names a line of the list (a slot entry read from a file may not).
    bool Holds(int n) const { return n > 0 && std::size_t(n) < labels.size(); }
};

// Reads the list from its stored lines (each ended by a 0 byte), up to the
// line ":END". Tabs past the eighth and sub-pages past a tab's eighth are
// dropped.
RecollectionIndex ReadRecollectionIndex(std::span<const std::uint8_t> bytes);

// A script was loaded: the first scene with this script name becomes
// available, and with it the nearest group header above it that has a title.
void UnlockLoadedScene(const RecollectionIndex& index, RecollectionBank& unlocked,
                       std::string_view upperName);

// What one grid cell of a sub-page shows.
enum class CellLook { Label, Title, Locked };
struct GridEntry {
    int cell = 0;
    int scene = 0;  // the index of the line drawn
    CellLook look = CellLook::Label;
};

// The page of (tab, sub-page): the cells that hold a scene (cell -> index,
// 0 empty) and what to draw where. A section the list lacks gives an empty
// page; the page ends at the next section, after 149 lines, or when it runs
// out of cells.
struct GridPage {
    std::array<int, kGridCells> cells{};
    std::vector<GridEntry> drawn;
};
GridPage BuildGridPage(const RecollectionIndex& index, int tab, int subPage,
                       const RecollectionBank& unlocked);

}  // namespace vellum
