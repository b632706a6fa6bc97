/*
 * Sets the E flag of every scene-list entry whose name matches, ignoring case; duplicate entries
 * each set theirs.
 */
#include "script/scene_list.h"

#include "base/shift_jis.h"
#include "script/variable_banks.h"

namespace vellum {

void MarkSceneReached(const SceneList& scenes, VariableBanks& vars, std::string_view name) {
    for (const SceneListEntry& scene : scenes)
        if (EqualsIgnoreCase(scene.upperName, name)) vars.E.set(scene.flag);
}

}  // namespace vellum
