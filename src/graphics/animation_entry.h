#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vellum {

// The kinds of frame an animation entry holds.
enum AnimationFrameType : std::uint16_t {
    kAnimationKeyFrame = 0,      // a whole picture, drawn at the animation's place
    kAnimationPartialFrame = 1,  // a piece drawn at its offset, only when no frame was skipped
    kAnimationCatchUpFrame = 2,  // after skipped frames: redraw the key frames among them
};

struct AnimationFrame {
    std::uint16_t type = kAnimationKeyFrame;
    std::int16_t dx = 0;
    std::int16_t dy = 0;
    std::uint32_t offset = 0;  // from the entry's start
    std::uint32_t size = 0;
};

// One member of the animation archives: a 24-byte header, five tables of N
// entries and the frames (each a whole JPEG file) and the sound they point at.
struct AnimationEntry {
    std::uint32_t periodMs = 0;
    std::int32_t storedWidth = 0;  // the enlarged animation's frame size
    std::int32_t storedHeight = 0;
    std::uint32_t soundSize = 0;  // 0: no sound
    std::uint32_t soundOffset = 0;
    std::vector<AnimationFrame> frames;
};

constexpr std::size_t kAnimationHeaderBytes = 24;
constexpr std::size_t kAnimationTableBytesPerFrame = 14;  // type, dx, dy, offset, size
// Animations start streaming their sound from this size up.
constexpr std::uint32_t kAnimationStreamedSoundBytes = 4'000'000;

// Reads an entry. Refused (with a one-line reason): no frames, tables or
// frame data or the sound beyond the bytes given.
std::optional<AnimationEntry> ReadAnimationEntry(std::span<const std::uint8_t> bytes,
                                                 std::string* reason = nullptr);

// The bytes of frame `index` (checked by the reader; empty for a bad index).
std::span<const std::uint8_t> AnimationFrameBytes(const AnimationEntry& entry,
                                                  std::span<const std::uint8_t> bytes, std::size_t index);
std::span<const std::uint8_t> AnimationSoundBytes(const AnimationEntry& entry,
                                                  std::span<const std::uint8_t> bytes);

// What the writer lays out: the frames' pictures follow the tables in order,
// then the sound. Offsets and sizes are computed.
struct AnimationSource {
    std::uint32_t periodMs = 0;
    std::int32_t storedWidth = 0;
    std::int32_t storedHeight = 0;
    struct Frame {
        std::uint16_t type = kAnimationKeyFrame;
        std::int16_t dx = 0;
        std::int16_t dy = 0;
        std::vector<std::uint8_t> data;
    };
    std::vector<Frame> frames;
    std::vector<std::uint8_t> sound;
};
std::vector<std::uint8_t> WriteAnimationEntry(const AnimationSource& source);

}  // namespace vellum
