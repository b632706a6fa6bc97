/*
 * Checks how recollection slots are edited and named. WithSlot builds a record with one slot
 * filled, and Rows reads back that slot's nonzero entries. Each drop case runs DropIntoSlot on
 * slot 4, compares the rows it leaves and checks that slots 3 and 5 stay empty. The other two
 * tests show that a drop keeps only the rows before the first empty entry, and that a name is cut
 * to 64 bytes with the rest of its field zeroed.
 */
#include "extras/recollection_slots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vellum {
namespace {

// Skips zero entries, so a slot holding {1, 0, 2} reads as {1, 2}: a gap never shows in the
// result, only what lies around it.
std::vector<int> Rows(const RecollectionRecords& records, int slot) {
    std::vector<int> rows;
    for (std::int32_t n : SlotEntries(records, slot))
        if (n != 0) rows.push_back(n);
    return rows;
}

// Writes the rows into the slot's first entries through the reference SlotEntries returns; every
// other entry keeps what a default-constructed record holds.
RecollectionRecords WithSlot(int slot, const std::vector<int>& rows) {
    RecollectionRecords records;
    for (std::size_t r = 0; r < rows.size(); ++r) SlotEntries(records, slot)[r] = rows[r];
    return records;
}

// Sequence(10, 25) gives 10, 11, ..., 34.
std::vector<int> Sequence(int first, int count) {
    std::vector<int> rows;
    for (int k = 0; k < count; ++k) rows.push_back(first + k);
    return rows;
}

TEST(RecollectionSlots, DropsInsertAppendAndMove) {
    struct Case {
        const char* name;
        std::vector<int> before;
        SlotDrop drop;
        std::vector<int> after;
    };
    // Twenty-five entries fill the slot. A drop onto row 0 shifts them all down one, so the
    // expected list is 99 followed by the first 24 (10 to 33), and 34 is pushed out.
    std::vector<int> full = Sequence(10, 25);
    std::vector<int> pushed = {99};
    pushed.insert(pushed.end(), full.begin(), full.end() - 1);
    // In these cases the drop reads as scene, source row (-1 for a grid scene), landed in the
    // panel, target row. For a move the target counts rows before removal: moving row 0 of {1, 2,
    // 3, 4} to row 3 removes 1 and inserts it before the old row 3, which holds 4, giving {2, 3,
    // 1, 4}.
    const Case cases[] = {
        {"onto row 3 of five: before the old row 3", {1, 2, 3, 4, 5}, {9, -1, true, 3}, {1, 2, 3, 9, 4, 5}},
        {"below the last entry: appended", {1, 2, 3, 4, 5}, {9, -1, true, 20}, {1, 2, 3, 4, 5, 9}},
        {"into an empty slot", {}, {9, -1, true, 7}, {9}},
        {"onto a full slot: the 25th is pushed out", full, {99, -1, true, 0}, pushed},
        {"a grid scene let go outside the panel", {1, 2}, {9, -1, false, 0}, {1, 2}},
        {"a slot entry dragged out of the panel", {1, 2, 3}, {2, 1, false, 0}, {1, 3}},
        {"a slot entry moved down", {1, 2, 3, 4}, {1, 0, true, 3}, {2, 3, 1, 4}},
        {"a slot entry moved up", {1, 2, 3, 4}, {4, 3, true, 1}, {1, 4, 2, 3}},
        {"a slot entry dropped on itself", {1, 2, 3}, {2, 1, true, 1}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        RecollectionRecords records = WithSlot(4, c.before);
        DropIntoSlot(SlotEntries(records, 4), c.drop);
        EXPECT_EQ(Rows(records, 4), c.after) << c.name;
        EXPECT_TRUE(Rows(records, 3).empty() && Rows(records, 5).empty()) << c.name << ": the other slots";
    }
}

TEST(RecollectionSlots, ClearEverythingAfterTheFirstEmptyEntry) {
    RecollectionRecords records = WithSlot(0, {1, 2});
    SlotEntries(records, 0)[30] = 7;  // a file from elsewhere, with a gap
    // The drop lands at row 9, past the two real rows, so 5 is appended after 2, and the
    // expectation shows the stray 7 at row 30 cleared.
    DropIntoSlot(SlotEntries(records, 0), {5, -1, true, 9});
    EXPECT_EQ(Rows(records, 0), (std::vector<int>{1, 2, 5}));
}

TEST(RecollectionSlots, NamesAreCutAtSixtyFourBytes) {
    RecollectionRecords records;
    SetSlotName(records, 9, std::string(80, 'x'));
    EXPECT_EQ(SlotName(records, 9), std::string(64, 'x')) << "a full field has no terminator";
    SetSlotName(records, 9, "short");
    EXPECT_EQ(SlotName(records, 9), "short");
    // Slot 9's field starts at byte 9 * 64 = 576, so byte 581 is the first byte after "short".
    EXPECT_EQ(records.block[9 * 64 + 5], 0) << "the rest of the field is cleared";
    EXPECT_EQ(SlotName(records, 8), "");
}

}  // namespace
}  // namespace vellum
