#pragma once
#include "extras/recollection_context.h"
#include "extras/viewer_context.h"

namespace vellum {

// A scene replayed from the gallery (ReplayContext 1) or from the
// recollection screen (2): how it ends is decided here, in one place, for
// both.
struct SceneReplayContext {
    ViewerContext& viewer;
    RecollectionContext& recollection;
};

// Whether a scene replay runs now.
bool SceneReplayRunning(const SceneReplayContext& context);

// `exit`, `vend` and `end` at depth 0: the gallery's scene ends and the
// gallery comes back; the recollection's next scene follows (or its screen).
// False when no replay runs.
bool EndReplayedSceneByScript(SceneReplayContext& context);

// The menus' "次シーンへ" (nextScene) and "回想終了": the voice and the
// looping effect stop first. "回想終了" waits while an effect runs.
void SceneReplayMenuItem(SceneReplayContext& context, bool nextScene);

}  // namespace vellum
