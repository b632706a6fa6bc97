// libFuzzer target: the packed picture decoder on arbitrary member bytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "graphics/packed_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vellum::Surface target(4, 4);
    if (vellum::DecodePackedPicture(std::span(data, size), target)) {
        // A decoded picture fills its surface completely.
        if (target.width() < 1 || target.height() < 1) __builtin_trap();
    } else if (target.width() != 4 || target.height() != 4) {
        __builtin_trap();  // a failure must leave the target alone
    }
    return 0;
}
