/*
 * Drives the mixer and audio device: it starts and shuts down sound, derives each slot's volume,
 * and decodes archive entries into the slot they play in. The operations check `available` first
 * and do nothing while it is clear; StartSound sets it only after the device opens, and
 * ShutDownSound clears it. Decoding failures and memory exhaustion arrive as an empty result,
 * which PlayDecoded turns into false without touching the slot.
 */
#include "sound/sound_playback.h"

#include <algorithm>

#include "base/log.h"
#include "base/out_of_memory.h"
#include "sound/ogg_voice.h"
#include "sound/wady.h"

namespace vellum {
namespace {

// The master volume sent while muted, far below any player volume in hundredths of a decibel.
constexpr int kMutedVolume = -9999;

bool PlayDecoded(SoundState& sound, int slot, std::optional<DecodedSound> decoded, bool loop, int volume) {
    if (!decoded) return false;
    return sound.mixer.Play(slot, decoded->format, std::move(decoded->pcm), loop, volume);
}

}  // namespace

bool StartSound(SoundState& sound, AudioDevice& device) {
    // Shutting down first means a second start replaces an already open device rather than leaving
    // it open.
    ShutDownSound(sound);
    if (!device.open(sound.mixer)) {
        LogInfo("sound: no audio device; playing without sound");
        return false;
    }
    sound.device = &device;
    sound.available = true;
    // The master volume is reset on every start, but `muted` is kept, so a mute set earlier still
    // applies through ApplySoundVolumes.
    sound.masterVolume = kFullVolume;
    ApplySoundVolumes(sound);
    return true;
}

void ShutDownSound(SoundState& sound) {
    // Slots are stopped before the device closes; Collect afterwards frees what they held.
    sound.mixer.StopAll();
    if (sound.device) sound.device->close();
    sound.device = nullptr;
    sound.available = false;
    sound.music = MusicStream{};
    sound.mixer.Collect();
}

void UpdateSound(SoundState& sound) {
    if (!sound.available) return;
    sound.device->Update();
    sound.mixer.Collect();
}

int SlotVolume(const SoundState& sound, int slot) {
    switch (slot) {
        case kSlotVoice:
            return sound.volumes.voice;
        case kSlotEffect:
        case kSlotLoopingEffect:
            return sound.volumes.effect;
        case kSlotMusic:
        case kSlotSecondMusic:
        case kSlotAnimationSound:
            // While a fade runs, both music slots and the animation sound follow fadeLevel; once
            // fadeStep is 0 they return to the music volume.
            return sound.fadeStep != 0 ? sound.fadeLevel : sound.volumes.music;
        case kSlotMovie:
            return sound.volumes.music;  // a fade of the music leaves the movie alone
        default:
            // Slot 6 and any unlisted slot number land here.
            return sound.volumes.reserved;
    }
}

void ApplySoundVolumes(SoundState& sound) {
    if (!sound.available) return;
    sound.mixer.SetMasterVolume(sound.muted ? kMutedVolume : sound.masterVolume);
    // Empty slots are skipped; a sound started later gets its volume from its Play call.
    for (int slot = 0; slot < kSoundSlotCount; ++slot)
        if (sound.mixer.HasBuffer(slot)) sound.mixer.SetVolume(slot, SlotVolume(sound, slot));
}

void SetSoundMuted(SoundState& sound, bool muted) {
    // Stored even while sound is unavailable, so a later StartSound still applies it.
    sound.muted = muted;
    ApplySoundVolumes(sound);
}

bool PlayVoiceEntry(SoundState& sound, std::span<const std::uint8_t> entry) {
    if (!sound.available) return false;
    return PlayDecoded(sound, kSlotVoice,
                       NothingWhenMemoryRunsOut("a voice", [&] { return DecodeOggVoice(entry); }), false,
                       sound.volumes.voice);
}

bool PlayEffectEntry(SoundState& sound, std::span<const std::uint8_t> entry, bool looping) {
    if (!sound.available) return false;
    auto decoded = NothingWhenMemoryRunsOut("a sound effect", [&] { return DecodeWadyBlockFile(entry); });
    if (!decoded) LogDebug("sound: damaged effect");
    return PlayDecoded(sound, looping ? kSlotLoopingEffect : kSlotEffect, std::move(decoded), looping,
                       sound.volumes.effect);
}

// A playOnce of 2 or more still fills the slot, but every sample is replaced with silence.
bool PlayAnimationSoundEntry(SoundState& sound, std::span<const std::uint8_t> entry, std::int32_t playOnce) {
    if (!sound.available) return false;
    auto decoded = NothingWhenMemoryRunsOut("an animation sound", [&] { return DecodeWadyDeltaFile(entry); });
    if (!decoded)
        LogDebug("sound: damaged animation sound");
    else if (playOnce >= 2)
        std::fill(decoded->pcm.begin(), decoded->pcm.end(), std::uint8_t(0));
    return PlayDecoded(sound, kSlotAnimationSound, std::move(decoded), false, sound.volumes.effect);
}

void StopSlot(SoundState& sound, int slot) {
    if (sound.available) sound.mixer.Stop(slot);
}

void StopAllSlots(SoundState& sound) {
    if (sound.available) sound.mixer.StopAll();
}

bool IsSlotPlaying(SoundState& sound, int slot) {
    if (!sound.available) return false;
    sound.device->Update();
    return sound.mixer.IsPlaying(slot);
}

}  // namespace vellum
