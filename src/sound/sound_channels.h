#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/message_box.h"
#include "script/system_values.h"

namespace vellum {

struct SoundContext;
struct SettingsStore;
struct ArchiveSet;

constexpr std::size_t kLastVoiceBytes = 30;
constexpr std::size_t kPageVoiceListBytes = 255;  // 256 with the terminator

// The music volume falls below this and the fade stops the music.
constexpr int kFadeFloor = -3000;

// Opens the platform's sound card with the player's volumes; sound stays
// unavailable without one. Called once when the game starts.
void InitialiseSoundOutput(SoundContext& context);

// Takes the player's volumes from the settings.
void SyncSoundVolumes(SoundContext& context);

// Plays a voice or effect found by name: the Ogg archives 3, 2, 1 (2 only
// with CV2, none without CV1), then (with SE_ENA) the effect archives 0, 1,
// 2, where archive 2 holds the looping effects. False when no archive has it
// (or sound is unavailable or the window lets nothing play).
bool PlayByName(SoundContext& context, std::string_view name);
// The interface's own sounds (saving, loading, screens opening): played by
// name as above, but never while skipping.
void PlaySystemSound(SoundContext& context, std::string_view name);
// Whether any Ogg, wave or effect archive holds the name.
bool VoiceExists(const ArchiveSet& archives, std::string_view name);
// An effect named "SEH" and a digit d (0 ... 4) plays only while SEd is on;
// other names always may.
bool EffectCategoryEnabled(const SettingsStore& settings, std::string_view name);

// n > 0 plays track n ("M%02d" of the music archive), 0 stops, n < 0 fades
// out by -n hundredths of a decibel a tick.
void Music(SoundContext& context, int n);
// Plays nothing and then the requested track again (BGM_ENA switched on).
void RestartMusic(SoundContext& context);
// The 55-ms timer's work on the music: fade, refill the ring, volumes.
void StreamTick(SoundContext& context);
// Asks the player through a modal box while the music goes on: the stream
// ticks keep its ring fed for as long as the box keeps the engine waiting.
MessageAnswer AskWhileMusicPlays(SoundContext& context, MessageBoxHost& box, const std::string& text,
                                 const std::string& caption, MessageButtons buttons);
// The deferred start of a track asked for while no window let it start.
void DeferredMusicStart(SoundContext& context);

// Forgets the looping effect's name and stops it.
void StopLoopingEffect(SoundContext& context);
// Empties every slot and ends the music; no track is current afterwards
// (before a game is loaded).
void StopAllChannels(SoundContext& context);

// An animation's sound: a whole delta-coded WADY played once in slot 5, or
// a two-channel delta-coded WADY streamed through the music ring in slot 3.
void PlayAnimationSound(SoundContext& context, std::span<const std::uint8_t> entry);
void StreamAnimationSound(SoundContext& context, std::vector<std::uint8_t> file);
// The animation's end: its one-shot stops, and its stream when it had one.
void StopAnimationSound(SoundContext& context, bool streamed);

}  // namespace vellum
