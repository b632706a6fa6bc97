#pragma once
#include "platform/clock.h"

namespace vellum {

// Time moves only when the engine sleeps.
class VirtualClock : public Clock {
  public:
    std::uint64_t NowMs() override { return now_; }
    void SleepUntilMs(std::uint64_t deadline) override {
        if (deadline > now_) now_ = deadline;
    }

  private:
    std::uint64_t now_ = 0;
};

}  // namespace vellum
