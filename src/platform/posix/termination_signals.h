#pragma once
#include <memory>

#include "platform/input_event.h"

namespace vellum {

// SIGTERM and SIGINT (a logout, kill, Ctrl+C) end the run in the orderly
// way. The handler only notes the signal; the engine sees it as a Terminate
// event. A second signal of the same kind ends the process at once, for
// when the engine thread is stuck.
void InstallTerminationHandler();
bool TerminationRequested();

// Reports Terminate once, before anything else, when a termination signal
// has arrived; otherwise the events of the source it wraps, which also takes
// every other call.
class TerminationEventSource : public EventSource {
  public:
    explicit TerminationEventSource(std::unique_ptr<EventSource> inner) : inner_(std::move(inner)) {}
    bool Poll(InputEvent& event) override;
    void MousePosition(int& x, int& y) override { inner_->MousePosition(x, y); }
    void DiscardPendingKeys() override { inner_->DiscardPendingKeys(); }
    void WarpPointer(int x, int y) override { inner_->WarpPointer(x, y); }
    // A signal that arrives meanwhile is reported by the next poll, at most
    // one timeout later.
    bool WaitForEvent(std::uint64_t timeoutMs) override {
        if (!reported_ && TerminationRequested()) return true;
        return inner_->WaitForEvent(timeoutMs);
    }

  private:
    std::unique_ptr<EventSource> inner_;
    bool reported_ = false;
};

}  // namespace vellum
