#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/input_event.h"
#include "platform/message_box.h"

namespace vellum {

struct ScriptedEvent {
    std::uint64_t timeMs = 0;
    InputEvent event;
};

struct ScriptedAnswer {
    std::uint64_t timeMs = 0;
    MessageAnswer answer = MessageAnswer::Ok;
};

// A parsed input script: one event per line, "<ms> <verb> <arguments>".
struct InputScript {
    std::vector<ScriptedEvent> events;  // in time order (stable for equal times)
    std::vector<ScriptedAnswer> answers;
};

// Parses an input script. On a bad line, returns nothing and sets `error` to
// "line N: reason".
std::optional<InputScript> ParseInputScript(std::string_view text, std::string& error);

// Delivers the scripted events at the first poll at or after their time.
class ScriptedEventSource : public EventSource {
  public:
    ScriptedEventSource(Clock& clock, std::vector<ScriptedEvent> events);
    bool Poll(InputEvent& event) override;
    void MousePosition(int& x, int& y) override {
        x = mouseX_;
        y = mouseY_;
    }
    void DiscardPendingKeys() override;
    // The warped pointer's move is the next event delivered.
    void WarpPointer(int x, int y) override;
    // The virtual clock moves only when the engine sleeps: the engine paces
    // its passes itself and polls for what is due.
    bool WaitForEvent(std::uint64_t) override { return false; }

  private:
    Clock& clock_;
    std::deque<ScriptedEvent> pending_;
    int mouseX_ = 0, mouseY_ = 0;
};

// Message boxes answered from the script: each box takes the earliest
// answer not yet used (time moves on to it when it lies ahead, with the
// work that goes on while a box is open run every period of that time); with
// none left it takes its default, the first button.
class ScriptedMessageBox : public MessageBoxHost {
  public:
    ScriptedMessageBox(Clock& clock, std::vector<ScriptedAnswer> answers);
    MessageAnswer Ask(const std::string& textUtf8, const std::string& captionUtf8, MessageButtons buttons,
                      const WhileOpen& whileOpen) override;
    // Every box shown, for tests and the debug log.
    std::vector<std::string> shown;

  private:
    Clock& clock_;
    std::deque<ScriptedAnswer> answers_;
};

}  // namespace vellum
