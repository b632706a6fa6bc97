#pragma once
#include <cstdint>
#include <string_view>

namespace vellum {

struct GraphicsContext;

// `anim` and `animq`: plays the animation NAME of the animation archives at
// (x, y) to its end, inside the command. The player's click ends it only when
// `skippable`; S036 then reads 1. The plain form leaves its last frame in
// BackBuffer; the enlarged form shows every frame at twice its stored size
// and leaves BackBuffer white. False when no archive holds NAME or its entry
// is damaged.
struct AnimationPlay {
    std::string_view name;
    int x = 0;
    int y = 0;
    bool skippable = false;
    bool enlarged = false;
};
// The animation an `anim` argument names: up to the first ',' or blank.
std::string_view AnimationArgumentName(std::string_view args);
bool PlayFrameAnimation(GraphicsContext& context, const AnimationPlay& play);

// When frame p of an enlarged animation is due, in milliseconds after the
// start: 33 and 15 stand for exactly 1/30 and 1/15 of a second.
std::uint64_t EnlargedFrameDueMs(std::uint32_t periodMs, std::uint64_t p);

}  // namespace vellum
