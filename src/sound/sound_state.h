#pragma once

namespace vellum {

// The sound slots, music and voice state.
struct SoundState {};

}  // namespace vellum
