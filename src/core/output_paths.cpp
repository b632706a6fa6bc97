#include "core/output_paths.h"

#include "core/engine_state.h"

namespace vellum {

std::string SaveDirectory(const EngineState& state) {
    if (!state.launch.saveDirectory.empty()) return state.launch.saveDirectory;
    return state.launch.gameDirectory;
}

}  // namespace vellum
