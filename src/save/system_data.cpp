#include "save/system_data.h"

#include <algorithm>

#include "base/bytes.h"
#include "base/engine_host.h"
#include "base/log.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/platform_services.h"
#include "save/player_files.h"
#include "script/system_values.h"
#include "settings/settings_store.h"

namespace vellum {
namespace {

using namespace system_data;

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr auto kCrcTable = MakeCrcTable();

// A bank in memory and its place in the file.
struct BankPlace {
    std::span<std::uint8_t> memory;
    std::size_t offset;
    std::size_t fileBytes;
};

std::array<BankPlace, 4> Places(VariableBanks& vars) {
    return {{{vars.E.bytes(), kFlagsOffset, kFlagsBytes},
             {vars.cg.bytes(), kPicturesOffset, kPicturesBytes},
             {vars.recollection.bytes(), kScenesOffset, kScenesBytes},
             {vars.readMarks.bytes(), kReadMarksOffset, kReadMarksBytes}}};
}

bool ChecksumHolds(std::span<const std::uint8_t> file) {
    return SystemDataChecksum(file.first(kChecksumOffset)) == LoadU32(file.data() + kChecksumOffset);
}

// The banks of the file to merge with: its own (its first 11,140 bytes when
// it is longer, as the game reads it), zeros when it is shorter or missing.
// Only a file that fails its checksum resets the read marks: a missing or
// short file cannot say that they are wrong.
std::vector<std::uint8_t> FileBanks(VariableBanks& vars,
                                    const std::optional<std::vector<std::uint8_t>>& existing) {
    if (existing && existing->size() > kFileBytes)
        LogWarn("save0.dat has " + std::to_string(existing->size()) + " bytes, not " +
                std::to_string(kFileBytes) + "; its first " + std::to_string(kFileBytes) + " are read");
    if (existing && existing->size() >= kFileBytes) {
        const std::span<const std::uint8_t> file = std::span(*existing).first(kFileBytes);
        if (ChecksumHolds(file)) return {file.begin(), file.begin() + std::ptrdiff_t(kChecksumOffset)};
        LogWarn("save0.dat fails its checksum: the read marks start again from nothing");
        vars.readMarks.clear();
    } else if (existing) {
        LogWarn("save0.dat has " + std::to_string(existing->size()) + " bytes, not " +
                std::to_string(kFileBytes) + "; it is read as empty");
    }
    return std::vector<std::uint8_t>(kChecksumOffset, 0);
}

std::string_view SystemDataProblem(const PlayerFileOnDisk& file) {
    if (!file.present) return {};
    if (!file.bytes) return kFileUnreadable;
    if (file.bytes->size() != kFileBytes) return kFileOfAnotherSize;
    if (!ChecksumHolds(*file.bytes)) return kFileDamaged;
    return {};
}

std::string_view RecordsProblem(const PlayerFileOnDisk& file) {
    if (!file.present) return {};
    if (!file.bytes) return kFileUnreadable;
    if (file.bytes->size() != RecollectionRecords::kFileBytes) return kFileOfAnotherSize;
    return {};
}

std::string PathIn(SystemDataContext& context, std::string_view name) {
    return context.host.SaveDirectory() + "/" + std::string(name);
}

// Only values that changed since they were read or last written reach the
// store, so start-up writes nothing there.
bool WriteGlobalValues(SystemDataContext& context) {
    bool changed = false;
    for (int i = 0; i < kGlobalCount; ++i) {
        changed = changed || context.settings.GV[std::size_t(i)] != context.vars.G(i);
        context.settings.GV[std::size_t(i)] = context.vars.G(i);
    }
    if (!changed) return true;
    return WriteSettings(context.settings, *context.platform.settingsBackend,
                         {"GV00", "GV01", "GV02", "GV03", "GV04", "GV05", "GV06", "GV07", "GV08", "GV09"});
}

// A missing file gives empty records (written at once by the start-up's
// write); one that cannot be taken as it is gives empty records too, and is
// set aside at that write. A longer file is read from its first bytes.
void ReadRecollectionRecords(SystemDataContext& context) {
    context.records = RecollectionRecords{};
    const std::string path = PathIn(context, "kaiso.dat");
    const PlayerFileOnDisk file = ReadPlayerFile(*context.platform.files, path);
    if (!file.present) return;
    if (!file.bytes) {
        LogWarn(path + " cannot be read; the recollection records start empty");
        return;
    }
    const std::span<const std::uint8_t> bytes(*file.bytes);
    if (bytes.size() != RecollectionRecords::kFileBytes)
        LogWarn(path + " has " + std::to_string(bytes.size()) + " bytes, not " +
                std::to_string(RecollectionRecords::kFileBytes));
    if (bytes.size() >= RecollectionRecords::kFileBytes)
        context.records = *DecodeRecollectionRecords(bytes.first(RecollectionRecords::kFileBytes));
}

}  // namespace

std::uint32_t SystemDataChecksum(std::span<const std::uint8_t> banks, std::uint32_t seed) {
    std::uint32_t value = seed;
    for (std::uint8_t byte : banks) value = (value >> 8) ^ kCrcTable[(value ^ byte) & 0xFF];
    return value;
}

std::vector<std::uint8_t> MergeSystemData(VariableBanks& vars,
                                          const std::optional<std::vector<std::uint8_t>>& existing) {
    std::vector<std::uint8_t> file = FileBanks(vars, existing);
    for (const BankPlace& place : Places(vars)) {
        const std::size_t shared = std::min(place.memory.size(), place.fileBytes);
        for (std::size_t i = 0; i < shared; ++i) {
            const std::uint8_t merged = file[place.offset + i] | place.memory[i];
            file[place.offset + i] = merged;
            place.memory[i] = merged;
        }
    }
    file.resize(kFileBytes);
    StoreU32(file.data() + kChecksumOffset, SystemDataChecksum(std::span(file).first(kChecksumOffset)));
    return file;
}

std::vector<std::uint8_t> EncodeRecollectionRecords(const RecollectionRecords& records) {
    ByteWriter out;
    for (std::int32_t value : records.values) out.I32(value);
    out.bytes(records.block);
    return std::move(out.data());
}

std::optional<RecollectionRecords> DecodeRecollectionRecords(std::span<const std::uint8_t> file) {
    if (file.size() != RecollectionRecords::kFileBytes) return std::nullopt;
    RecollectionRecords records;
    for (std::size_t i = 0; i < RecollectionRecords::kValueCount; ++i)
        records.values[i] = std::int32_t(LoadU32(file.data() + 4 * i));
    std::copy_n(file.begin() + std::ptrdiff_t(4 * RecollectionRecords::kValueCount), records.block.size(),
                records.block.begin());
    return records;
}

bool WriteSystemData(SystemDataContext& context) {
    // What this run did not read is not written: a start-up that failed
    // leaves every player file as it was. An empty saves folder must never
    // mean "/".
    if (!context.loaded || context.host.SaveDirectory().empty()) return false;
    FileSystem& files = *context.platform.files;
    Clock& clock = *context.platform.clock;
    const PlayerFileOnDisk save0 = ReadPlayerFile(files, PathIn(context, "save0.dat"));
    const auto merged = MergeSystemData(context.vars, save0.bytes);
    bool written = ReplacePlayerFile(files, clock, save0, merged, SystemDataProblem(save0));
    written = WriteGlobalValues(context) && written;
    const PlayerFileOnDisk kaiso = ReadPlayerFile(files, PathIn(context, "kaiso.dat"));
    return ReplacePlayerFile(files, clock, kaiso, EncodeRecollectionRecords(context.records),
                             RecordsProblem(kaiso)) &&
           written;
}

void LoadSystemData(SystemDataContext& context) {
    for (int i = 0; i < kGlobalCount; ++i) context.vars.G(i) = context.settings.GV[std::size_t(i)];
    context.vars.S(kClearCountValue) = context.settings.Clear;
    if (context.host.SaveDirectory().empty()) return;
    ReadRecollectionRecords(context);
    context.loaded = true;
    WriteSystemData(context);
}

}  // namespace vellum
