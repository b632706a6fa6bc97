/*
 * Converts between a SlotImage and the fixed-size slot file. VisitSections fixes the section order
 * once, and both the Writer (encoding) and the Reader (decoding) walk it, so the two directions
 * cannot disagree. Decoding checks the length, reads every section, normalises the record, then
 * checks the record and the names; the first failure becomes the error. The rest builds and reads
 * the 128-byte header's date, details and comment columns.
 */
#include "save/slot_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/bytes.h"
#include "base/run_state.h"
#include "base/shift_jis.h"

namespace vellum {
namespace {

using namespace slot_file;

// Upper bound for the script size and for every return position; CheckRecord refuses a record past
// it.
constexpr std::int32_t kScriptLimit = 262144;

// Hands every section of the image, in file order, to the visitor: bytes as
// they lie, integers one by one.
template <typename Image, typename Visitor>
void VisitSections(Image& image, Visitor& visit) {
    // Encoding and decoding both follow this order, so moving or resizing one section shifts every
    // later section in the file.
    visit.Bytes(image.header);
    visit.Bytes(image.flagsF);
    visit.Bytes(image.reserved);
    visit.Ints(image.valuesV);
    visit.Ints(image.systemValues);
    visit.Bytes(image.readMarks);
    visit.Bytes(image.flagsT);
    visit.Ints(image.record);
    for (auto& line : image.backlog) visit.Bytes(line);
    visit.Bytes(image.lineBuffer);
    visit.Bytes(image.names);
    for (auto& text : image.strings) visit.Bytes(text);
    for (auto& row : image.pageText) visit.Bytes(row);
    for (auto& row : image.pageColour) visit.Bytes(row);
    for (auto& page : image.historyText)
        for (auto& row : page) visit.Bytes(row);
    visit.Ints(image.historyOverlayLevel);
    for (auto& values : image.historyValues80) visit.Ints(values);
    for (auto& values : image.historyValues90) visit.Ints(values);
    for (auto& stage : image.historyStage) visit.Bytes(stage);
    for (auto& voices : image.historyVoices) visit.Bytes(voices);
    visit.Ints(image.historyLayout);
    visit.Bytes(image.thumbnail);
}

// Appends each section to a growing buffer: char arrays go through as raw bytes, integers one I32
// at a time.
struct Writer {
    ByteWriter out;
    template <typename Array>
    void Bytes(const Array& bytes) {
        out.bytes(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    }
    template <typename Array>
    void Ints(const Array& values) {
        for (std::int32_t v : values) out.I32(v);
    }
};

// Reads with no bounds checks of its own; DecodeSlot has already cut `file` to exactly kFileBytes
// before the walk starts.
struct Reader {
    std::span<const std::uint8_t> file;
    std::size_t at = 0;
    template <typename Array>
    void Bytes(Array& bytes) {
        std::memcpy(bytes.data(), file.data() + at, bytes.size());
        at += bytes.size();
    }
    template <typename Array>
    void Ints(Array& values) {
        for (auto& v : values) {
            // The cast makes a stored value of 2^31 or more negative, for example 0xFFFFFFFF reads
            // as -1. The checks for a negative wait, count or position see these values.
            v = std::int32_t(LoadU32(file.data() + at));
            at += 4;
        }
    }
};

template <typename Array>
bool Terminated(const Array& field) {
    // True when a zero lies anywhere in the field; a field with no zero byte has no end and is
    // refused.
    return std::find(field.begin(), field.end(), 0) != field.end();
}

bool InRange(std::int32_t value, std::int32_t low, std::int32_t high) {
    return value >= low && value <= high;
}

// Games are saved in play: every other mode is a screen of its own (the
// hidden text window, page review, the viewer ...) whose state a slot does
// not hold, so a slot in one of them has nothing to resume into. The map
// screen is saved as play.
bool ResumableRunMode(std::int32_t mode) {
    return mode == kRunScript;
}

// Flags of the record are read as 0 or 1 whatever they hold.
// Values the engine itself can write but cannot resume from as they are: a
// text cursor past the page after an overflowing page (or with a line wider
// than the page) goes back to its last cell, and a negative wait (only a
// damaged file holds one) would stall the script for ever.
void NormaliseRecord(SlotImage& image) {
    auto& r = image.record;
    for (int index :
         {kWindowShown, kComposedWithGrb, kReservedFlag, kWideSpacing, kScriptRunning, kNeedLine, kPageDirty})
        r[std::size_t(index)] = r[std::size_t(index)] != 0 ? 1 : 0;
    // A column of kPageColumns or more becomes kPageColumns - 1, and a negative one becomes 0; the
    // row is treated the same way.
    r[kCursorColumn] = std::clamp(r[kCursorColumn], 0, kPageColumns - 1);
    r[kCursorRow] = std::clamp(r[kCursorRow], 0, kPageRows - 1);
    // A wait of -5 becomes 0, so the script goes on at once.
    r[kWaitTicks] = std::max(r[kWaitTicks], 0);
}

// The first value of the record the engine could not resume from, or "".
std::string CheckRecord(const SlotImage& image) {
    const auto& r = image.record;
    const std::int32_t size = r[kScriptSize];
    // The checks run in order and the first failure is the one reported.
    if (!InRange(size, 0, kScriptLimit)) return "script size " + std::to_string(size);
    if (!InRange(r[kDepth], 0, kCallDepthLimit)) return "call depth " + std::to_string(r[kDepth]);
    // The depth is already bounded to 0 ... 9, so only the return positions in use are checked,
    // and the index stays within entries 1 ... 9.
    for (int i = 0; i < r[kDepth]; ++i)
        if (!InRange(r[std::size_t(kReturnPositions + i)], 0, kScriptLimit)) return "a return position";
    // Both positions may equal the size: with a size of 1000, anything from 0 to 1000 passes.
    if (!InRange(r[kLineStart], 0, size) || !InRange(r[kResumePosition], 0, size))
        return "a position past the script's end";
    // The line position must index into the 2048-byte line buffer, so 0 ... 2047.
    if (!InRange(r[kLinePosition], 0, std::int32_t(kLineBufferBytes) - 1)) return "the line position";
    if (!InRange(r[kBacklogCount], 0, kBacklogSlots))
        return "backlog count " + std::to_string(r[kBacklogCount]);
    if (!InRange(r[kBacklogWritePosition], 0, kBacklogLineBytes - 1)) return "the backlog write position";
    if (r[kPageCount] < 0) return "page count " + std::to_string(r[kPageCount]);
    if (!ResumableRunMode(r[kRunMode])) return "run mode " + std::to_string(r[kRunMode]);
    if (!InRange(r[kWaitKind], 0, 5)) return "wait kind " + std::to_string(r[kWaitKind]);
    if (!InRange(r[kTextLayout], 0, 1)) return "text layout " + std::to_string(r[kTextLayout]);
    return "";
}

// Like CheckRecord, returns the first field with no terminator, or "" when every field has one.
std::string CheckNames(const SlotImage& image) {
    // 270 / 30 gives nine call-stack names, each checked within its own 30 bytes so that one name
    // cannot run into the next.
    for (std::size_t i = 0; i < kCallStackNames.bytes / kScriptNameBytes; ++i)
        if (!Terminated(std::span(image.names).subspan(i * kScriptNameBytes, kScriptNameBytes)))
            return "a script name of the call stack";
    for (NameField field : {kRequestedScript, kRunningScript, kBackground, kCharacterLine, kOverlay,
                            kChoiceRecordScript, kLoopingEffect, kLastVoice, kSpeaker})
        if (!Terminated(std::span(image.names).subspan(field.offset, field.bytes)))
            return "a name at byte " + std::to_string(field.offset) + " of the names block";
    for (const auto& text : image.strings)
        if (!Terminated(text)) return "a string variable";
    for (const auto& line : image.backlog)
        if (!Terminated(line)) return "a backlog line";
    for (std::size_t page = 0; page < image.historyStage.size(); ++page)
        if (!Terminated(image.historyStage[page]) || !Terminated(image.historyVoices[page]))
            return "page " + std::to_string(page) + " of the page history";
    return "";
}

void PutText(std::uint8_t* field, std::size_t room, std::string_view text) {
    // One byte is kept back for the terminator. PutText writes none itself, so each caller zeroes
    // the field first.
    const std::string_view kept = CutBetweenCharacters(text, room - 1);
    std::copy(kept.begin(), kept.end(), field);
}

std::string TextAt(std::span<const std::uint8_t> bytes) {
    // Stops at the first zero, or takes the whole span when there is none.
    const auto end = std::find(bytes.begin(), bytes.end(), 0);
    return std::string(bytes.begin(), end);
}

}  // namespace

std::string_view SlotImage::Name(NameField field) const {
    const std::string_view bytes(reinterpret_cast<const char*>(names.data()) + field.offset, field.bytes);
    return UntilTerminator(bytes);
}

void SlotImage::SetName(NameField field, std::string_view name) {
    // Zeroing first leaves no tail of a longer old name and makes sure the terminator is there.
    std::fill_n(names.begin() + std::ptrdiff_t(field.offset), field.bytes, 0);
    PutText(names.data() + field.offset, field.bytes, name);
}

std::vector<std::uint8_t> EncodeSlot(const SlotImage& image) {
    Writer writer;
    VisitSections(image, writer);
    return std::move(writer.out.data());
}

std::optional<SlotImage> DecodeSlot(std::span<const std::uint8_t> file, std::string& error) {
    // A shorter file is refused; a longer one is read only up to its first kFileBytes.
    if (file.size() < kFileBytes) {
        error = "the file has " + std::to_string(file.size()) + " bytes, not " + std::to_string(kFileBytes);
        return std::nullopt;
    }
    file = file.first(kFileBytes);
    SlotImage image;
    Reader reader{file};
    VisitSections(image, reader);
    // Normalising has to come before the checks, so that a clamped cursor or wait is not then
    // refused.
    NormaliseRecord(image);
    error = CheckRecord(image);
    // The names are checked only once the record has passed, so the error names a single value.
    if (error.empty()) error = CheckNames(image);
    if (!error.empty()) {
        error = "the file holds an unusable value: " + error;
        return std::nullopt;
    }
    return image;
}

std::array<std::uint8_t, kHeaderBytes> MakeSlotHeader(const CalendarTime& when, std::string_view title,
                                                      bool onMap, std::string_view comment) {
    std::array<std::uint8_t, kHeaderBytes> header{};
    char date[32];
    // Each modulo keeps its field within its width, so the text is always 19 characters: a year of
    // 12345 prints as 2345.
    std::snprintf(date, sizeof date, "%04d/%02d/%02d %02d:%02d:%02d", when.year % 10000, when.month % 100,
                  when.day % 100, when.hour % 100, when.minute % 100, when.second % 100);
    // Only the 19 characters are copied; the header is already zero, so it needs no terminator
    // here.
    std::memcpy(header.data(), date, 19);
    header[19] = header[20] = ' ';
    std::string details(CutBetweenCharacters(title, 63));
    // At most 63 + 5 = 68 bytes, which fits the 73 bytes from 21 to 93.
    if (onMap) details += "(Map)";
    std::memcpy(header.data() + 21, details.data(), std::min<std::size_t>(details.size(), 73));
    header[94] = header[95] = 0;
    PutSlotComment(header, comment);
    return header;
}

void PutSlotComment(std::span<std::uint8_t> header, std::string_view comment) {
    if (header.size() < kHeaderBytes) return;
    std::fill(header.begin() + kCommentOffset, header.begin() + kHeaderBytes, 0);
    // The room is 31, so PutText keeps at most 30 bytes, and the fill above leaves bytes 126 and
    // 127 zero.
    PutText(header.data() + kCommentOffset, kCommentTextBytes + 1, comment);
}

SlotHeaderColumns ReadSlotHeader(std::span<const std::uint8_t> header) {
    // A short header gives three empty columns.
    if (header.size() < kHeaderBytes) return {};
    // The details span starts at byte 20, the second blank, so the column text begins with a
    // space.
    return {TextAt(header.first(19)), TextAt(header.subspan(20, 75)), TextAt(header.subspan(96, 32))};
}

}  // namespace vellum
