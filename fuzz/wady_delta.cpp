// Delta-coded WADY: whole-file decode and the streaming decoder with wraps.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "sound/wady.h"

// Eight calls on the one stream let its state carry from one segment to the next, so short data is
// run past its end.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    (void)vellum::DecodeWadyDeltaFile(file);
    if (auto stream = vellum::OpenWadyStream(file)) {
        // Room for 1000 samples per channel, so a two-channel stream gets a buffer twice as long.
        std::vector<std::int16_t> segment(std::size_t(stream->channels) * 1000);
        // Inputs whose size divides by 3 decode with playOnce set, the rest with it clear, so both
        // settings are exercised.
        std::int32_t playOnce = size % 3 == 0 ? 1 : 0;
        for (int i = 0; i < 8; ++i) vellum::DecodeWadyStream(*stream, segment, playOnce);
    }
    return 0;
}
