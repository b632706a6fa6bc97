/*
 * Picks a random opening sound for the save or load screen from the script's generator and plays
 * it; leaving the game plays nothing.
 */
#include "menus/system_sounds.h"

#include "sound/sound_channels.h"

namespace vellum {

std::string ScreenOpenSoundName(ScreenOpening which, RandomGenerator& random) {
    if (which == ScreenOpening::GameExit) return "";
    const int first = which == ScreenOpening::Saving ? 101 : 111;
    // Example: a draw of 7 gives 7 % 3 = 1, so loading plays SSE112.
    return "SSE" + std::to_string(first + random.next() % 3);
}

void PlayScreenOpenSound(SoundContext& context, RandomGenerator& random, ScreenOpening which) {
    const std::string name = ScreenOpenSoundName(which, random);
    if (!name.empty()) PlaySystemSound(context, name);
}

}  // namespace vellum
