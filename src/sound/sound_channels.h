#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vellum {

struct EngineState;
struct SettingsStore;
struct ArchiveSet;

// The system values the sound channels read and keep.
constexpr int kRequestedTrackValue = 3;      // S003: the track the script asked for last
constexpr int kCurrentTrackValue = 5;        // S005: the track playing (0: none)
constexpr int kPlayerNamesChangedValue = 6;  // S006: the player changed a player name
constexpr int kPlayOnceValue = 57;           // S057: 1 play once, 2 and more silent

constexpr std::size_t kLastVoiceBytes = 30;
constexpr std::size_t kPageVoiceListBytes = 255;  // 256 with the terminator

// The music volume falls below this and the fade stops the music.
constexpr int kFadeFloor = -3000;

// Opens the platform's sound card with the player's volumes; sound stays
// unavailable without one. Called once when the game starts.
void InitialiseSoundOutput(EngineState& state);
// Empties every slot and closes the device.
void ShutDownSoundOutput(EngineState& state);

// Takes the player's volumes from the settings.
void SyncSoundVolumes(EngineState& state);

// Plays a voice or effect found by name: the Ogg archives 3, 2, 1 (2 only
// with CV2, none without CV1), then (with SE_ENA) the effect archives 0, 1,
// 2, where archive 2 holds the looping effects. False when no archive has it
// (or sound is unavailable or the window lets nothing play).
bool PlayByName(EngineState& state, std::string_view name);
// Whether any Ogg, wave or effect archive holds the name.
bool VoiceExists(const ArchiveSet& archives, std::string_view name);
// An effect named "SEH" and a digit d (0 ... 4) plays only while SEd is on;
// other names always may.
bool EffectCategoryEnabled(const SettingsStore& settings, std::string_view name);

// n > 0 plays track n ("M%02d" of the music archive), 0 stops, n < 0 fades
// out by -n hundredths of a decibel a tick.
void Music(EngineState& state, int n);
// Plays nothing and then the requested track again (BGM_ENA switched on).
void RestartMusic(EngineState& state);
// The 55-ms timer's work on the music: fade, refill the ring, volumes.
void StreamTick(EngineState& state);
// The deferred start of a track asked for while no window let it start.
void DeferredMusicStart(EngineState& state);

// Forgets the looping effect's name and stops it.
void StopLoopingEffect(EngineState& state);
// Empties every slot and ends the music; no track is current afterwards
// (before a game is loaded).
void StopAllChannels(EngineState& state);

// An animation's sound: a whole delta-coded WADY played once in slot 5, or
// a two-channel delta-coded WADY streamed through the music ring in slot 3.
void PlayAnimationSound(EngineState& state, std::span<const std::uint8_t> entry);
void StreamAnimationSound(EngineState& state, std::vector<std::uint8_t> file);

}  // namespace vellum
