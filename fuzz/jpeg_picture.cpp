// libFuzzer target: JPEG members through libjpeg-turbo into a surface.
#include <cstddef>
#include <cstdint>
#include <span>

#include "graphics/jpeg_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vellum::Surface target(4, 4);
    if (!vellum::DecodeJpegPicture(std::span(data, size), target) &&
        (target.width() != 4 || target.height() != 4))
        __builtin_trap();  // a failure must leave the target alone
    return 0;
}
