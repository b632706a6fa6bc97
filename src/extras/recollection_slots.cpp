/*
 * Reads and edits the ten record slots held in a RecollectionRecords. A slot's scene list is a
 * span of 50 entries in values, and its name is a 64-byte field in block. DropIntoSlot changes
 * only the first 25 rows of a list, then zeroes everything after the first 0.
 */
#include "extras/recollection_slots.h"

#include <algorithm>

namespace vellum {
namespace {

std::size_t NameOffset(int slot) {
    // Slot 3's name starts at byte 3 × 64 = 192 of the block.
    return std::size_t(slot) * kSlotNameBytes;
}

void RemoveRow(std::span<std::int32_t, kSlotEntries> entries, int row) {
    // The rows after `row` move up within the first 25, and row 24 becomes 0. Entries 25 to 49 are
    // not moved.
    std::copy(entries.begin() + row + 1, entries.begin() + kSlotRows, entries.begin() + row);
    entries[kSlotRows - 1] = 0;
}

void InsertAt(std::span<std::int32_t, kSlotEntries> entries, int row, int scene) {
    if (entries[std::size_t(row)] != 0) {
        // When the target row is occupied, rows row to 23 shift down one and the scene at row 24
        // is lost.
        std::copy_backward(entries.begin() + row, entries.begin() + kSlotRows - 1,
                           entries.begin() + kSlotRows);
        entries[std::size_t(row)] = scene;
        return;
    }
    int end = kSlotRows;
    while (end > 0 && entries[std::size_t(end - 1)] == 0) --end;
    if (end < kSlotRows) entries[std::size_t(end)] = scene;
}

}  // namespace

std::span<std::int32_t, kSlotEntries> SlotEntries(RecollectionRecords& records, int slot) {
    // Slot 2's entries start at index 2 × 50 = 100 of values.
    return std::span<std::int32_t, kSlotEntries>(records.values.data() + std::size_t(slot) * kSlotEntries,
                                                 kSlotEntries);
}

std::span<const std::int32_t, kSlotEntries> SlotEntries(const RecollectionRecords& records, int slot) {
    return std::span<const std::int32_t, kSlotEntries>(
        records.values.data() + std::size_t(slot) * kSlotEntries, kSlotEntries);
}

std::string_view SlotName(const RecollectionRecords& records, int slot) {
    const char* field = reinterpret_cast<const char*>(records.block.data() + NameOffset(slot));
    const std::size_t length = std::find(field, field + kSlotNameBytes, '\0') - field;
    return std::string_view(field, length);
}

void SetSlotName(RecollectionRecords& records, int slot, std::string_view name) {
    auto field = records.block.begin() + std::ptrdiff_t(NameOffset(slot));
    // The whole field is zeroed first, so any name shorter than 64 bytes ends with a terminator.
    std::fill_n(field, kSlotNameBytes, std::uint8_t(0));
    std::copy_n(name.begin(), std::min(name.size(), kSlotNameBytes), field);
}

void DropIntoSlot(std::span<std::int32_t, kSlotEntries> entries, const SlotDrop& drop) {
    int target = std::clamp(drop.targetRow, 0, kSlotRows - 1);
    if (drop.fromRow >= 0 && drop.fromRow < kSlotRows) {
        RemoveRow(entries, drop.fromRow);
        // Removing the row moves the target up as well. For a drag from row 1 to row 4, the entry
        // that was at row 4 is now at row 3, so the target becomes 3.
        if (drop.fromRow < target) --target;
    }
    if (drop.accepted && drop.scene != 0) InsertAt(entries, target, drop.scene);
    const auto firstEmpty = std::find(entries.begin(), entries.end(), 0);
    // Clearing from the first 0 through all 50 entries keeps the list ending at its first 0, so no
    // stale scenes are left after a gap.
    if (firstEmpty != entries.end()) std::fill(firstEmpty, entries.end(), 0);
}

}  // namespace vellum
