#pragma once
#include <string_view>

namespace vellum {

struct GraphicsContext;

// The seen marks of the picture viewer's list (StageState::pictureList, read
// by the viewer at start-up), as the stage sets them.

// A background shown on the stage: when `upperName` is in the list, its
// seen bit (list index 0 ... 3999) is set.
void MarkPictureSeen(GraphicsContext& context, std::string_view upperName);
// `cgfull`: every picture of the list is marked seen.
void MarkAllPicturesSeen(GraphicsContext& context);

}  // namespace vellum
