#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace vellum {

// The kinds of step of an "effect" sequence; the numbers are the game's.
enum class EffectStepType : int {
    MoveWindow = 1,      // the picture moved by (value 1, value 2) from where it began
    ShowBackBuffer = 2,  // the picture as it is
    Fill = 3,            // the whole window in colour value 1
    Tint = 4,            // the picture blended toward colour value 1 with weight value 2 (0 ... 255)
    Negative = 5,        // every byte 255 - b
};

struct EffectStep {
    EffectStepType type = EffectStepType::ShowBackBuffer;
    int duration = 0;  // milliseconds
    int value1 = 0;    // dx, or a colour as 0xRRGGBB
    int value2 = 0;    // dy, or the tint's weight
    bool operator==(const EffectStep&) const = default;
};

// One sequence holds at most this many steps; a line holds at most
// kMaxEffectLineItems pairs (or durations).
inline constexpr std::size_t kMaxEffectSteps = 200;
inline constexpr int kMaxEffectLineItems = 100;

struct EffectSequence {
    std::vector<EffectStep> steps;
    bool cut = false;  // the sequence asked for more steps than the table holds
};

// Reads the sequence `name` (any letter case) from the text of the "effect"
// data script: lines ended by 0 bytes, the sequence's lines following the
// line ":" + NAME up to the next line that begins with ':'. "F" lines give
// (colour, duration) pairs, "N" lines durations of negative and normal
// pictures in turn, "S" lines one duration and (dx, dy) pairs. Nothing when
// the script does not define the name.
std::optional<EffectSequence> ReadEffectSequence(std::span<const std::uint8_t> text, std::string_view name);

}  // namespace vellum
