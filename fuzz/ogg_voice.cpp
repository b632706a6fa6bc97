// Ogg Vorbis voices: the whole decode through the library's callbacks.
#include <cstddef>
#include <cstdint>
#include <span>

#include "sound/ogg_voice.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)vellum::DecodeOggVoice(std::span<const std::uint8_t>(data, size));
    return 0;
}
