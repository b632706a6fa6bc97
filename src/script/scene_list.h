#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vellum {

struct VariableBanks;

// A script that counts as a scene of the viewer, and the E flag its loading
// sets (a flag beyond the bank is never set).
struct SceneListEntry {
    std::string upperName;
    int flag = 0;
};
using SceneList = std::vector<SceneListEntry>;

// A script is being loaded: when the scene list holds its name (any case),
// its flag is set, whether or not the script exists.
void MarkSceneReached(const SceneList& scenes, VariableBanks& vars, std::string_view name);

}  // namespace vellum
