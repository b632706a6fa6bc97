/*
 * Mixes PCM buffers from kSoundSlotCount slots into 16-bit output; the engine thread and the
 * device thread share each slot through atomics. The engine posts a new buffer, or the EmptyMail
 * stop marker, to the slot's mailbox and remembers it in latest_. Render, on the device thread,
 * takes the buffer in TakeMail and hands the replaced one back through returned, which the engine
 * frees in Collect. The cursor and the ended marker carry the buffer's serial, so reports about an
 * older buffer are ignored. Each chunk is resampled with 32.32 fixed-point positions and linear
 * interpolation into floats, then clamped to 16 bits.
 */
#include "sound/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vellum {
namespace {

// Bounds the float mix buffer; Render splits longer requests into chunks of this many frames.
constexpr std::size_t kChunkFrames = 1024;
// One frame in 32.32 fixed point; positions, steps and ends are counted in frames with 32
// fractional bits.
constexpr std::uint64_t kOne = std::uint64_t(1) << 32;

// One sample of frame `index`, channel `channel`, scaled to 16 bits.
template <int Bits>
inline float SampleAt(const std::uint8_t* data, std::size_t index, int channels, int channel) {
    if constexpr (Bits == 16) {
        const std::uint8_t* p = data + (index * std::size_t(channels) + std::size_t(channel)) * 2;
        return float(std::int16_t(std::uint16_t(p[0] | (p[1] << 8))));
    } else {
        return float((int(data[index * std::size_t(channels) + std::size_t(channel)]) - 128) * 256);
    }
}

// The channel's sample between frames `index` and `next`, `frac` of the way.
template <int Bits>
inline float Interpolated(const std::uint8_t* data, std::size_t index, std::size_t next, int channels,
                          int channel, float frac) {
    // Linear interpolation: frac 0 yields frame `index` exactly, and frac 0.5 yields the midpoint
    // toward `next`.
    const float from = SampleAt<Bits>(data, index, channels, channel);
    return from + (SampleAt<Bits>(data, next, channels, channel) - from) * frac;
}

}  // namespace

// Play treats any format outside these limits as having no frames and refuses it.
bool PcmFormat::Playable() const {
    return (channels == 1 || channels == 2) && (bitsPerSample == 8 || bitsPerSample == 16) &&
           samplesPerSecond >= 1000 && samplesPerSecond <= 384000;
}

// Converts hundredths of a decibel to an amplitude factor, 10^(volume/2000); for example, -600
// gives 10^-0.3, about 0.501.
float VolumeToGain(int volume) {
    if (volume <= kSilentVolume) return 0.0f;
    if (volume >= kFullVolume) return 1.0f;
    return float(std::pow(10.0, double(volume) / 2000.0));
}

// A stop marker distinct from nullptr: an empty mailbox means nothing is posted, while this marker
// asks the device to drop the slot's buffer. It is never deleted, so every delete of mail compares
// against it first.
Mixer::Buffer* Mixer::EmptyMail() {
    static Buffer empty;
    return &empty;
}

Mixer::Mixer() {
    // Normalizes the default format and sizes mix_, which Render needs before its first chunk.
    SetOutputFormat(output_);
}

Mixer::~Mixer() {
    for (int slot = 0; slot < kSoundSlotCount; ++slot) {
        Buffer* mail = shared_[slot].mailbox.exchange(nullptr);
        if (mail != EmptyMail()) delete mail;
        delete shared_[slot].returned.exchange(nullptr);
        delete device_[slot].current;
    }
}

void Mixer::SetOutputFormat(const AudioOutputFormat& format) {
    output_ = format;
    // Clamped to match the mono and stereo branches in MixSlot; a rate of at least 1000 keeps the
    // resampling step's divisor nonzero.
    output_.channels = std::clamp(output_.channels, 1, 2);
    output_.samplesPerSecond = std::max(output_.samplesPerSecond, 1000);
    mix_.assign(kChunkFrames * std::size_t(output_.channels), 0.0f);
}

void Mixer::Collect() {
    // The acquire exchange pairs with TakeMail's release store, so the device's last use of each
    // returned buffer comes before its deletion.
    for (auto& shared : shared_) delete shared.returned.exchange(nullptr, std::memory_order_acquire);
}

void Mixer::Install(int slot, Buffer* buffer) {
    // Collects first, so `returned` is empty again and TakeMail will accept the new mail.
    Collect();
    // The engine-side view switches at once, before the device takes the mail, so write, IsPlaying
    // and PlayCursor refer to the new buffer.
    latest_[std::size_t(slot)] = buffer;
    Buffer* unread = shared_[slot].mailbox.exchange(buffer ? buffer : EmptyMail(), std::memory_order_acq_rel);
    // The device never saw a buffer still in the mailbox: it is ours to free.
    if (unread != EmptyMail()) delete unread;
}

