// The player's system data: save0.dat merged into banks that already hold
// bits, and kaiso.dat decoded and encoded again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

#include "save/system_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    vellum::VariableBanks vars;
    vars.E.set(int(size % 1024));
    vars.readMarks.set(int(size * 7 % 80001));
    const auto file = vellum::MergeSystemData(vars, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    if (file.size() != vellum::system_data::kFileBytes) std::abort();
    // What was written reads back as whole, and merging it again changes nothing.
    vellum::VariableBanks again = vars;
    if (vellum::MergeSystemData(again, file) != file) std::abort();
    if (auto records = vellum::DecodeRecollectionRecords(bytes)) {
        const auto encoded = vellum::EncodeRecollectionRecords(*records);
        if (!std::equal(encoded.begin(), encoded.end(), bytes.begin(), bytes.end())) std::abort();
    }
    return 0;
}
