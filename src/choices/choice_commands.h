#pragma once
#include <string_view>

namespace vellum {

struct EngineState;

// What the script engine asks of the choice menu, click maps, selection tree and map.

// `select`: open the choice menu (a non-zero expression answers it in advance; without one, stop at a
// decision point).
void CommandSelect(EngineState& state, std::string_view args);
// `clickmap`: open a click map.
void CommandClickmap(EngineState& state, std::string_view args);
// `switch`: conditional named blocks.
void CommandSwitch(EngineState& state, std::string_view args);
// `seltree`: open the selection tree at a level.
void CommandSeltree(EngineState& state, int level);
// `map`: open the map control.
void CommandMap(EngineState& state, std::string_view args);
// `chgprm`: copy BackBuffer to the window.
void CommandChgprm(EngineState& state, std::string_view args);

}  // namespace vellum
