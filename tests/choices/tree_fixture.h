#pragma once
#include "choices/map_screens_context.h"
#include "core/engine_state.h"
#include "graphics/stage_fixture.h"
#include "script/interpreter.h"
#include "script/load_script.h"

namespace vellum::test {

// An engine with a game's data scripts and pictures written by the test,
// running the script MAIN from its first line.
class ScreenFixture : public StageFixture {
  protected:
    MapScreensContext& screens() { return state->mapScreensContext; }

    // Loads MAIN (added with AddScript) and makes it the running script.
    void StartMain() {
        Install();
        ASSERT_TRUE(LoadScript(*state, "MAIN", ScriptTarget::Main));
        SetName(state->script.currentName, "MAIN");
        state->run.ScriptRunning = true;
    }
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) RunInterpreterStep(*state);
    }
    std::string CurrentScript() const { return std::string(NameView(state->script.currentName)); }
    const Surface& Window() const { return state->stage.windowPicture; }
};

// A plate of one colour over a full mask, `width` x `height` in use.
inline Surface StackedPlate(int width, int height, std::uint8_t blue, std::uint8_t green, std::uint8_t red) {
    Surface s(width, height * 2);
    s.fill(255, 255, 255);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = s.row(y) + x * 3;
            p[0] = blue;
            p[1] = green;
            p[2] = red;
        }
    return s;
}

}  // namespace vellum::test
