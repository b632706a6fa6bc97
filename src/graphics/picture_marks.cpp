#include "graphics/picture_marks.h"

#include <string>

#include "base/log.h"
#include "graphics/graphics_context.h"

namespace vellum {

// The viewer's picture list replaces these when it is built.
void MarkPictureSeen(GraphicsContext&, std::string_view upperName) {
    LogDebug("picture list not read yet: no seen mark for " + std::string(upperName));
}

void MarkAllPicturesSeen(GraphicsContext&) {
    LogDebug("picture list not read yet: cgfull marks nothing");
}

}  // namespace vellum
