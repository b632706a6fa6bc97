// vellum-tool save show: a save slot or a system data file as JSON.
#include <cstdio>
#include <string>

#include "base/bytes.h"
#include "base/json_writer.h"
#include "base/shift_jis.h"
#include "platform/posix/iconv_text_codec.h"
#include "platform/posix/posix_file_system.h"
#include "save/slot_file.h"
#include "save/system_data.h"
#include "tool_commands.h"

namespace vellum::tool {
namespace {

using namespace slot_file;

// Holds the JSON under construction and the text codec, with helpers that turn save data into JSON
// values; each show function builds one document in a Shower and prints json.str() at the end.
class Shower {
  public:
    JsonWriter json;

    // Stored text is cut at its terminator and converted from Shift JIS to UTF-8.
    std::string Text(std::string_view sjis) { return codec_.ToUtf8(UntilTerminator(sjis)); }
    template <typename Array>
    std::string Field(const Array& field) {
        // Reads a fixed-size byte array from the save as text.
        return Text(std::string_view(reinterpret_cast<const char*>(field.data()), field.size()));
    }
    // The numbers of the set bits of a bank.
    void Bits(std::string_view name, std::span<const std::uint8_t> bank) {
        json.key(name);
        json.BeginArray();
        // Bit n is bit n % 8 of byte n / 8, least significant first: bytes 0x05, 0x01 list 0, 2
        // and 8.
        for (std::size_t n = 0; n < bank.size() * 8; ++n)
            if ((bank[n / 8] >> (n % 8)) & 1) json.value(std::int64_t(n));
        json.EndArray();
    }
    template <typename Array>
    void Integers(std::string_view name, const Array& values) {
        json.key(name);
        json.BeginArray();
        // Each element is taken as int32 and widened for the writer.
        for (std::int32_t v : values) json.value(std::int64_t(v));
        json.EndArray();
    }

