#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vellum::test {

// Data-script lines as a buffer holds them: each ended by a 0 byte, the last
// one without it when `terminateLast` is false.
inline std::vector<std::uint8_t> DataScriptBytes(const std::vector<std::string>& lines,
                                                 bool terminateLast = true) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        bytes.insert(bytes.end(), lines[i].begin(), lines[i].end());
        if (terminateLast || i + 1 < lines.size()) bytes.push_back(0);
    }
    return bytes;
}

}  // namespace vellum::test
