#include "platform/merged_event_source.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/headless/input_script.h"
#include "platform/headless/virtual_clock.h"

namespace vellum {
namespace {

// A window's events, handed in by the test; it notes the keys discarded and
// the pointer warps that reach it.
class QueuedEvents : public EventSource {
  public:
    bool Poll(InputEvent& event) override {
        if (queue.empty()) return false;
        event = queue.front();
        queue.pop_front();
        if (event.type == InputEvent::Type::MouseMove) x_ = event.x, y_ = event.y;
        return true;
    }
    void MousePosition(int& x, int& y) override { x = x_, y = y_; }
    void DiscardPendingKeys() override { calls.push_back("discard"); }
    void WarpPointer(int x, int y) override {
        calls.push_back("warp " + std::to_string(x) + " " + std::to_string(y));
    }
    bool WaitForEvent(std::uint64_t) override { return true; }
    std::deque<InputEvent> queue;
    std::vector<std::string> calls;

  private:
    int x_ = 0, y_ = 0;
};

InputEvent MoveTo(int x, int y) {
    InputEvent e;
    e.type = InputEvent::Type::MouseMove;
    e.x = x;
    e.y = y;
    return e;
}

TEST(MergedEventSource, ScriptedEventsComeWhenDueBesideThePlayers) {
    VirtualClock clock;
    std::string error;
    auto script = ParseInputScript("100 move 10 20\n200 key a\n", error);
    ASSERT_TRUE(script) << error;
    auto live = std::make_unique<QueuedEvents>();
    QueuedEvents& window = *live;
    MergedEventSource events(std::make_unique<ScriptedEventSource>(clock, std::move(script->events)),
                             std::move(live));
    window.queue.push_back(MoveTo(300, 400));

    InputEvent e;
    ASSERT_TRUE(events.Poll(e));  // the player's move; nothing scripted is due yet
    EXPECT_EQ(e.x, 300);
    EXPECT_FALSE(events.Poll(e));
    int x = 0, y = 0;
    events.MousePosition(x, y);
    EXPECT_EQ(x, 300);

    clock.SleepMs(150);
    window.queue.push_back(MoveTo(5, 5));
    ASSERT_TRUE(events.Poll(e));  // the due script event first
    EXPECT_EQ(e.x, 10);
    events.MousePosition(x, y);
    EXPECT_EQ(y, 20) << "the script moved the mouse last";
    ASSERT_TRUE(events.Poll(e));
    EXPECT_EQ(e.x, 5);
    EXPECT_FALSE(events.Poll(e));
    clock.SleepMs(100);
    ASSERT_TRUE(events.Poll(e));
    EXPECT_EQ(e.type, InputEvent::Type::KeyDown);
}

// Keys typed before a dialog opened are dropped from both sources; the pointer
// is warped where it last moved, so the hover that follows is the one seen.
TEST(MergedEventSource, DiscardsBothSourcesKeysAndWarpsThePointerThatMovedLast) {
    auto scriptedSource = std::make_unique<QueuedEvents>();
    auto liveSource = std::make_unique<QueuedEvents>();
    QueuedEvents& scripted = *scriptedSource;
    QueuedEvents& live = *liveSource;
    MergedEventSource events(std::move(scriptedSource), std::move(liveSource));

    events.DiscardPendingKeys();
    EXPECT_EQ(scripted.calls, std::vector<std::string>{"discard"});
    EXPECT_EQ(live.calls, std::vector<std::string>{"discard"});

    events.WarpPointer(1, 2);  // nothing has moved yet: the player's pointer
    EXPECT_EQ(live.calls.back(), "warp 1 2");
    scripted.queue.push_back(MoveTo(10, 20));
    InputEvent e;
    ASSERT_TRUE(events.Poll(e));
    events.WarpPointer(3, 4);
    EXPECT_EQ(scripted.calls.back(), "warp 3 4");
    EXPECT_EQ(live.calls.size(), 2u);
}

}  // namespace
}  // namespace vellum
