#pragma once
#include <string_view>

#include "extras/recollection_context.h"

namespace vellum {

// Replaying scenes from the recollection screen: each scene runs the script
// "k_" + its script name with ReplayContext 2, and its `exit` leads to the
// next scene of the playlist, or back to the screen after the last.

// A double click: the scene alone.
void PlaySingle(RecollectionContext& context, int scene);
// The play button: the current slot from its first entry; nothing when it is empty.
void PlaySlot(RecollectionContext& context);
// `exit` in a scene and "次シーンへ". A scene whose script cannot be loaded
// is passed over.
void NextScene(RecollectionContext& context);
// After the last scene and "回想終了": the story's place restored, the
// screen drawn again with music track 11.
void BackToScreen(RecollectionContext& context);

// A right click: the pictures of the scene script shown one after another
// over a dim copy of the screen, until its end or a click.
void Preview(RecollectionContext& context, std::string_view scriptName);

// "次シーンへ" and the two "回想終了" items.
void ShowSceneMenuItems(RecollectionContext& context, bool nextScene, bool endReplay);

}  // namespace vellum