  private:
    IconvTextCodec codec_;
};

void ShowHeader(Shower& s, const SlotImage& image) {
    // The header's date, details and comment columns, each converted like any other stored text.
    const SlotHeaderColumns columns = ReadSlotHeader(image.header);
    s.json.field("date", s.Text(columns.date));
    s.json.field("details", s.Text(columns.details));
    s.json.field("comment", s.Text(columns.comment));
}

void ShowScript(Shower& s, const SlotImage& image) {
    s.json.field("running_script", s.Text(image.Name(kRunningScript)));
    s.json.field("requested_script", s.Text(image.Name(kRequestedScript)));
    s.json.key("call_stack");
    s.json.BeginArray();
    // The depth in the record says how many call-stack entries are filled in; entry i pairs
    // CallStackName(i) with the return position at kReturnPositions + i. A depth of 0 or less
    // gives an empty array.
    for (int i = 0; i < image.record[kDepth]; ++i) {
        s.json.BeginObject();
        s.json.field("script", s.Text(image.Name(CallStackName(std::size_t(i)))));
        s.json.field("return_position", std::int64_t(image.record[std::size_t(kReturnPositions + i)]));
        s.json.EndObject();
    }
    s.json.EndArray();
    s.json.field("script_size", std::int64_t(image.record[kScriptSize]));
    s.json.field("resume_position", std::int64_t(image.record[kResumePosition]));
    s.json.field("run_mode", std::int64_t(image.record[kRunMode]));
    s.json.field("wait_kind", std::int64_t(image.record[kWaitKind]));
    // Any non-zero value counts as shown.
    s.json.field("window_shown", image.record[kWindowShown] != 0);
    s.json.field("text_layout", std::int64_t(image.record[kTextLayout]));
    s.json.field("pages_recorded", std::int64_t(image.record[kPageCount]));
}

void ShowStageAndSound(Shower& s, const SlotImage& image) {
    s.json.field("background", s.Text(image.Name(kBackground)));
    s.json.field("characters", s.Text(image.Name(kCharacterLine)));
    s.json.field("overlay", s.Text(image.Name(kOverlay)));
    s.json.field("speaker", s.Text(image.Name(kSpeaker)));
    s.json.field("looping_effect", s.Text(image.Name(kLoopingEffect)));
    s.json.field("last_voice", s.Text(image.Name(kLastVoice)));
    s.json.field("music_track", std::int64_t(image.systemValues[5]));
}

void ShowBanks(Shower& s, const SlotImage& image) {
    s.Integers("V", image.valuesV);
    s.Integers("S", image.systemValues);
    s.Bits("F", image.flagsF);
    s.Bits("T", image.flagsT);
    s.Bits("read_marks", image.readMarks);
    s.json.key("strings");
    s.json.BeginArray();
    for (const auto& text : image.strings) s.json.value(s.Field(text));
    s.json.EndArray();
    s.json.key("backlog");
    s.json.BeginArray();
    // Only the first backlog-count entries are listed; the rest of the backlog array is not read.
    for (int i = 0; i < image.record[kBacklogCount]; ++i)
        s.json.value(s.Field(image.backlog[std::size_t(i)]));
    s.json.EndArray();
}

int ShowSlot(const std::string& path, std::span<const std::uint8_t> file) {
    std::string error;
    const auto image = DecodeSlot(file, error);
    // A slot that fails to decode is refused with the decoder's reason.
    if (!image) return Fail(path + ": not a usable save slot: " + error);
    Shower s;
    // Fields appear in this order: kind, header, script state, stage and sound, then the banks.
    s.json.BeginObject();
    s.json.field("kind", "slot");
    ShowHeader(s, *image);
    ShowScript(s, *image);
    ShowStageAndSound(s, *image);
    ShowBanks(s, *image);
    s.json.EndObject();
    std::printf("%s\n", s.json.str().c_str());
    return 0;
}

int ShowSystemData(std::span<const std::uint8_t> file) {
    using namespace system_data;
    Shower s;
    s.json.BeginObject();
    s.json.field("kind", "system_data");
    // The checksum over every byte before kChecksumOffset is compared with the 32-bit value stored
    // there; a mismatch is reported as false rather than refused, so a damaged file can still be
    // inspected.
    s.json.field("checksum_holds",
                 SystemDataChecksum(file.first(kChecksumOffset)) == LoadU32(file.data() + kChecksumOffset));
    // Each bank is a fixed byte range of the file, listed as the numbers of its set bits.
    s.Bits("E", file.subspan(kFlagsOffset, kFlagsBytes));
    s.Bits("cg", file.subspan(kPicturesOffset, kPicturesBytes));
    s.Bits("scenes", file.subspan(kScenesOffset, kScenesBytes));
    s.Bits("read_marks", file.subspan(kReadMarksOffset, kReadMarksBytes));
    s.json.EndObject();
    std::printf("%s\n", s.json.str().c_str());
    return 0;
}

int ShowRecollectionRecords(std::span<const std::uint8_t> file) {
    const auto records = DecodeRecollectionRecords(file);
    Shower s;
    s.json.BeginObject();
    s.json.field("kind", "recollection_records");
    s.Integers("values", records->values);
    s.json.key("block");
    s.json.BeginArray();
    // The block's bytes are listed one number each.
    for (std::uint8_t b : records->block) s.json.value(std::int64_t(b));
    s.json.EndArray();
    s.json.EndObject();
    std::printf("%s\n", s.json.str().c_str());
    return 0;
}

}  // namespace

int RunSaveCommand(const std::vector<std::string>& args) {
    if (args.size() != 2 || args[0] != "show") return UsageError("save", "expected: show FILE");
    PosixFileSystem files;
    const auto file = files.ReadFile(args[1]);
    if (!file) return Fail(args[1] + ": cannot read the file");
    // The kind of file is chosen by its exact size alone; any other size is refused with the three
    // sizes that are accepted.
    switch (file->size()) {
        case kFileBytes:
            return ShowSlot(args[1], *file);
        case system_data::kFileBytes:
            return ShowSystemData(*file);
        case RecollectionRecords::kFileBytes:
            return ShowRecollectionRecords(*file);
        default:
            return Fail(args[1] + ": " + std::to_string(file->size()) +
                        " bytes: not a save slot (220738 bytes), save0.dat (11140) or kaiso.dat (2640)");
    }
}

}  // namespace vellum::tool
