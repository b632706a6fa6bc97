// Block-coded WADY effects: whole-file decode and a raw block.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "sound/wady.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    (void)vellum::DecodeWadyBlockFile(bytes);
    std::vector<std::int16_t> out(size % 4096 + 1);
    (void)vellum::DecodeWadyBlock(bytes, out, 1 + size % 2);
    return 0;
}
