/*
 * Opens SDL audio for one source, starts playback, and answers SDL's callback by having the source
 * render into SDL's buffer. Each open first closes any earlier device; close stops the device
 * before dropping the source and the subsystem.
 */
#include "platform/sdl/sdl_audio_device.h"

namespace vellum {

SdlAudioDevice::~SdlAudioDevice() {
    close();
}

bool SdlAudioDevice::open(AudioSource& source) {
    close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    subsystemStarted_ = true;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    source_ = &source;
    // No changes allowed: SDL converts our 44.1 kHz stereo to the hardware.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        // Also quits the audio subsystem started above.
        close();
        return false;
    }
    format_ = {have.freq, have.channels};
    // The source learns the format before unpausing lets the callback run.
    source.Prepare(format_);
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioDevice::close() {
    if (device_ != 0) {
        // Returns only after a running callback has finished.
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    source_ = nullptr;
    if (subsystemStarted_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted_ = false;
    }
}

void SdlAudioDevice::Callback(void* self, Uint8* stream, int length) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    // SDL gives bytes; the source takes frames: 4096 bytes of stereo 16-bit samples is 1024
    // frames.
    const int frameBytes = int(sizeof(std::int16_t)) * device->format_.channels;
    device->source_->Render(reinterpret_cast<std::int16_t*>(stream), std::size_t(length / frameBytes));
}

}  // namespace vellum
