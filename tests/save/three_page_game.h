#pragma once
#include <regex>
#include <string>

#include "core/engine_state.h"
#include "core/state_dump.h"

namespace vellum::test {

// Three pages, each ending in a click wait; saving is allowed from the start.
inline constexpr const char* kThreePages =
    "!S000=0\n"
    "!S028=1\n"
    "@title 第一章\n"
    "一ページ目。\n"
    "\\\n"
    "!V010=5\n"
    "@bg BG_TEST,1\n"
    "二ページ目。\n"
    "\\\n"
    "!V010=9\n"
    "三ページ目。\n"
    "\\\n";

// The state dump without the counters that move with every frame, so a game
// before a save and after its load compare equal.
inline std::string DumpWithoutClocks(EngineState& state) {
    static const std::regex clocks(R"re("(idle_ticks|timer_ticks)": [0-9]+)re");
    return std::regex_replace(BuildStateDump(state), clocks, "");
}

}  // namespace vellum::test
