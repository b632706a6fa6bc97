/*
 * Runs @switch blocks through the script fixture. Each '{' line opens a case, with a condition in
 * parentheses, a name after ':' or neither, and '}' ends the block.
 */
#include "choices/switch_command.h"

#include <gtest/gtest.h>

#include "script/script_fixture.h"

namespace vellum {
namespace {

class SwitchTest : public test::ScriptFixture {
  protected:
    // Runs the lines from the first; V001 says which case ran, V010 that
    // the script went on after the block.
    void Run(const std::vector<std::string>& lines) {
        start(lines);
        step(3);
    }
    std::int32_t V(int n) { return state->vars.V(n); }
};

TEST_F(SwitchTest, TheFirstCaseThatHoldsIsTaken) {
    struct Case {
        int v20, v21;
        int taken;
    };
    // With V020 and V021 both 1, case 1 is taken: the first case that holds wins even when a later
    // one holds too.
    const Case cases[] = {{0, 0, 3}, {1, 1, 1}, {0, 1, 2}, {1, 0, 1}};
    for (const Case& c : cases) {
        state->vars.ClearV();
        state->vars.V(20) = c.v20;
        state->vars.V(21) = c.v21;
        Run({"@switch", "{(V020=1)", "!V001=1", "{(V021=1)", "!V001=2", "{", "!V001=3", "}", "!V010=1"});
        EXPECT_EQ(V(1), c.taken) << c.v20 << " " << c.v21;
        EXPECT_EQ(V(10), 1);
    }
}

TEST_F(SwitchTest, WithoutADefaultAndNothingHoldingTheBlockIsPassed) {
    Run({"@switch", "{(V020=1)", "!V001=1", "{other text", "!V001=2", "}", "!V010=1"});
    EXPECT_EQ(V(1), 0) << "a '{' line with other text is no case";
    EXPECT_EQ(V(10), 1);
}

TEST_F(SwitchTest, ANamedSwitchTakesItsNamedCases) {
    struct Case {
        int v20, v21;
        int taken;
    };
    for (const Case& c : {Case{1, 0, 1}, Case{0, 1, 2}, Case{0, 0, 3}, Case{1, 1, 1}}) {
        state->vars.ClearV();
        state->vars.V(20) = c.v20;
        state->vars.V(21) = c.v21;
        // The second case writes WEATHER in capitals and still belongs to the 'weather' switch, as
        // does its closing '}:weather'.
        Run({"@switch weather", "{:weather(V020=1)", "!V001=1", "{:WEATHER(V021=1)", "!V001=2", "{:weather",
             "!V001=3", "}:weather", "!V010=1"});
        EXPECT_EQ(V(1), c.taken) << c.v20 << " " << c.v21;
        EXPECT_EQ(V(10), 1);
    }
}

TEST_F(SwitchTest, AConditionEndsWithItsLine) {
    // An unclosed condition reads no further than its own line.
    Run({"@switch", "{(V020=0", "!V001=1", "{", "!V001=2", "}", "!V010=1"});
    // V020 is 0, so the unclosed '(V020=0' still holds and case 1 runs.
    EXPECT_EQ(V(1), 1);
}

}  // namespace
}  // namespace vellum
