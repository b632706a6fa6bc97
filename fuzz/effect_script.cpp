// Feeds arbitrary bytes to the reader of the "effect" data script: the bytes
// up to the first 0 are the sequence's name, the rest the loaded script text.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "graphics/effect_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    std::size_t split = 0;
    while (split < size && data[split] != 0) ++split;
    const std::string_view name(reinterpret_cast<const char*>(data), split);
    const auto text = split < size ? bytes.subspan(split + 1) : std::span<const std::uint8_t>();
    const auto sequence = vellum::ReadEffectSequence(text, name);
    if (sequence && sequence->steps.size() > vellum::kMaxEffectSteps) __builtin_trap();
    return 0;
}
