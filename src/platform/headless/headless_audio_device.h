#pragma once
#include <cstdint>
#include <vector>

#include "platform/audio_device.h"
#include "platform/clock.h"

namespace vellum {

// A sound card that plays into nothing, in step with the clock: each update
// pulls from the source every frame due between the last update and the
// clock's time (ms × rate / 1000 frames since open). Under the virtual clock
// a one-shot therefore ends exactly when its samples have been consumed.
class HeadlessAudioDevice : public AudioDevice {
  public:
    explicit HeadlessAudioDevice(Clock& clock, AudioOutputFormat format = {});
    bool open(AudioSource& source) override;
    void close() override;
    bool IsOpen() const override { return source_ != nullptr; }
    AudioOutputFormat Format() const override { return format_; }
    void Update() override;

    // Keeps what the source rendered from now on, for tests that listen.
    void StartCapture() {
        capturing_ = true;
        captured_.clear();
    }
    const std::vector<std::int16_t>& Captured() const { return captured_; }
    std::uint64_t FramesConsumed() const { return consumed_; }

  private:
    Clock& clock_;
    AudioOutputFormat format_;
    AudioSource* source_ = nullptr;
    std::uint64_t openedAtMs_ = 0;
    std::uint64_t consumed_ = 0;
    bool capturing_ = false;
    std::vector<std::int16_t> scratch_;
    std::vector<std::int16_t> captured_;
};

}  // namespace vellum
