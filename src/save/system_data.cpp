#include "save/system_data.h"

#include <algorithm>

#include "base/bytes.h"
#include "base/engine_host.h"
#include "base/log.h"
#include "platform/file_system.h"
#include "platform/platform_services.h"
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

// The banks of the file to merge with: its own when it is whole, zeros
// otherwise. Only a whole-sized file that fails its checksum resets the
// read marks: a missing or short file cannot say that they are wrong.
std::vector<std::uint8_t> FileBanks(VariableBanks& vars,
                                    const std::optional<std::vector<std::uint8_t>>& existing) {
    if (existing && existing->size() == kFileBytes) {
        if (ChecksumHolds(*existing))
            return {existing->begin(), existing->begin() + std::ptrdiff_t(kChecksumOffset)};
        LogWarn("save0.dat fails its checksum: the read marks start again from nothing");
        vars.readMarks.clear();
    } else if (existing) {
        LogWarn("save0.dat has " + std::to_string(existing->size()) + " bytes, not " +
                std::to_string(kFileBytes) + "; it is written again");
    }
    return std::vector<std::uint8_t>(kChecksumOffset, 0);
}

std::string FolderOf(SystemDataContext& context) {
    return context.host.SaveDirectory();
}

bool WriteWhole(SystemDataContext& context, const std::string& name, std::span<const std::uint8_t> bytes) {
    FileSystem& files = *context.platform.files;
    const std::string folder = FolderOf(context);
    if (files.MakeDirectories(folder) && files.WriteFileAtomic(folder + "/" + name, bytes)) return true;
    LogWarn("cannot write " + folder + "/" + name);
    return false;
}

// A file that already holds these bytes is left as it is: a save then costs
// one flushed write, not three.
bool WriteIfChanged(SystemDataContext& context, const std::string& name, std::span<const std::uint8_t> bytes,
                    const std::optional<std::vector<std::uint8_t>>& onDisk) {
    if (onDisk && std::equal(onDisk->begin(), onDisk->end(), bytes.begin(), bytes.end())) return true;
    return WriteWhole(context, name, bytes);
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

void ReadRecollectionRecords(SystemDataContext& context) {
    if (FolderOf(context).empty()) return;
    const std::string path = FolderOf(context) + "/kaiso.dat";
    const auto file = context.platform.files->ReadFile(path);
    if (!file) {
        context.records = RecollectionRecords{};
        WriteWhole(context, "kaiso.dat", EncodeRecollectionRecords(context.records));
        return;
    }
    if (auto records = DecodeRecollectionRecords(*file)) {
        context.records = *records;
        return;
    }
    LogWarn(path + " is not 2640 bytes long; the recollection records start empty");
    context.records = RecollectionRecords{};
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
    // No saves folder (no game loaded): an empty folder must never mean "/".
    if (FolderOf(context).empty()) return false;
    FileSystem& files = *context.platform.files;
    const auto existing = files.ReadFile(FolderOf(context) + "/save0.dat");
    const auto file = MergeSystemData(context.vars, existing);
    bool written = WriteIfChanged(context, "save0.dat", file, existing);
    written = WriteGlobalValues(context) && written;
    const auto records = EncodeRecollectionRecords(context.records);
    return WriteIfChanged(context, "kaiso.dat", records, files.ReadFile(FolderOf(context) + "/kaiso.dat")) &&
           written;
}

void LoadSystemData(SystemDataContext& context) {
    for (int i = 0; i < kGlobalCount; ++i) context.vars.G(i) = context.settings.GV[std::size_t(i)];
    context.vars.S(kClearCountValue) = context.settings.Clear;
    ReadRecollectionRecords(context);
    WriteSystemData(context);
}

}  // namespace vellum
