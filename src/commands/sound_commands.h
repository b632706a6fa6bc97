#pragma once
#include <string_view>

namespace vellum {

struct EngineState;

// `cv`: plays a voice, records it on the page and closes a backlog line that
// names it.
void CommandCv(EngineState& state, std::string_view args);

}  // namespace vellum