bool Mixer::Play(int slot, const PcmFormat& format, std::vector<std::uint8_t> pcm, bool loop, int volume) {
    if (!ValidSlot(slot)) return false;
    // Trailing bytes short of a whole frame are ignored. Data that is unplayable or has no whole
    // frame stops the slot and fails.
    const std::size_t frames = format.Playable() ? pcm.size() / std::size_t(format.BlockAlign()) : 0;
    if (frames == 0) {
        Stop(slot);
        return false;
    }
    auto* buffer = new Buffer{format, std::move(pcm), frames, loop, nextSerial_++};
    // After the counter wraps, 0 is skipped, so no later buffer gets serial 0.
    if (nextSerial_ == 0) nextSerial_ = 1;
    // The gain is stored before the release exchange in Install, so the device reads the new gain
    // from the first chunk it mixes of this buffer.
    SetVolume(slot, volume);
    Install(slot, buffer);
    return true;
}

bool Mixer::PlayStream(int slot, const PcmFormat& format, std::size_t bytes, int volume) {
    // A looping buffer of silence for write to fill; 8-bit samples are unsigned, so 0x80 is their
    // silence.
    std::vector<std::uint8_t> silence(bytes, format.bitsPerSample == 8 ? 0x80 : 0x00);
    return Play(slot, format, std::move(silence), true, volume);
}

bool Mixer::write(int slot, std::size_t offset, std::span<const std::uint8_t> bytes) {
    if (!ValidSlot(slot) || !latest_[std::size_t(slot)]) return false;
    std::vector<std::uint8_t>& target = latest_[std::size_t(slot)]->bytes;
    // The bytes must fit entirely inside the buffer; an empty span at offset == size still
    // succeeds.
    if (offset > target.size() || bytes.size() > target.size() - offset) return false;
    if (!bytes.empty()) std::memcpy(target.data() + offset, bytes.data(), bytes.size());
    // The release increment pairs with the acquire load in MixSlot.
    shared_[slot].writes.fetch_add(1, std::memory_order_release);
    return true;
}

void Mixer::Stop(int slot) {
    if (!ValidSlot(slot)) return;
    // Posts the stop marker only when a buffer is held; otherwise it just frees what the device
    // handed back.
    if (latest_[std::size_t(slot)])
        Install(slot, nullptr);
    else
        Collect();
}

void Mixer::StopAll() {
    for (int slot = 0; slot < kSoundSlotCount; ++slot) Stop(slot);
}

bool Mixer::HasBuffer(int slot) const {
    return ValidSlot(slot) && latest_[std::size_t(slot)] != nullptr;
}

bool Mixer::IsPlaying(int slot) const {
    if (!HasBuffer(slot)) return false;
    const Buffer* buffer = latest_[std::size_t(slot)];
    // A looping buffer always counts as playing, and a one-shot buffer counts as playing until the
    // device records its serial as ended. That includes the time before the device has taken it.
    return buffer->loop || shared_[slot].ended.load(std::memory_order_acquire) != buffer->serial;
}

std::size_t Mixer::PlayCursor(int slot) const {
    if (!HasBuffer(slot)) return 0;
    const Buffer* buffer = latest_[std::size_t(slot)];
    const std::uint64_t cursor = shared_[slot].cursor.load(std::memory_order_acquire);
    // Returns 0 until the device reports a position for this buffer's serial.
    if (std::uint32_t(cursor >> 32) != buffer->serial) return 0;
    // Frame times block align: frame 100 with a block align of 4 gives byte 400.
    return std::size_t(std::uint32_t(cursor)) * std::size_t(buffer->format.BlockAlign());
}

PcmFormat Mixer::BufferFormat(int slot) const {
    return HasBuffer(slot) ? latest_[std::size_t(slot)]->format : PcmFormat{};
}

void Mixer::SetVolume(int slot, int volume) {
    if (!ValidSlot(slot)) return;
    volume = std::clamp(volume, kSilentVolume, kFullVolume);
    volumes_[std::size_t(slot)] = volume;
    // volumes_ answers Volume() on the engine side, while the gain atomic is what MixSlot reads.
    shared_[slot].gain.store(VolumeToGain(volume), std::memory_order_relaxed);
}

int Mixer::Volume(int slot) const {
    return ValidSlot(slot) ? volumes_[std::size_t(slot)] : kSilentVolume;
}

void Mixer::SetMasterVolume(int volume) {
    masterVolume_ = std::clamp(volume, kSilentVolume, kFullVolume);
    // MixSlot multiplies this into every slot's own gain.
    masterGain_.store(VolumeToGain(masterVolume_), std::memory_order_relaxed);
}

