#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "text/backlog_state.h"
#include "text/text_page.h"

namespace vellum {

// A save slot file (save/saveNN.dat) as it lies on disk: 220,738 bytes of
// fixed sections, every integer 32-bit little-endian, text Shift-JIS and
// terminated within its field.
namespace slot_file {
inline constexpr std::size_t kFileBytes = 220738;
inline constexpr std::size_t kHeaderBytes = 128;
inline constexpr std::size_t kCommentOffset = 96, kCommentTextBytes = 30;  // in a 32-byte field
inline constexpr std::size_t kThumbnailOffset = 163138;
inline constexpr int kThumbnailWidth = 160, kThumbnailHeight = 120;
inline constexpr int kRecordValues = 64;
inline constexpr int kCallDepthLimit = 9;
inline constexpr std::size_t kNamesBytes = 1024;
inline constexpr std::size_t kLineBufferBytes = 2048;
inline constexpr int kBacklogSlots = 200;  // lines saved; the line being written is not
inline constexpr int kStringBytes = 64, kStrings = 10;
inline constexpr int kPages = 50;

// Where each entry of the interpreter record sits.
enum RecordIndex : int {
    kDepth = 0,
    kReturnPositions = 1,  // 1 ... 9
    kWindowShown = 10,
    kWaitTicks = 11,
    kCharDelay = 12,
    kWaitKind = 13,
    kRunMode = 14,
    kComposedWithGrb = 15,
    kReservedFlag = 16,
    kCursorColumn = 17,
    kCursorRow = 18,
    kWideSpacing = 19,
    kColourIndex = 20,
    kBacklogCount = 21,
    kBacklogWritePosition = 22,
    kScriptRunning = 23,
    kNeedLine = 24,
    kLineStart = 25,
    kResumePosition = 26,
    kScriptSize = 27,
    kLinePosition = 28,
    kTextLayout = 29,
    kPageCount = 30,
    kPageDirty = 32,
};

// The names block: each name's offset and field width.
struct NameField {
    std::size_t offset, bytes;
};
inline constexpr NameField kCallStackNames{0, 270};  // nine names of 30 bytes
inline constexpr std::size_t kScriptNameBytes = 30;
// Name i (0 ... 8) of the call stack.
inline constexpr NameField CallStackName(std::size_t i) {
    return {kCallStackNames.offset + i * kScriptNameBytes, kScriptNameBytes};
}
inline constexpr NameField kRequestedScript{270, 30}, kRunningScript{300, 30}, kBackground{330, 30},
    kCharacterLine{360, 60}, kOverlay{420, 30}, kChoiceRecordScript{450, 30}, kLoopingEffect{480, 30},
    kLastVoice{510, 30}, kSpeaker{540, 20};
}  // namespace slot_file

// Everything a slot file holds, section by section.
struct SlotImage {
    std::array<std::uint8_t, slot_file::kHeaderBytes> header{};
    std::array<std::uint8_t, 128> flagsF{};
    std::array<std::uint8_t, 1024> reserved{};
    std::array<std::int32_t, 1000> valuesV{};
    std::array<std::int32_t, 200> systemValues{};
    std::array<std::uint8_t, 10240> readMarks{};
    std::array<std::uint8_t, 1250> flagsT{};
    std::array<std::int32_t, slot_file::kRecordValues> record{};
    std::array<std::array<char, kBacklogLineBytes>, slot_file::kBacklogSlots> backlog{};
    std::array<std::uint8_t, slot_file::kLineBufferBytes> lineBuffer{};
    std::array<std::uint8_t, slot_file::kNamesBytes> names{};
    std::array<std::array<char, slot_file::kStringBytes>, slot_file::kStrings> strings{};
    PageLayer pageText{};
    PageLayer pageColour{};
    std::array<PageLayer, slot_file::kPages> historyText{};
    std::array<std::int32_t, slot_file::kPages> historyOverlayLevel{};
    std::array<std::array<std::int32_t, 10>, slot_file::kPages> historyValues80{};
    std::array<std::array<std::int32_t, 10>, slot_file::kPages> historyValues90{};
    std::array<std::array<char, kPageStageBytes>, slot_file::kPages> historyStage{};
    std::array<std::array<char, kPageVoiceBytes>, slot_file::kPages> historyVoices{};
    std::array<std::int32_t, slot_file::kPages> historyLayout{};
    // 160 x 120, rows top to bottom, blue-green-red, 480 bytes a row.
    std::array<std::uint8_t, 160 * 120 * 3> thumbnail{};

    std::string_view Name(slot_file::NameField field) const;
    void SetName(slot_file::NameField field, std::string_view name);
};

std::vector<std::uint8_t> EncodeSlot(const SlotImage& image);

// The whole file read back from its first 220,738 bytes (a longer file is
// read as the game reads it). Nothing, with the reason in `error`, when it is
// shorter or a count, index or name in it is not one the engine can resume
// from; a text cursor past the page is brought back onto it and a negative
// wait becomes none. No state is touched either way.
std::optional<SlotImage> DecodeSlot(std::span<const std::uint8_t> file, std::string& error);

// The 128-byte header: the date and time, two blanks, the title (at most 63
// bytes, cut between characters) with "(Map)" on the map screen, bytes 94
// and 95 zero, and the comment (at most 30 bytes) at 96.
std::array<std::uint8_t, slot_file::kHeaderBytes> MakeSlotHeader(const CalendarTime& when,
                                                                 std::string_view title, bool onMap,
                                                                 std::string_view comment);
// Replaces the comment of a header: bytes 96 ... 127, the text cut between
// characters to 30 bytes, the rest zero.
void PutSlotComment(std::span<std::uint8_t> header, std::string_view comment);
// The columns the slot lists show: date (bytes 0 ... 18), details (20 ... 94)
// and comment (96 ... 127), each up to its terminator.
struct SlotHeaderColumns {
    std::string date, details, comment;
};
SlotHeaderColumns ReadSlotHeader(std::span<const std::uint8_t> header);

}  // namespace vellum
