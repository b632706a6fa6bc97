#pragma once
#include <cstdint>
#include <span>

#include "sound/sound_state.h"

namespace vellum {

class AudioDevice;

// Opens the device with the mixer as its source. Sound stays unavailable when
// the device cannot be opened (the null device never opens).
bool StartSound(SoundState& sound, AudioDevice& device);
// Empties every slot and closes the device.
void ShutDownSound(SoundState& sound);

// Lets the device catch up with the clock and frees what it let go of.
void UpdateSound(SoundState& sound);

// The volume each slot takes from the player's volumes (the music slots
// take the fade level while a fade runs).
int SlotVolume(const SoundState& sound, int slot);
// Sets every filled slot's volume from its source, and the master volume
// (-9999 while muted).
void ApplySoundVolumes(SoundState& sound);
void SetSoundMuted(SoundState& sound, bool muted);

// Decodes a whole Ogg Vorbis entry into the voice slot and plays it once.
// A damaged entry plays nothing and leaves the slot as it was.
bool PlayVoiceEntry(SoundState& sound, std::span<const std::uint8_t> entry);
// Decodes a whole block-coded WADY effect and plays it once in slot 1, or
// looping in slot 2.
bool PlayEffectEntry(SoundState& sound, std::span<const std::uint8_t> entry, bool looping);
// Decodes a whole delta-coded WADY animation sound into slot 5, played once
// at the effect volume; `playOnce` silences it at 2 or more.
bool PlayAnimationSoundEntry(SoundState& sound, std::span<const std::uint8_t> entry, std::int32_t playOnce);

void StopSlot(SoundState& sound, int slot);
void StopAllSlots(SoundState& sound);
// Whether the slot still plays, as of the samples the device has consumed.
bool IsSlotPlaying(SoundState& sound, int slot);

}  // namespace vellum