// Device thread: takes a new buffer for the slot when the engine has posted
// one and the engine has collected the last buffer handed back.
void Mixer::TakeMail(int slot) {
    Shared& shared = shared_[slot];
    // There is only one return slot, so new mail waits in the mailbox until the engine has
    // collected the previous buffer.
    if (shared.returned.load(std::memory_order_acquire) != nullptr) return;
    Buffer* mail = shared.mailbox.exchange(nullptr, std::memory_order_acq_rel);
    if (!mail) return;
    DeviceSide& side = device_[slot];
    // The outgoing buffer, possibly null, goes back to the engine to free.
    shared.returned.store(side.current, std::memory_order_release);
    // The stop marker leaves the slot silent.
    side.current = mail == EmptyMail() ? nullptr : mail;
    side.position = 0;
    side.ended = false;
}

void Mixer::MixSlot(int slot, float* mix, std::size_t frames, float masterGain) {
    DeviceSide& side = device_[slot];
    Buffer* buffer = side.current;
    if (!buffer || side.ended) return;
    // The loaded value is unused; the acquire load orders the bytes copied by write before the
    // reads below.
    shared_[slot].writes.load(std::memory_order_acquire);
    const float gain = shared_[slot].gain.load(std::memory_order_relaxed) * masterGain;
    // Source rate over output rate in 32.32: a 22050 Hz buffer on 44100 Hz output gives 2^31, half
    // a frame per output frame.
    const std::uint64_t step =
        (std::uint64_t(buffer->format.samplesPerSecond) << 32) / std::uint64_t(output_.samplesPerSecond);
    const std::uint64_t end = std::uint64_t(buffer->frames) << 32;
    const int srcChannels = buffer->format.channels;
    const int outChannels = output_.channels;
    const std::uint8_t* data = buffer->bytes.data();
    const bool sixteen = buffer->format.bitsPerSample == 16;
    std::uint64_t pos = side.position;
    for (std::size_t i = 0; i < frames; ++i) {
        if (pos >= end) {
            // A one-shot buffer stops mixing at its end; a looping buffer wraps by the modulo.
            if (!buffer->loop) {
                side.ended = true;
                break;
            }
            pos %= end;
        }
        const std::size_t index = std::size_t(pos >> 32);
        std::size_t next = index + 1;
        // The last frame interpolates toward frame 0 when looping, or toward itself otherwise, so
        // no read goes past the data.
        if (next == buffer->frames) next = buffer->loop ? 0 : index;
        // The low 32 bits become a fraction in [0, 1).
        const float frac = float(pos & (kOne - 1)) * (1.0f / 4294967296.0f);
        auto channelAt = [&](int channel) {
            return sixteen ? Interpolated<16>(data, index, next, srcChannels, channel, frac)
                           : Interpolated<8>(data, index, next, srcChannels, channel, frac);
        };
        const float left = channelAt(0);
        // Mono sources feed both output channels; for mono output, a stereo source is averaged
        // below.
        const float right = srcChannels == 2 ? channelAt(1) : left;
        if (outChannels == 2) {
            mix[2 * i] += left * gain;
            mix[2 * i + 1] += right * gain;
        } else {
            mix[i] += (left + right) * 0.5f * gain;
        }
        pos += step;
    }
    // Checked again after the loop, so a chunk that stops exactly at the end marks a one-shot
    // buffer ended and brings a looping position back into range.
    if (pos >= end) {
        if (buffer->loop)
            pos %= end;
        else
            side.ended = true;
    }
    side.position = pos;
    // Published with the serial in the high 32 bits so the engine can tell whose cursor it is; the
    // frame is capped at the frame count.
    const std::uint64_t frame = std::min<std::uint64_t>(pos >> 32, buffer->frames);
    shared_[slot].cursor.store((std::uint64_t(buffer->serial) << 32) | frame, std::memory_order_release);
    if (side.ended) shared_[slot].ended.store(buffer->serial, std::memory_order_release);
}

void Mixer::Render(std::int16_t* out, std::size_t frames) {
    const float masterGain = masterGain_.load(std::memory_order_relaxed);
    // Mail is taken once per call, so a newly posted buffer starts at the next Render.
    for (int slot = 0; slot < kSoundSlotCount; ++slot) TakeMail(slot);
    const std::size_t channels = std::size_t(output_.channels);
    while (frames > 0) {
        const std::size_t chunk = std::min(frames, kChunkFrames);
        // Only the part of mix_ that this chunk uses is cleared.
        std::fill(mix_.begin(), mix_.begin() + std::ptrdiff_t(chunk * channels), 0.0f);
        for (int slot = 0; slot < kSoundSlotCount; ++slot) MixSlot(slot, mix_.data(), chunk, masterGain);
        for (std::size_t i = 0; i < chunk * channels; ++i)
            out[i] = std::int16_t(std::lrint(std::clamp(mix_[i], -32768.0f, 32767.0f)));
        out += chunk * channels;
        frames -= chunk;
    }
}

}  // namespace vellum
