/*
 * Checks how a recollection list, stored as NUL-ended text lines, is read into a
 * RecollectionIndex, and how that index drives unlocking and grid layout. Stored() builds the
 * bytes and Read() parses them, so each test can write its list as plain lines. The index numbers
 * label and script pairs, uppercased, and records the tabs named under :SETTING. UnlockLoadedScene
 * then sets bank bits from a loaded script's name, and BuildGridPage lays out one tab's sub-page
 * as cells from those bits.
 */
#include "extras/recollection_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vellum {
namespace {

// Every line, the last one included, is followed by one 0 byte, so an empty line becomes a lone 0.
std::vector<std::uint8_t> Stored(const std::vector<std::string>& lines) {
    std::vector<std::uint8_t> bytes;
    for (const std::string& line : lines) {
        bytes.insert(bytes.end(), line.begin(), line.end());
        bytes.push_back(0);
    }
    return bytes;
}

RecollectionIndex Read(const std::vector<std::string>& lines) {
    return ReadRecollectionIndex(Stored(lines));
}

// Two tabs; the scene part starts at the first section, which is index 0.
const std::vector<std::string> kList = {":Setting",    "one",        "two,three",   "",       ":one",
                                        "*Morning",    "sky,Scene1", "room,scene2", "*",      "late,SCENE3",
                                        ":two",        "*Town",      "walk,TOWN",   ":three", "*Empty",
                                        "map,MAPDEMO", ":end",       "after,AFTER"};

TEST(RecollectionIndex, NumbersTheScenePartFromItsFirstSection) {
    const RecollectionIndex index = Read(kList);
    // In numbers: *MORNING is 1, SKY 2, the bare * 4, :TWO 6 and :END 12. Names come out
    // uppercased, the text after a comma is that line's script, and the line after :END is
    // dropped.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {":ONE", ""},       {"*MORNING", ""},   {"SKY", "SCENE1"}, {"ROOM", "SCENE2"}, {"*", ""},
        {"LATE", "SCENE3"}, {":TWO", ""},       {"*TOWN", ""},     {"WALK", "TOWN"},   {":THREE", ""},
        {"*EMPTY", ""},     {"MAP", "MAPDEMO"}, {":END", ""}};
    ASSERT_EQ(index.labels.size(), expected.size()) << "the blank line is skipped and the list ends at :END";
    for (std::size_t n = 0; n < expected.size(); ++n) {
        EXPECT_EQ(index.labels[n], expected[n].first) << "index " << n;
        EXPECT_EQ(index.scripts[n], expected[n].second) << "index " << n;
    }
    // Each name under :SETTING becomes a tab and each comma-separated part a section of it: "one"
    // gives tab 0 with :ONE, and "two,three" gives tab 1 with :TWO and :THREE.
    ASSERT_EQ(index.tabCount, 2);
    EXPECT_EQ(index.tabs[0].count, 1);
    EXPECT_EQ(index.tabs[0].sections[0], ":ONE");
    EXPECT_EQ(index.tabs[1].count, 2);
    EXPECT_EQ(index.tabs[1].sections[1], ":THREE");
}

TEST(RecollectionIndex, KeepsAtMostEightTabsOfEightSubPages) {
    std::vector<std::string> lines = {":SETTING"};
    // Ten setting lines of ten names each, more than the index keeps in either direction.
    for (int t = 0; t < 10; ++t) lines.push_back("a,b,c,d,e,f,g,h,i,j");
    lines.insert(lines.end(), {":A", "x,X", ":END"});
    const RecollectionIndex index = Read(lines);
    EXPECT_EQ(index.tabCount, 8);
    EXPECT_EQ(index.tabs[7].count, 8);
    // The surplus is cut on both counts: tab 7 keeps the first eight names, a to h, so its last
    // section is :H.
    EXPECT_EQ(index.tabs[7].sections[7], ":H");
}

TEST(RecollectionIndex, AMissingListIsEmpty) {
    // No bytes at all give an index with no tabs and no labels, and a grid built from it draws
    // nothing.
    const RecollectionIndex index = ReadRecollectionIndex({});
    EXPECT_EQ(index.tabCount, 0);
    EXPECT_TRUE(index.labels.empty());
    EXPECT_TRUE(BuildGridPage(index, 0, 0, RecollectionBank{}).drawn.empty());
}

TEST(RecollectionUnlock, SetsTheSceneAndTheNearestTitledHeaderAboveIt) {
    const RecollectionIndex index = Read(kList);
    struct Case {
        const char* loaded;
        std::vector<int> bits;
    };
    // SCENE1 sits at 2, under *MORNING at 1. SCENE3 at 5 skips the untitled * at 4 and also takes
    // 1. The list's "Scene1" was uppercased when read, so the loaded name SCENE1 matches it. Names
    // after :END, unknown names and the empty name set no bit.
    const Case cases[] = {
        {"SCENE1", {1, 2}}, {"SCENE3", {1, 5}},  // the '*' spacer is passed over
        {"TOWN", {7, 8}},   {"MAPDEMO", {10, 11}},
        {"AFTER", {}},  // after :END
        {"NOSUCH", {}},     {"", {}},
    };
    for (const Case& c : cases) {
        // A fresh bank for each case, so each row shows only the bits that its one load sets.
        RecollectionBank bank;
        UnlockLoadedScene(index, bank, c.loaded);
        EXPECT_EQ(bank.SetBits(), c.bits) << c.loaded;
    }
}

