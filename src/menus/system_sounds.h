#pragma once
#include <string>

#include "script/random_generator.h"

namespace vellum {

struct SoundContext;

enum class ScreenOpening { Saving, Loading, GameExit };

// Which of its three opening sounds a screen plays: SSE101…SSE103 for the
// save dialog, SSE111…SSE113 for the load dialog, drawn from the script's
// generator; leaving the game has none ("").
std::string ScreenOpenSoundName(ScreenOpening which, RandomGenerator& random);

// Plays the opening sound as a system sound, so nothing sounds while skipping.
void PlayScreenOpenSound(SoundContext& context, RandomGenerator& random, ScreenOpening which);

}  // namespace vellum
