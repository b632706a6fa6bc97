#pragma once
#include <SDL.h>

#include "platform/audio_device.h"

namespace vellum {

// The sound card through SDL's audio: 16-bit samples at 44.1 kHz stereo
// (SDL converts to whatever the hardware wants). The callback runs on SDL's
// audio thread and only calls the source's render.
class SdlAudioDevice : public AudioDevice {
  public:
    ~SdlAudioDevice() override;
    bool open(AudioSource& source) override;
    void close() override;
    bool IsOpen() const override { return device_ != 0; }
    AudioOutputFormat Format() const override { return format_; }

  private:
    static void Callback(void* self, Uint8* stream, int length);

    SDL_AudioDeviceID device_ = 0;
    AudioSource* source_ = nullptr;
    AudioOutputFormat format_;
    bool subsystemStarted_ = false;
};

}  // namespace vellum