// Cells are three to a row; a header starts a new row.
TEST(RecollectionGrid, ShowsOpenScenesLockedOnesAndHeaders) {
    const RecollectionIndex index = Read(kList);
    struct Case {
        const char* name;
        std::vector<int> open;
        std::vector<GridEntry> drawn;
        std::vector<std::pair<int, int>> cells;  // cell, scene
    };
    using L = CellLook;
    // Only section :ONE (tab 0, sub-page 0) is laid out: *MORNING takes row 0, and SKY and ROOM
    // take cells 3 and 4. A closed spacer leaves row 2 empty, so LATE lands at 9; an open spacer
    // only ends the row, so LATE moves up to 6.
    const Case cases[] = {
        // A closed spacer keeps a blank row too.
        {"nothing open: the header rows stay blank",
         {},
         {{3, 2, L::Locked}, {4, 3, L::Locked}, {9, 5, L::Locked}},
         {}},
        {"the first scene with its header",
         {1, 2},
         {{0, 1, L::Title}, {3, 2, L::Label}, {4, 3, L::Locked}, {9, 5, L::Locked}},
         {{3, 2}}},
        {"an open spacer takes no row",
         {1, 2, 3, 4, 5},
         {{0, 1, L::Title}, {3, 2, L::Label}, {4, 3, L::Label}, {6, 5, L::Label}},
         {{3, 2}, {4, 3}, {6, 5}}},
    };
    for (const Case& c : cases) {
        RecollectionBank bank;
        for (int n : c.open) bank.set(n);
        const GridPage page = BuildGridPage(index, 0, 0, bank);
        ASSERT_EQ(page.drawn.size(), c.drawn.size()) << c.name;
        for (std::size_t k = 0; k < c.drawn.size(); ++k) {
            EXPECT_EQ(page.drawn[k].cell, c.drawn[k].cell) << c.name << ", entry " << k;
            EXPECT_EQ(page.drawn[k].scene, c.drawn[k].scene) << c.name << ", entry " << k;
            EXPECT_EQ(page.drawn[k].look, c.drawn[k].look) << c.name << ", entry " << k;
        }
        // Locked and title entries are drawn but never put in cells; only open scenes hold a cell,
        // so the count of non-zero cells must equal the listed pairs.
        int held = 0;
        for (int cell = 0; cell < kGridCells; ++cell) held += page.cells[std::size_t(cell)] != 0;
        EXPECT_EQ(held, int(c.cells.size())) << c.name;
        for (auto [cell, scene] : c.cells) EXPECT_EQ(page.cells[std::size_t(cell)], scene) << c.name;
    }
}

TEST(RecollectionGrid, ASubPageWhoseSectionIsMissingIsEmpty) {
    // Tab 0 names two sections, :ONE and :GONE, but only :ONE exists in the list, so sub-page 1
    // has nothing to show; tab 3 lies past the only tab.
    const RecollectionIndex index = Read({":SETTING", "one,gone", ":ONE", "a,A", ":END"});
    RecollectionBank bank;
    bank.set(1);
    // Bit 1 opens a, the only scene under :ONE, which gives one drawn entry.
    EXPECT_EQ(BuildGridPage(index, 0, 0, bank).drawn.size(), 1u);
    EXPECT_TRUE(BuildGridPage(index, 0, 1, bank).drawn.empty());
    EXPECT_TRUE(BuildGridPage(index, 3, 0, bank).drawn.empty()) << "a tab the list does not have";
}

// Titled headers take a row each: 100 of them would reach cell 300.
TEST(RecollectionGrid, NeverGoesPastTheLastCell) {
    std::vector<std::string> lines = {":SETTING", "one", ":ONE"};
    for (int k = 0; k < 100; ++k) lines.push_back("*T" + std::to_string(k));
    lines.push_back(":END");
    const RecollectionIndex index = Read(lines);
    RecollectionBank bank;
    // Indexes 0 to 100 cover :ONE and *T0 to *T99, and every one of them is opened.
    for (int n = 0; n < 101; ++n) bank.set(n);
    const GridPage page = BuildGridPage(index, 0, 0, bank);
    ASSERT_FALSE(page.drawn.empty());
    for (const GridEntry& entry : page.drawn) EXPECT_LT(entry.cell, kGridCells);
    // Header k starts row k at cell 3k, so the last one placed, at cell 147, is *T49; the headers
    // after it are not drawn.
    EXPECT_EQ(page.drawn.back().cell, 147);
}

}  // namespace
}  // namespace vellum
