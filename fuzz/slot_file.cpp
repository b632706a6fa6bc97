// Save slot files: any bytes are refused or read whole; what is read writes
// back to a file that reads the same again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "save/slot_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto image = vellum::DecodeSlot(std::span(data, size), error);
    (void)vellum::ReadSlotHeader(std::span(data, size));
    if (!image) return 0;
    const auto file = vellum::EncodeSlot(*image);
    const auto again = vellum::DecodeSlot(file, error);
    if (!again || vellum::EncodeSlot(*again) != file) std::abort();
    return 0;
}
