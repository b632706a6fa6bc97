#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/audio_device.h"

namespace vellum {

constexpr int kSoundSlotCount = 8;
// Volumes are in hundredths of a decibel: 0 is full, -10000 and below silent.
constexpr int kFullVolume = 0;
constexpr int kSilentVolume = -10000;

// The sample layout of a buffer, as a wave format gives it.
struct PcmFormat {
    int channels = 2;
    int samplesPerSecond = 44100;
    int bitsPerSample = 16;  // 8 (unsigned) or 16 (signed, little-endian)

    int BlockAlign() const { return channels * bitsPerSample / 8; }
    // 1 or 2 channels, 8 or 16 bits, 1000 ... 384000 frames a second.
    bool Playable() const;
    bool operator==(const PcmFormat&) const = default;
};

// Linear gain of a volume in hundredths of a decibel.
float VolumeToGain(int volume);

// The engine's mixer: eight slots, each empty or holding one buffer that
// plays once or loops, with its own volume, and a master volume. Each buffer
// is resampled linearly to the device's rate and mixed in one pass.
//
// Threads: the engine calls everything but render(); the device calls
// render(). Neither side ever waits for the other: each slot hands a new
// buffer to the device through an atomic mailbox, the device hands replaced
// buffers back through another, and the device reports each slot's cursor
// and end through atomics. So a slot's state as the engine sees it is exact
// at once (a slot just filled is playing), while the cursor follows the
// samples the device has really consumed.
class Mixer : public AudioSource {
  public:
    Mixer();
    ~Mixer() override;
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Set while no device pulls (the device calls prepare() before it
    // starts); the default is 44.1 kHz stereo.
    void SetOutputFormat(const AudioOutputFormat& format);
    void Prepare(const AudioOutputFormat& format) override { SetOutputFormat(format); }
    AudioOutputFormat OutputFormat() const { return output_; }

    // Fills `slot` with a static buffer and starts it. Whatever the slot held
    // is stopped and released first. False (and the slot left empty) when
    // the format cannot be played or the buffer holds no whole frame.
    bool Play(int slot, const PcmFormat& format, std::vector<std::uint8_t> pcm, bool loop, int volume);
    // Fills `slot` with a looping buffer of `bytes` bytes of silence that the
    // engine refills with write() behind the play cursor.
    bool PlayStream(int slot, const PcmFormat& format, std::size_t bytes, int volume);
    // Copies into the slot's buffer at a byte offset; false when it does not fit.
    bool write(int slot, std::size_t offset, std::span<const std::uint8_t> bytes);
    // Stops and releases the slot's buffer.
    void Stop(int slot);
    void StopAll();

    bool HasBuffer(int slot) const;
    // A looping buffer plays until stopped; a one-shot until the device has
    // consumed its last sample.
    bool IsPlaying(int slot) const;
    // The play cursor in bytes from the start of the slot's buffer (0 before
    // the device has started it).
    std::size_t PlayCursor(int slot) const;
    PcmFormat BufferFormat(int slot) const;

    void SetVolume(int slot, int volume);
    int Volume(int slot) const;
    void SetMasterVolume(int volume);
    int MasterVolume() const { return masterVolume_; }

    // Frees the buffers the device has let go of. Every engine call above
    // does it too; the sound poll calls it so nothing lingers.
    void Collect();

    void Render(std::int16_t* out, std::size_t frames) override;

  private:
    struct Buffer {
        PcmFormat format;
        std::vector<std::uint8_t> bytes;
        std::size_t frames = 0;
        bool loop = false;
        std::uint32_t serial = 0;
    };
    // What the two threads share for one slot.
    struct Shared {
        std::atomic<Buffer*> mailbox{nullptr};   // engine -> device: the slot's new buffer
        std::atomic<Buffer*> returned{nullptr};  // device -> engine: a buffer to free
        std::atomic<float> gain{1.0f};
        std::atomic<std::uint64_t> cursor{0};  // serial << 32 | frame index
        std::atomic<std::uint32_t> ended{0};   // serial of the last one-shot that ended
        std::atomic<std::uint32_t> writes{0};  // publishes write() to the device
    };
    // The device thread's own record of a slot.
    struct DeviceSide {
        Buffer* current = nullptr;
        std::uint64_t position = 0;  // frames, 32.32 fixed point
        bool ended = false;
    };

    // The mail that tells the device to empty a slot.
    static Buffer* EmptyMail();
    bool ValidSlot(int slot) const { return slot >= 0 && slot < kSoundSlotCount; }
    void Install(int slot, Buffer* buffer);
    void TakeMail(int slot);
    void MixSlot(int slot, float* mix, std::size_t frames, float masterGain);

    AudioOutputFormat output_;
    std::uint32_t nextSerial_ = 1;
    int masterVolume_ = kFullVolume;
    std::array<Buffer*, kSoundSlotCount> latest_{};  // the engine's view
    std::array<int, kSoundSlotCount> volumes_{};
    std::array<Shared, kSoundSlotCount> shared_;
    std::array<DeviceSide, kSoundSlotCount> device_;
    std::atomic<float> masterGain_{1.0f};
    std::vector<float> mix_;
};

}  // namespace vellum
