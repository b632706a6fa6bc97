/*
 * Builds view files from text lines with DataScriptBytes and SplitViewFile, then checks ReadView
 * and the list builders. WithHeader wraps the header lines and page blocks in a ":view_1" section
 * of type 0, so each case names only what it tests. The tests cover the parsed header and pages,
 * out-of-range values that are refused and noted while the rest is still read, the length limit on
 * a page block, matching view names whole, and picture and scene lists numbered in file order.
 */
#include "extras/view_file.h"

#include <gtest/gtest.h>

#include "choices/data_script_bytes.h"

namespace vellum {
namespace {

ViewFile FileOf(const std::vector<std::string>& lines) {
    const std::vector<std::uint8_t> bytes = test::DataScriptBytes(lines);
    return SplitViewFile(bytes);
}

// The header starts with the section name and TYPE:0 and ends with "}"; the page blocks follow it.
std::vector<std::string> WithHeader(std::vector<std::string> header, const std::vector<std::string>& pages) {
    std::vector<std::string> lines{":view_1", "TYPE:0"};
    lines.insert(lines.end(), header.begin(), header.end());
    lines.push_back("}");
    lines.insert(lines.end(), pages.begin(), pages.end());
    return lines;
}

TEST(ViewFile, ReadsTheHeaderAndThePagesInAnyCase) {
    const ViewFile file =
        FileOf(WithHeader({"gra:page,page_lit", "plate:lock", "set:2", "music:3", "thm_size:100,80",
                           "next:700,550,760,590", "exit:500,550,560,590", "per_num:digits", "per_pos:10,12",
                           "1:100,120", "50:500,300", "p1:10,20,30,40,1,1", "m2:720,0,740,20"},
                          {"{", "1:cga,cgb", "", "50:cge", "}", "{", "gra:page2,page2_lit", "1:cgf", "}"}));
    std::vector<DataScriptNote> notes;
    // The section is ":view_1" but is asked for as "View_1", and the keys and picture names are
    // lower case, so names match and are read regardless of case.
    const auto view = ReadView(file, "View_1", notes);
    ASSERT_TRUE(view);
    // The streamed message is built only when the check fails, and by then notes holds at least
    // one entry.
    EXPECT_TRUE(notes.empty()) << notes[0].reason;
    EXPECT_EQ(view->music, 3);
    EXPECT_EQ(view->thumbWidth, 100);
    EXPECT_EQ(view->entryX[50], 500);
    EXPECT_EQ(view->entryY[50], 300);
    // Entry 2 has no position line in the header.
    EXPECT_EQ(view->entryX[2], kViewUnplaced);
    EXPECT_EQ(view->leave.left, 500);
    // The p1 line has first and last page 1 and no seventh value.
    EXPECT_EQ(view->pageButtons[1].first, 1);
    EXPECT_EQ(view->pageButtons[1].last, 1);
    EXPECT_EQ(view->pageButtons[1].target, 1) << "without a target a page button opens its own number";
    ASSERT_EQ(view->pages.size(), 2u);
    EXPECT_EQ(view->pages[0].normal, "PAGE");
    EXPECT_EQ(view->pages[1].highlight, "PAGE2_LIT");
    EXPECT_EQ(view->pages[0].entries[1].pictures, (std::vector<std::string>{"CGA", "CGB"}));
    // Pictures are counted across pages in file order: CGA 0, CGB 1, CGE 2, CGF 3, so page 2's
    // entry 1 starts at 3.
    EXPECT_EQ(view->pages[1].entries[1].firstPicture, 3);
    EXPECT_EQ(view->pictureOrder, (std::vector<std::string>{"CGA", "CGB", "CGE", "CGF"}));
}

// Limits the file cannot be trusted with: each is refused and noted, and the
// rest of the view is read.
TEST(ViewFile, RefusesWhatLiesOutsideTheTables) {
    // Expected page count, whether page 0's entry 1 and page button 1 survive, and whether a note
    // was written.
    struct Case {
        const char* what;
        std::vector<std::string> header;
        std::vector<std::string> pages;
        std::size_t pageCount;
        bool entryKept;
        bool pageButtonKept;
        bool noted;
    };
    const std::vector<std::string> page{"{", "1:CGA", "}"};
    // SET is held to 1 to 18 pages, entries must lie in 1 to 50, and page buttons stop short of
    // 18. A target must name an existing page, counted from 0, so with two pages only 0 and 1
    // pass. Entries with no picture name are dropped without a note.
    const Case cases[] = {
        {"more than 18 pages", {"SET:40"}, page, 18, true, false, true},
        {"no pages", {"SET:0"}, page, 1, true, false, true},
        {"entry 0", {"SET:1", "0:5,5"}, {"{", "0:CGA", "}"}, 1, false, false, true},
        {"entry 51", {"SET:1", "51:5,5"}, {"{", "51:CGA", "}"}, 1, false, false, true},
        {"entry 123", {"SET:1"}, {"{", "123:CGA", "}"}, 1, false, false, true},
        {"page button 18", {"SET:1", "P18:0,0,10,10"}, page, 1, true, false, true},
        {"a target past the last page", {"SET:2", "P1:0,0,10,10,0,99,2"}, page, 2, true, false, true},
        {"a negative target", {"SET:2", "P1:0,0,10,10,0,99,-1"}, page, 2, true, false, true},
        {"a target on the last page", {"SET:2", "P1:0,0,10,10,0,99,1"}, page, 2, true, true, false},
        {"an entry with no picture", {"SET:1"}, {"{", "1:", "}"}, 1, false, false, false},
        {"an entry of empty names", {"SET:1"}, {"{", "1:,", "}"}, 1, false, false, false},
    };
    for (const Case& c : cases) {
        std::vector<DataScriptNote> notes;
        const auto view = ReadView(FileOf(WithHeader(c.header, c.pages)), "VIEW_1", notes);
        ASSERT_TRUE(view) << c.what;
        EXPECT_EQ(view->pages.size(), c.pageCount) << c.what;
        // Even where entry 1 is refused, page 0 still exists, because SET keeps at least one page.
        EXPECT_EQ(view->pages[0].entries[1].present, c.entryKept) << c.what;
        EXPECT_EQ(view->pageButtons[1].rect.present, c.pageButtonKept) << c.what;
        EXPECT_EQ(!notes.empty(), c.noted) << c.what;
    }
}

TEST(ViewFile, APageBlockEndsAfterFiftyOneLines) {
    // "{" plus 50 entries is 51 lines, so the GRA line is the 52nd and falls outside the first
    // block.
    std::vector<std::string> pages{"{"};
    for (int n = 1; n <= 50; ++n) pages.push_back(std::to_string(n) + ":P" + std::to_string(n));
    pages.insert(pages.end(), {"GRA:LOST,LOST", "}"});
    pages.insert(pages.end(), {"{", "1:SECOND", "}"});
    std::vector<DataScriptNote> notes;
    const auto view = ReadView(FileOf(WithHeader({"SET:2", "GRA:A,B"}, pages)), "VIEW_1", notes);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->pages[0].entries[50].pictures[0], "P50");
    // The first page keeps the header's names, and LOST goes to the second page.
    EXPECT_EQ(view->pages[0].normal, "A") << "the 52nd line belongs to the next block";
    EXPECT_EQ(view->pages[1].normal, "LOST");
}

TEST(ViewFile, AViewTheFileLacksIsNotRead) {
    std::vector<DataScriptNote> notes;
    // Only VIEW_1 is in the file.
    EXPECT_FALSE(ReadView(FileOf(WithHeader({"SET:1"}, {})), "VIEW_3", notes));
    EXPECT_FALSE(ReadView(FileOf(WithHeader({"SET:1"}, {})), "VIEW", notes)) << "a name must match whole";
}

// VIEW_0 holds the shared M buttons, VIEW_1 has two pages, 2_VIEW_1 one page, and VIEW_2 is of
// type 1 with scene entries of flag, script and a third field.
TEST(ViewFile, TheListsNumberPicturesAndScenesInFileOrder) {
    const ViewFile file = FileOf({":VIEW_0",
                                  "M1:0,0,10,10",
                                  "M2:20,0,30,10",
                                  "}",
                                  ":VIEW_1",
                                  "SET:2",
                                  "}",
                                  "{",
                                  "2:B,C",
                                  "1:A",
                                  "}",
                                  "{",
                                  "1:D",
                                  "}",
                                  ":2_VIEW_1",
                                  "SET:1",
                                  "}",
                                  "{",
                                  "1:X",
                                  "}",
                                  ":VIEW_2",
                                  "TYPE:1",
                                  "SET:1",
                                  "}",
                                  "{",
                                  "1:12,scene_a,最初",
                                  "2:13,,なし",
                                  "3:900,Scene_b,x",
                                  "}"});
    // Pictures follow line order within a page, not entry number, so B and C come before A.
    EXPECT_EQ(BuildPictureList(file), (std::vector<std::string>{"B", "C", "A", "D", "X"}))
        << "2_VIEW_1's pictures follow, numbered from where its bits start";
    const SceneList scenes = BuildSceneList(file);
    ASSERT_EQ(scenes.size(), 2u) << "an entry without a script is no scene";
    EXPECT_EQ(scenes[0].upperName, "SCENE_A");
    EXPECT_EQ(scenes[0].flag, 12);
    EXPECT_EQ(scenes[1].upperName, "SCENE_B");
    // 2_VIEW_1 starts after VIEW_1's four pictures, and the lower-case name still finds it.
    EXPECT_EQ(FirstPictureNumber(file, "2_view_1"), 4);
    EXPECT_EQ(FirstPictureNumber(file, "VIEW_1"), 0);
    // Buttons 1 and 2 come from VIEW_0's M1 and M2; there is no M3.
    const auto common = ReadCommonViewButtons(file);
    EXPECT_TRUE(common[1].rect.present);
    EXPECT_TRUE(common[2].rect.present);
    EXPECT_FALSE(common[3].rect.present);
}

}  // namespace
}  // namespace vellum
