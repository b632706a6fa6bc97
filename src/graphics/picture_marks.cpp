#include "graphics/picture_marks.h"

#include <algorithm>

#include "graphics/graphics_context.h"

namespace vellum {

void MarkPictureSeen(GraphicsContext& context, std::string_view upperName) {
    const std::vector<std::string>& list = context.stage.pictureList;
    const auto it = std::find(list.begin(), list.end(), upperName);
    // Bits past the bank's 4000 are dropped by the bank itself.
    if (it != list.end()) context.vars.cg.set(int(it - list.begin()));
}

void MarkAllPicturesSeen(GraphicsContext& context) {
    const int count = int(context.stage.pictureList.size());
    for (int n = 0; n < count; ++n) context.vars.cg.set(n);
}

}  // namespace vellum
