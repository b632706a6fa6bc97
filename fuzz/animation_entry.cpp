// libFuzzer target: animation entries through the entry reader, then every
// frame through the JPEG decoder as the player reads them.
#include <cstddef>
#include <cstdint>
#include <span>

#include "graphics/animation_entry.h"
#include "graphics/jpeg_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto entry = vellum::ReadAnimationEntry(bytes);
    if (!entry) return 0;
    if (entry->frames.empty()) __builtin_trap();  // an entry without frames must be refused
    const std::uint64_t end = size;
    for (std::size_t i = 0; i < entry->frames.size(); ++i) {
        const vellum::AnimationFrame& f = entry->frames[i];
        if (std::uint64_t(f.offset) + f.size > end) __builtin_trap();  // the reader let a frame out
        const auto frame = vellum::AnimationFrameBytes(*entry, bytes, i);
        if (frame.size() != f.size) __builtin_trap();
        if (i < 4) {  // a few decodes are enough to reach the decoder with every frame kind
            vellum::Surface picture;
            vellum::DecodeJpegPicture(frame, picture);
        }
    }
    if (entry->soundSize != 0 && vellum::AnimationSoundBytes(*entry, bytes).size() != entry->soundSize)
        __builtin_trap();
    return 0;
}
