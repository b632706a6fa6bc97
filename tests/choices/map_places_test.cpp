/*
 * Checks ReadMapPlaces on data-script bytes built by DataScriptBytes: which lines set a place's
 * point, where reading stops, and which line numbers come back as notes for refused or unfinished
 * input. Places are numbered 1 to kMapPlaceCount in the script and stored from index 0.
 */
#include "choices/map_places.h"

#include <gtest/gtest.h>

#include "choices/data_script_bytes.h"

namespace vellum {
namespace {

TEST(MapPlacesFile, ReadsPlacesUpToTheColonLineAndRefusesTheRest) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::vector<std::pair<int, MapPlace>> expected;  // place, its point
        // These are the 1-based line numbers of the lines the reader refused, plus the last line
        // when the list never reaches its ':' line.
        std::vector<int> noteLines;
    };
    const Case cases[] = {
        {"lines place,x,y with either separator; blank lines skipped",
         {"1,100,200", "", "8:700:50", ":END"},
         {{1, {100, 200}}, {8, {700, 50}}},
         {}},
        {"nothing after the ':' line is read", {"2,10,20", ":", "3,30,40"}, {{2, {10, 20}}}, {}},
        {"a later line for a place replaces it", {"4,1,1", "4,-5,600", ":E"}, {{4, {-5, 600}}}, {}},
        {"places 0 and 9 are refused", {"0,1,2", "9,3,4", "5,6,7", ":"}, {{5, {6, 7}}}, {1, 2}},
        {"a line without three numbers is refused", {"3,10", "x,1,2", "6,1,2", ":"}, {{6, {1, 2}}}, {1, 2}},
        {"a list without its ':' line ends with the buffer",
         {"1,5,6", "2,7,8"},
         {{1, {5, 6}}, {2, {7, 8}}},
         {2}},
    };
    for (const Case& c : cases) {
        std::vector<DataScriptNote> notes;
        const MapPlaces places = ReadMapPlaces(test::DataScriptBytes(c.lines), notes);
        MapPlaces expected{};
        // Places the cases leave out must read as the zero point of a value-initialised table.
        for (const auto& [place, point] : c.expected) expected[std::size_t(place - 1)] = point;
        for (int p = 0; p < kMapPlaceCount; ++p) {
            EXPECT_EQ(places[std::size_t(p)].x, expected[std::size_t(p)].x) << c.what << ", place " << p + 1;
            EXPECT_EQ(places[std::size_t(p)].y, expected[std::size_t(p)].y) << c.what << ", place " << p + 1;
        }
        std::vector<int> noteLines;
        for (const DataScriptNote& note : notes) noteLines.push_back(note.line);
        EXPECT_EQ(noteLines, c.noteLines) << c.what;
    }
}

// The list's end is missing and the buffer's last line has no terminator:
// the reader stops at the buffer's end.
TEST(MapPlacesFile, StopsAtTheBufferEndWithoutTerminator) {
    std::vector<DataScriptNote> notes;
    // Passing false leaves the last line without its 0 byte, so the reader has to stop at the
    // buffer's size.
    const MapPlaces places = ReadMapPlaces(test::DataScriptBytes({"1,5,6", "2,7,8"}, false), notes);
    EXPECT_EQ(places[1].x, 7);
    EXPECT_EQ(places[1].y, 8);
    // One note is expected, as in the terminated case that also lacks its ':' line.
    ASSERT_EQ(notes.size(), 1u);
}

}  // namespace
}  // namespace vellum
