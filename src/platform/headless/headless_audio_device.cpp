/*
 * Simulates a sound device that consumes audio at the clock's pace. open prepares the source and
 * records the start time. Each Update then renders every frame due since open, in chunks of at
 * most kPullFrames, and appends them to the capture buffer while capturing.
 */
#include "platform/headless/headless_audio_device.h"

#include <algorithm>

namespace vellum {
namespace {
constexpr std::uint64_t kPullFrames = 4096;
}

HeadlessAudioDevice::HeadlessAudioDevice(Clock& clock, AudioOutputFormat format)
    : clock_(clock), format_(format) {}

bool HeadlessAudioDevice::open(AudioSource& source) {
    source_ = &source;
    source.Prepare(format_);
    openedAtMs_ = clock_.NowMs();
    consumed_ = 0;
    scratch_.assign(kPullFrames * std::size_t(format_.channels), 0);
    return true;
}

void HeadlessAudioDevice::close() {
    source_ = nullptr;
}

void HeadlessAudioDevice::Update() {
    if (!source_) return;
    const std::uint64_t elapsed = clock_.NowMs() - openedAtMs_;
    // Example: 1500 ms at 44100 frames per second makes 66150 frames due, so the loop renders 16
    // full chunks of 4096 frames and then one chunk of 614.
    const std::uint64_t due = elapsed * std::uint64_t(format_.samplesPerSecond) / 1000;
    while (consumed_ < due) {
        const std::uint64_t frames = std::min(due - consumed_, kPullFrames);
        source_->Render(scratch_.data(), std::size_t(frames));
        if (capturing_)
            captured_.insert(captured_.end(), scratch_.begin(),
                             scratch_.begin() + std::ptrdiff_t(frames * std::uint64_t(format_.channels)));
        consumed_ += frames;
    }
}

}  // namespace vellum
