#pragma once
#include <cstddef>
#include <cstdint>

namespace vellum {

// What the device plays: signed 16-bit interleaved samples.
struct AudioOutputFormat {
    int samplesPerSecond = 44100;
    int channels = 2;
};

// The engine's side of the device: fills `frames` frames of the output
// format. The SDL device calls it on its own thread; it must never block on
// the engine, so implementations keep their shared state lock-free.
class AudioSource {
  public:
    virtual ~AudioSource() = default;
    // Called by open() before the first render.
    virtual void Prepare(const AudioOutputFormat& format) = 0;
    virtual void Render(std::int16_t* out, std::size_t frames) = 0;
};

// The sound card. open() starts pulling from `source` until close(); the
// source must outlive the open device.
class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    // False when no device can be had; the engine then plays without sound.
    virtual bool open(AudioSource& source) = 0;
    virtual void close() = 0;
    virtual bool IsOpen() const = 0;
    virtual AudioOutputFormat Format() const = 0;
    // Lets a device without its own thread catch up with the clock. The engine
    // calls it before it asks the mixer what is playing.
    virtual void Update() {}
    // Whether the run has a sound device at all, open or not: false only for
    // the null device. A script's wait for the voice's end waits where there
    // is one, even a device that failed to open.
    virtual bool IsPresent() const { return true; }
};

// The device of a run without sound: it never opens, so nothing plays.
class NullAudioDevice final : public AudioDevice {
  public:
    static NullAudioDevice& Instance() {
        static NullAudioDevice instance;
        return instance;
    }
    bool open(AudioSource&) override { return false; }
    void close() override {}
    bool IsOpen() const override { return false; }
    AudioOutputFormat Format() const override { return {}; }
    bool IsPresent() const override { return false; }
};

}  // namespace vellum
