#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio_device.h"
#include "sound/mixer.h"
#include "sound/movie_sound.h"
#include "sound/wady.h"

namespace vellum {

// The eight playback slots and what plays in each.
enum SoundSlot : int {
    kSlotVoice = 0,           // Ogg Vorbis voice, once; voice volume
    kSlotEffect = 1,          // WADY effect, once; effect volume
    kSlotLoopingEffect = 2,   // WADY effect, looping; effect volume
    kSlotMusic = 3,           // the music stream; music volume or the fade level
    kSlotSecondMusic = 4,     // released with the music; music volume
    kSlotAnimationSound = 5,  // animation one-shot; effect volume at start, then the music volume
    kSlotReserved6 = 6,       // reserved; fourth volume
    kSlotMovie = 7,           // a movie's sound, beside the music; music volume
};

// The player's four volumes in hundredths of a decibel (0 full, more
// negative quieter), as the settings hold them.
struct SoundVolumes {
    int voice = 0;     // Vol1
    int effect = 0;    // Vol2
    int music = 0;     // Vol3
    int reserved = 0;  // Vol4
};

// The music stream: the entry's bytes, the decoder over them and the ring
// of four one-second segments in slot 3 that the timer refills.
// The decoder points into `entry`, whose bytes never move while it lives.
struct MusicStream {
    std::vector<std::uint8_t> entry;
    std::optional<WadyStream> decoder;
    std::size_t segmentBytes = 0;  // L: one second of 16-bit PCM
    int nextSegment = 0;           // 0 ... 3: the next segment to refill
};

// Which window has the focus. Voices and effects play only while the main
// window or the save/load dialog has it; music starts while one of those or
// the settings dialog has it, and waits for the timer otherwise.
enum class ActiveWindow { Main, SettingsDialog, SaveLoadDialog, Other };

struct SoundState {
    SoundState() = default;
    SoundState(const SoundState&) = delete;
    SoundState& operator=(const SoundState&) = delete;
    // The device pulls from the mixer on its own thread: it stops before the
    // mixer goes.
    ~SoundState() {
        if (device) device->close();
    }

    Mixer mixer;
    AudioDevice* device = nullptr;  // set while the device is open
    bool available = false;         // every operation does nothing while clear

    SoundVolumes volumes;  // kept in step with the settings by whoever changes them
    int masterVolume = 0;  // the device's volume when sound started
    bool muted = false;
    ActiveWindow activeWindow = ActiveWindow::Main;
    int streamTicks = 0;  // stream ticks since sound started

    // Music.
    int currentTrack = 0;
    int fadeLevel = 0;
    int fadeStep = 0;  // 0: no fade
    int deferredMusicTicks = 0;
    MusicStream music;
    // Work buffers of the stream refill, kept between ticks.
    std::vector<std::int16_t> streamSamples;
    std::vector<std::uint8_t> streamBytes;

    MovieSoundStream movie;

    // Names saved with a game or shown in the backlog (Shift-JIS).
    std::string lastVoice;
    std::string loopingEffectName;
    std::string pageVoiceList;
};

}  // namespace vellum
