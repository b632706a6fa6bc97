#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "save/slot_file.h"

namespace vellum {

struct SaveContext;

// The texts the player sees when a slot cannot be written or read (UTF-8).
inline constexpr std::string_view kSaveFailedMessage = "セーブできませんでした。";
inline constexpr std::string_view kLoadRefusedMessage = "このセーブデータは読み込めません。";
inline constexpr std::string_view kQuickSaveComment = "Quick Save";
inline constexpr int kLastRememberedSlot = 60;  // LastSaveSlot keeps slots 1 ... 60
inline constexpr int kLastSlotWithSounds = 20;  // slots 1 ... 20 play the save and load sounds

struct SaveRequest {
    // From the save/load dialog: no sound and no banner.
    bool quiet = false;
    // The slot's comment (cut between characters to 30 bytes).
    std::string_view comment;
};

// Saves the running game into `slot` (1 ... 99): the whole file built in
// memory and written in one piece through a temporary file, then the system
// data. After a save that was not quiet the banner "セーブしました" shows; a
// slot of 1 ... 60 becomes the setting LastSaveSlot. When the file cannot be
// written the player is told and nothing changes: no banner, no
// LastSaveSlot, and the slot's old file as it was.
bool SaveGame(SaveContext& context, int slot, const SaveRequest& request);

// Loads the game saved in `slot` and resumes it. A missing file does
// nothing. The file and the script it resumes in are read and checked
// first: one that is not a whole slot, holds a value the engine cannot
// resume from, or needs a script the game lacks (or one too short for its
// positions) is refused with a message, and the running game goes on
// untouched. Returns whether the game was loaded.
bool LoadGame(SaveContext& context, int slot, bool quiet);
// The same from the bytes of a slot file already read; `origin` names the
// file in the log.
bool LoadGameFromBytes(SaveContext& context, std::span<const std::uint8_t> file, const std::string& origin,
                       int slot, bool quiet);

// The Q key, the quick-save button and menu: slot 99, "Quick Save", banner;
// LastSaveSlot stays as it is.
bool QuickSave(SaveContext& context);
// The quick-load entries (after their prompt): slot 99.
bool QuickLoad(SaveContext& context);

// Replaces the comment of an existing slot (cut to 30 bytes) and writes the
// file again whole. False when there is no such slot or it cannot be written.
bool WriteSlotComment(SaveContext& context, int slot, std::string_view comment);
// Removes a slot's file; false when it was not there or stays.
bool DeleteSlot(SaveContext& context, int slot);
// The columns of a slot's header for the slot lists; nothing for an empty
// slot or one whose header cannot be read.
std::optional<SlotHeaderColumns> ReadSlotColumns(SaveContext& context, int slot);

}  // namespace vellum
