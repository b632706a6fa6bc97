#pragma once
#include <memory>

#include "platform/input_event.h"

namespace vellum {

// Scripted input on top of a live window's: the script's events come when
// they are due, the player's as they happen. The mouse is where the last
// mouse event of either put it.
class MergedEventSource : public EventSource {
  public:
    MergedEventSource(std::unique_ptr<EventSource> scripted, std::unique_ptr<EventSource> live)
        : scripted_(std::move(scripted)), live_(std::move(live)) {}

    bool Poll(InputEvent& event) override {
        for (EventSource* source : {scripted_.get(), live_.get()}) {
            if (!source->Poll(event)) continue;
            if (MovesMouse(event)) mouseSource_ = source;
            return true;
        }
        return false;
    }
    void MousePosition(int& x, int& y) override { mouseSource_->MousePosition(x, y); }
    void DiscardPendingKeys() override {
        scripted_->DiscardPendingKeys();
        live_->DiscardPendingKeys();
    }
    // The pointer that moved last is the one that is moved.
    void WarpPointer(int x, int y) override { mouseSource_->WarpPointer(x, y); }
    // The script's events come when they are due, which only a poll sees.
    bool WaitForEvent(std::uint64_t) override { return false; }

  private:
    static bool MovesMouse(const InputEvent& e) {
        return e.type == InputEvent::Type::MouseMove || e.type == InputEvent::Type::MouseDown ||
               e.type == InputEvent::Type::MouseUp;
    }

    std::unique_ptr<EventSource> scripted_;
    std::unique_ptr<EventSource> live_;
    EventSource* mouseSource_ = live_.get();
};

}  // namespace vellum
