#include "platform/posix/termination_signals.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vellum {
namespace {

// The window's event source as far as the wrapper goes: it notes every call
// that reaches it.
class RecordingEvents : public EventSource {
  public:
    bool Poll(InputEvent& event) override {
        calls.push_back("poll");
        event = InputEvent{};
        event.type = InputEvent::Type::KeyDown;
        event.key = 'a';
        return true;
    }
    void MousePosition(int& x, int& y) override {
        calls.push_back("mouse");
        x = 12;
        y = 34;
    }
    void DiscardPendingKeys() override { calls.push_back("discard"); }
    void WarpPointer(int x, int y) override {
        calls.push_back("warp " + std::to_string(x) + " " + std::to_string(y));
    }
    bool WaitForEvent(std::uint64_t timeoutMs) override {
        calls.push_back("wait " + std::to_string(timeoutMs));
        return true;
    }

    std::vector<std::string> calls;
};

// No termination signal arrives in these tests, so every call is the wrapped
// source's business: one the wrapper kept would leave a choice menu's pointer
// where it was, or let keys typed earlier into a dialog that just opened.
TEST(TerminationEventSource, HandsEveryCallToTheSourceItWraps) {
    const struct {
        const char* call;
        std::function<void(EventSource&)> make;
    } cases[] = {
        {"poll",
         [](EventSource& s) {
             InputEvent e;
             ASSERT_TRUE(s.Poll(e));
             EXPECT_EQ(e.key, 'a');
         }},
        {"mouse",
         [](EventSource& s) {
             int x = 0, y = 0;
             s.MousePosition(x, y);
             EXPECT_EQ(x, 12);
             EXPECT_EQ(y, 34);
         }},
        {"discard", [](EventSource& s) { s.DiscardPendingKeys(); }},
        {"warp 400 300", [](EventSource& s) { s.WarpPointer(400, 300); }},
        {"wait 55", [](EventSource& s) { EXPECT_TRUE(s.WaitForEvent(55)); }},
    };
    ASSERT_FALSE(TerminationRequested());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        auto inner = std::make_unique<RecordingEvents>();
        RecordingEvents& window = *inner;
        TerminationEventSource events(std::move(inner));
        c.make(events);
        EXPECT_EQ(window.calls, std::vector<std::string>{c.call});
    }
}

}  // namespace
}  // namespace vellum
