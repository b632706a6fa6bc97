// libFuzzer target: the bitmap reader (the panic picture) on arbitrary file bytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "graphics/bmp_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vellum::Surface target(4, 4);
    if (vellum::DecodeBmp(std::span(data, size), target)) {
        if (target.width() < 1 || target.height() < 1) __builtin_trap();
    } else if (target.width() != 4 || target.height() != 4) {
        __builtin_trap();  // a failure must leave the target alone
    }
    return 0;
}
