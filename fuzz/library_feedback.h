#pragma once
// Coverage from inside a decoder that lives in an uninstrumented system
// library (libjpeg-turbo, libogg, libvorbis). libFuzzer sees only the edges of
// our own code, so an input that gets one marker or packet further inside the
// library looks the same as one that fails at the magic bytes, and is thrown
// away. A target reports what the library did (its trace and error codes,
// the headers and packets it accepted, how far it read) as features here:
// libFuzzer reads this section as extra counters next to its own, keeps every
// input that shows a new feature, and so walks the library's state space.
#include <cstddef>
#include <cstdint>

namespace vellum::fuzz {

constexpr std::size_t kLibraryFeatureSlots = 1 << 14;

// libFuzzer clears the counters before every input and reads them after it.
// One fuzz target is one source file, so the array is its own.
__attribute__((
    used, section("__libfuzzer_extra_counters"))) static std::uint8_t libraryFeatures[kLibraryFeatureSlots];

// Marks the feature (kind, value); libFuzzer also tells apart how often a
// feature occurs (1, 2, 3, 4-7, 8-15, ... times).
inline void NoteLibraryFeature(std::uint32_t kind, std::uint64_t value) {
    std::uint64_t h = (value + 0x9E3779B97F4A7C15ull * (kind + 1)) * 0xBF58476D1CE4E5B9ull;
    h ^= h >> 31;
    std::uint8_t& counter = libraryFeatures[h % kLibraryFeatureSlots];
    if (counter != 0xFF) ++counter;
}

// A size or count as its order of magnitude, so that every length is not a
// feature of its own.
inline std::uint32_t Magnitude(std::uint64_t value) {
    std::uint32_t bits = 0;
    while (value != 0) {
        ++bits;
        value >>= 1;
    }
    return bits;
}

}  // namespace vellum::fuzz
