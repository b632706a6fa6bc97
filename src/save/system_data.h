#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "script/variable_banks.h"

namespace vellum {

class EngineHost;
class SettingsBackend;
struct PlatformServices;
struct SettingsStore;

// save0.dat: the global flags, picture unlocks, scene unlocks and read marks,
// each bank at its full size in the file, then a checksum of all of them.
namespace system_data {
inline constexpr std::size_t kFlagsOffset = 0, kFlagsBytes = 128;
inline constexpr std::size_t kPicturesOffset = 128, kPicturesBytes = 512;
inline constexpr std::size_t kScenesOffset = 640, kScenesBytes = 256;
inline constexpr std::size_t kReadMarksOffset = 896, kReadMarksBytes = 10240;
inline constexpr std::size_t kChecksumOffset = 11136;
inline constexpr std::size_t kFileBytes = 11140;
// The checksum is the reflected CRC-32 update (polynomial 0xEDB88320) over
// bytes 0 ... 11135, started from this seed, with no final inversion.
inline constexpr std::uint32_t kChecksumSeed = 0xFFFFFFFFu;
}  // namespace system_data

// kaiso.dat: the recollection records, 500 little-endian integers and a
// 640-byte block.
struct RecollectionRecords {
    static constexpr std::size_t kValueCount = 500;
    static constexpr std::size_t kBlockBytes = 640;
    static constexpr std::size_t kFileBytes = kValueCount * 4 + kBlockBytes;  // 2,640
    std::array<std::int32_t, kValueCount> values{};
    std::array<std::uint8_t, kBlockBytes> block{};
};

std::uint32_t SystemDataChecksum(std::span<const std::uint8_t> banks,
                                 std::uint32_t seed = system_data::kChecksumSeed);

// One write of save0.dat: `existing` is the file as read (nothing when there
// is none). The banks in memory and those of the file are merged by OR, both
// ways, and the file to write is returned. A full-size file whose checksum
// fails resets the read marks, in memory and in the file; bytes of the file
// that no bank in memory holds (reserved bytes, read marks past the last
// one) are kept.
std::vector<std::uint8_t> MergeSystemData(VariableBanks& vars,
                                          const std::optional<std::vector<std::uint8_t>>& existing);

std::vector<std::uint8_t> EncodeRecollectionRecords(const RecollectionRecords& records);
// Nothing unless the file has exactly 2,640 bytes.
std::optional<RecollectionRecords> DecodeRecollectionRecords(std::span<const std::uint8_t> file);

// What reading and writing the system data touches.
struct SystemDataContext {
    PlatformServices& platform;
    EngineHost& host;  // the saves folder
    VariableBanks& vars;
    SettingsStore& settings;
    RecollectionRecords& records;
    bool& loaded;  // this run read the system data, so it may write it
};

// Merges and writes save0.dat, then GV00 ... GV09 and kaiso.dat, but only
// after this run loaded them. A file on disk that cannot be taken as it is
// (unreadable, another size, a failed checksum) is set aside before it is
// written over. False (and logged) when a file could not be written; what is
// on disk then stays whole.
bool WriteSystemData(SystemDataContext& context);
// Start-up: G0 ... G9 from the settings, the clear count into system value
// 100, kaiso.dat read (made with zeros when missing), then one write, which
// also loads save0.dat into the banks. Without a saves folder nothing is
// read, and so nothing will be written.
void LoadSystemData(SystemDataContext& context);

}  // namespace vellum
