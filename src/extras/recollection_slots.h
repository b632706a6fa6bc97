#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "save/system_data.h"

namespace vellum {

// kaiso.dat's ten record slots: each holds up to 50 scene indexes in play
// order (0 ends the list) and a 64-byte name; the screen uses the first 25.
inline constexpr int kRecordSlots = 10;
inline constexpr int kSlotEntries = 50;
inline constexpr int kSlotRows = 25;
inline constexpr std::size_t kSlotNameBytes = 64;

std::span<std::int32_t, kSlotEntries> SlotEntries(RecollectionRecords& records, int slot);
std::span<const std::int32_t, kSlotEntries> SlotEntries(const RecollectionRecords& records, int slot);

// The slot's name up to its terminator; a name that fills its 64 bytes
// without one ends there.
std::string_view SlotName(const RecollectionRecords& records, int slot);
// Stores at most 64 bytes, the rest of the field zeroed.
void SetSlotName(RecollectionRecords& records, int slot, std::string_view name);

// Where a dragged scene lands in a slot's list.
struct SlotDrop {
    int scene = 0;
    int fromRow = -1;       // the slot row it was dragged from; -1 from the grid
    bool accepted = false;  // released over the panel
    int targetRow = 0;
};
// A drag from a row takes the entry out first (the rows below move up); an
// accepted drop inserts the scene at the target row, pushing the rows below
// down (the 25th is lost), or appends it when the row is empty. Entries
// after the first empty one are cleared.
void DropIntoSlot(std::span<std::int32_t, kSlotEntries> entries, const SlotDrop& drop);

}  // namespace vellum
