/*
 * Routes the script's sound requests to mixer slots. Voices and effects are found by name in the
 * archives; music tracks are streamed from delta-coded WADY files through a looping ring of four
 * segments in the music slot; animation sounds are played or streamed the same ways. Volumes are
 * copied from the settings before starts and on each stream tick. That timer-driven tick advances
 * any fade, refills the ring segments the play cursor has left and reapplies the volumes. The
 * requested and current tracks are mirrored into script values, so RestartMusic and loaded games
 * can bring the music back.
 */
#include "sound/sound_channels.h"

#include <cstdio>
#include <string>

#include "base/log.h"
#include "base/shift_jis.h"
#include "sound/sound_context.h"
#include "sound/sound_playback.h"
#include "sound/wady.h"

namespace vellum {
namespace {

// The music slot's buffer holds this many segments; the segment under the cursor decides which
// others may be refilled.
constexpr int kRingSegments = 4;
// A track start waits this many DeferredMusicStart calls while the active window keeps music from
// starting.
constexpr int kDeferredStartTicks = 3;
// StreamTick reapplies the master volume on every eighth of its ticks.
constexpr int kMasterRefreshTicks = 8;
// The name the settings dialog plays to try the voice volume: it plays while
// a dialog has the focus.
constexpr std::string_view kSampleVoice = "SAMPLECV";

std::optional<std::vector<std::uint8_t>> ReadMember(SoundContext& context, const ArchiveIndex& archive,
                                                    const ArchiveMember& member) {
    return ReadArchiveMember(*context.platform.files, archive, member);
}

enum class VoiceOutcome { NoVoice, Played, Unreadable };

VoiceOutcome PlayVoice(SoundContext& context, const std::string& upper) {
    const SettingsStore& settings = context.settings;
    // Without CV1, no voice archive is searched.
    if (!settings.CV1) return VoiceOutcome::NoVoice;
    // Indexes 2, 1 and 0 are searched in that order, so the same name in a higher archive wins;
    // index 1 is skipped without CV2.
    for (int i : {2, 1, 0}) {
        if (i == 1 && !settings.CV2) continue;
        const ArchiveIndex& archive = context.archives.ogg[std::size_t(i)];
        const ArchiveMember* member = archive.find(upper);
        if (!member) continue;
        auto bytes = ReadMember(context, archive, *member);
        // An unreadable member ends the search instead of trying the lower archives.
        if (!bytes) return VoiceOutcome::Unreadable;
        // A voice that is found but cannot be decoded still counts as played, so no effect of that
        // name is tried.
        if (!PlayVoiceEntry(context.sound, *bytes)) LogDebug("sound: voice " + upper + " cannot be decoded");
        return VoiceOutcome::Played;
    }
    return VoiceOutcome::NoVoice;
}

bool PlayEffect(SoundContext& context, const std::string& upper) {
    if (!context.settings.SE_ENA) return false;
    // Archives 0, 1 and 2 are searched in order and the first that holds the name is used; only
    // archive 2's effects loop.
    for (std::size_t i = 0; i < context.archives.se.size(); ++i) {
        const ArchiveIndex& archive = context.archives.se[i];
        const ArchiveMember* member = archive.find(upper);
        if (!member) continue;
        auto bytes = ReadMember(context, archive, *member);
        if (!bytes) return false;
        const bool looping = i == 2;
        // The looping effect's name is kept so that StopLoopingEffect can forget it.
        if (looping) context.sound.loopingEffectName = upper;
        PlayEffectEntry(context.sound, *bytes, looping);
        return true;
    }
    return false;
}

// --- The music ring -------------------------------------------------------

void EndMusicStream(SoundState& sound) {
    // Both music slots are stopped and the stream state is reset, including any fade in progress.
    StopSlot(sound, kSlotMusic);
    StopSlot(sound, kSlotSecondMusic);
    sound.music = MusicStream{};
    sound.fadeStep = 0;
}

// Decodes the next `bytes` bytes of the stream as little-endian PCM into
// the sound's work buffer.
std::span<const std::uint8_t> DecodeStream(SoundContext& context, std::size_t bytes) {
    SoundState& sound = context.sound;
    // Two bytes per 16-bit sample; every caller passes an even byte count.
    sound.streamSamples.resize(bytes / 2);
    DecodeWadyStream(*sound.music.decoder, sound.streamSamples, context.vars.S(kPlayOnceValue));
    sound.streamBytes.resize(bytes);
    for (std::size_t i = 0; i < sound.streamSamples.size(); ++i) {
        // Each sample is stored low byte first: -2 becomes 0xFFFE, written as 0xFE and then 0xFF.
        const auto v = std::uint16_t(sound.streamSamples[i]);
        sound.streamBytes[2 * i] = std::uint8_t(v & 0xFF);
        sound.streamBytes[2 * i + 1] = std::uint8_t(v >> 8);
    }
    // The span points into sound.streamBytes, so the next call overwrites it.
    return sound.streamBytes;
}

// Puts a delta-coded WADY into slot 3 as a ring of four one-second segments.
// Whatever played there ends first.
bool StartStream(SoundContext& context, std::vector<std::uint8_t> file, bool twoChannelsOnly) {
    SoundState& sound = context.sound;
    // The old stream ends even when the new file turns out to be unusable.
    EndMusicStream(sound);
    const auto header = ReadWadyHeader(file);
    if (!header) return false;
    const auto format = header->format.ToPcmFormat();
    const std::size_t channels = header->channels;
    const std::size_t frames = header->segmentFrames;
    // The decoder writes the header's channels; the device reads the wave
    // format's. A segment holds at most one second of 44.1 kHz stereo.
    if (!format || std::size_t(format->channels) != channels || format->bitsPerSample != 16 || frames == 0 ||
        frames * channels > kWadyMaxSegmentSamples || (twoChannelsOnly && channels != 2)) {
        LogDebug("sound: stream with an unusable format");
        return false;
    }
    MusicStream music;
    // The decoder is opened over the entry the stream keeps, so the file's bytes stay with the
    // stream for as long as it decodes.
    music.entry = std::move(file);
    music.decoder = OpenWadyStream(music.entry);
    if (!music.decoder) {
        LogDebug("sound: damaged stream");
        return false;
    }
    // Stereo with 44,100 frames a segment gives 2 * 2 * 44,100 = 176,400 bytes.
    music.segmentBytes = 2 * channels * frames;
    sound.music = std::move(music);
    // The first fill decodes all four segments in one call.
    auto first = DecodeStream(context, kRingSegments * sound.music.segmentBytes);
    // The bytes are copied out because later decodes reuse the work buffer, while Play takes
    // ownership of the ring.
    std::vector<std::uint8_t> ring(first.begin(), first.end());
    if (!sound.mixer.Play(kSlotMusic, *format, std::move(ring), true, SlotVolume(sound, kSlotMusic))) {
        sound.music = MusicStream{};
        return false;
    }
    // Segment 0 is the next to be refilled, once the cursor has left it.
    sound.music.nextSegment = 0;
    return true;
}

bool MusicMayStart(const SoundState& sound) {
    return sound.activeWindow != ActiveWindow::Other;
}

void StartTrack(SoundContext& context, int track) {
    SoundState& sound = context.sound;
    if (!MusicMayStart(sound)) {
        // DeferredMusicStart retries the start after kDeferredStartTicks of its calls.
        sound.deferredMusicTicks = kDeferredStartTicks;
        return;
    }
    sound.deferredMusicTicks = 0;
    char name[16];
    // Track 7 is looked up as "M07".
    std::snprintf(name, sizeof name, "M%02d", track);
    const ArchiveMember* member = context.archives.bgm.find(name);
    if (!member) {
        LogDebug(std::string("sound: no music ") + name);
        // A missing track leaves whatever music is playing untouched.
        return;
    }
    // A fade in progress is cancelled before the old stream ends.
    sound.fadeStep = 0;
    SyncSoundVolumes(context);
    EndMusicStream(sound);
    auto bytes = ReadMember(context, context.archives.bgm, *member);
    if (bytes) StartStream(context, std::move(*bytes), false);
}

void SetCurrentTrack(SoundContext& context, int track) {
    context.sound.currentTrack = track;
    context.vars.S(kCurrentTrackValue) = track;
}

void StartFade(SoundState& sound, int step) {
    if (!sound.mixer.HasBuffer(kSlotMusic)) return;
    // The fade begins one below the slot's present volume, and StreamTick lowers it by step each
    // tick. From volume 0 with step 100, the level is -3001 after 30 ticks and the music ends.
    sound.fadeLevel = SlotVolume(sound, kSlotMusic) - 1;
    sound.fadeStep = step;
}

void RefillRing(SoundContext& context) {
    SoundState& sound = context.sound;
    const std::size_t segmentBytes = sound.music.segmentBytes;
    if (!sound.music.decoder || segmentBytes == 0) return;
    // Example: with 176,400-byte segments, cursor 400,000 lies in segment 2. With nextSegment at
    // 0, segments 0 and 1 are decoded and nextSegment becomes 2. The segment under the cursor is
    // never written.
    const int playing = int(sound.mixer.PlayCursor(kSlotMusic) / segmentBytes) % kRingSegments;
    while (playing != sound.music.nextSegment) {
        const auto pcm = DecodeStream(context, segmentBytes);
        sound.mixer.write(kSlotMusic, std::size_t(sound.music.nextSegment) * segmentBytes, pcm);
        sound.music.nextSegment = (sound.music.nextSegment + 1) % kRingSegments;
    }
}

}  // namespace

void SyncSoundVolumes(SoundContext& context) {
    SoundVolumes& v = context.sound.volumes;
    v.voice = context.settings.Vol1;
    v.effect = context.settings.Vol2;
    v.music = context.settings.Vol3;
    v.reserved = context.settings.Vol4;
}

void InitialiseSoundOutput(SoundContext& context) {
    SyncSoundVolumes(context);
    // Volumes are synced before output starts, so the first sounds use the player's settings.
    StartSound(context.sound, *context.platform.audio);
}

bool PlayByName(SoundContext& context, std::string_view name) {
    SoundState& sound = context.sound;
    if (!sound.available) return false;
    // Archive names are matched in upper case.
    const std::string upper = UpperCaseSjis(name);
    const bool windowLetsPlay =
        sound.activeWindow == ActiveWindow::Main || sound.activeWindow == ActiveWindow::SaveLoadDialog;
    // Outside the main window and the save/load dialog only the sample voice may play, so the
    // settings dialog can still try the voice volume.
    if (!windowLetsPlay && upper != kSampleVoice) return false;
    SyncSoundVolumes(context);
    switch (PlayVoice(context, upper)) {
        case VoiceOutcome::Played:
            return true;
        case VoiceOutcome::Unreadable:
            // A voice is what was named: an effect of the same name is not it.
            LogDebug("sound: voice " + upper + " cannot be read; it counts as not found");
            return false;
        case VoiceOutcome::NoVoice:
            break;
    }
    // Effects are tried only when no voice archive has the name.
    if (PlayEffect(context, upper)) return true;
    LogDebug("sound: no sound named " + upper);
    return false;
}

void PlaySystemSound(SoundContext& context, std::string_view name) {
    // These sounds play only when SkipMode is 0.
    if (context.run.SkipMode == 0) PlayByName(context, name);
}

bool VoiceExists(const ArchiveSet& archives, std::string_view name) {
    return SoundExists(archives, UpperCaseSjis(name));
}

bool EffectCategoryEnabled(const SettingsStore& settings, std::string_view name) {
    // Names shorter than four characters or without the "SEH" prefix (in any case) are never held
    // back. "seh3..." checks SE[3], and a fourth character that is not a digit, or one past the
    // range of SE, lets the sound play.
    if (name.size() < 4 || !StartsWithIgnoreCase(name, "SEH")) return true;
    const int digit = name[3] - '0';
    if (digit < 0 || digit >= int(settings.SE.size())) return true;
    return settings.SE[std::size_t(digit)] != 0;
}

void Music(SoundContext& context, int n) {
    SoundState& sound = context.sound;
    // The value is stored before the comparison, so the requested track is recorded even when it
    // already plays or music is off.
    context.vars.S(kRequestedTrackValue) = n;
    if (n == sound.currentTrack) return;
    sound.deferredMusicTicks = 0;
    // With music off the stream ends and no track is current, but the requested track stays in its
    // script value for RestartMusic.
    if (!context.settings.BGM_ENA) {
        if (sound.currentTrack != 0) EndMusicStream(sound);
        SetCurrentTrack(context, 0);
        return;
    }
    if (n > 0) {
        // The track becomes current even when sound is unavailable and nothing starts.
        SetCurrentTrack(context, n);
        if (sound.available) StartTrack(context, n);
    } else {
        // A fade keeps the stream playing until StreamTick ends it, although the current track is
        // already 0.
        if (n < 0)
            StartFade(sound, -n);
        else
            EndMusicStream(sound);
        SetCurrentTrack(context, 0);
    }
}

void RestartMusic(SoundContext& context) {
    // S003 keeps the track asked for while music is off, and a load brings
    // back the one of its save.
    const int requested = context.vars.S(kRequestedTrackValue);
    Music(context, 0);
    Music(context, requested);
}

void DeferredMusicStart(SoundContext& context) {
    SoundState& sound = context.sound;
    // Zero means no start is waiting. Otherwise the count falls by one each call and the start
    // happens when it reaches zero, on the third call after a deferral; StartTrack defers again if
    // the window still does not allow it.
    if (sound.deferredMusicTicks == 0 || --sound.deferredMusicTicks != 0) return;
    if (sound.currentTrack > 0 && context.settings.BGM_ENA && sound.available)
        StartTrack(context, sound.currentTrack);
}

void StreamTick(SoundContext& context) {
    SoundState& sound = context.sound;
    if (!sound.available || !sound.mixer.HasBuffer(kSlotMusic)) return;
    // While muted, the master volume is left as it is.
    if (++sound.streamTicks % kMasterRefreshTicks == 0 && !sound.muted)
        sound.mixer.SetMasterVolume(sound.masterVolume);
    SyncSoundVolumes(context);
    if (sound.fadeStep != 0) {
        sound.fadeLevel -= sound.fadeStep;
        // Passing the floor ends the stream and skips the refill and the volume updates.
        if (sound.fadeLevel < kFadeFloor) {
            EndMusicStream(sound);
            return;
        }
    }
    RefillRing(context);
    const int volume = SlotVolume(sound, kSlotMusic);
    sound.mixer.SetVolume(kSlotMusic, volume);
    // An animation sound in its slot follows the music's volume.
    if (sound.mixer.HasBuffer(kSlotAnimationSound)) sound.mixer.SetVolume(kSlotAnimationSound, volume);
}

MessageAnswer AskWhileMusicPlays(SoundContext& context, MessageBoxHost& box, const std::string& text,
                                 const std::string& caption, MessageButtons buttons) {
    // Each time the box runs this callback while it waits, the sound state is updated and a stream
    // tick runs.
    return box.Ask(text, caption, buttons, [&context] {
        UpdateSound(context.sound);
        StreamTick(context);
    });
}

void StopLoopingEffect(SoundContext& context) {
    context.sound.loopingEffectName.clear();
    StopSlot(context.sound, kSlotLoopingEffect);
}

void StopAllChannels(SoundContext& context) {
    StopAllSlots(context.sound);
    // The stream state, fade and any deferred start are cleared as well.
    context.sound.music = MusicStream{};
    context.sound.fadeStep = 0;
    context.sound.deferredMusicTicks = 0;
    // Nothing plays now, so the saved track of a game loaded next starts again.
    SetCurrentTrack(context, 0);
}

void PlayAnimationSound(SoundContext& context, std::span<const std::uint8_t> entry) {
    SyncSoundVolumes(context);
    PlayAnimationSoundEntry(context.sound, entry, context.vars.S(kPlayOnceValue));
}

void StreamAnimationSound(SoundContext& context, std::vector<std::uint8_t> file) {
    if (!context.sound.available) return;
    SyncSoundVolumes(context);
    // Only two-channel files are accepted, and starting the stream ends any music in the music
    // slots.
    StartStream(context, std::move(file), true);
}

void StopAnimationSound(SoundContext& context, bool streamed) {
    StopSlot(context.sound, kSlotAnimationSound);
    // Only a streamed animation sound ran through the music ring, so the stream is ended only in
    // that case.
    if (streamed) EndMusicStream(context.sound);
}

}  // namespace vellum
