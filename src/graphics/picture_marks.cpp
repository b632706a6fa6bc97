#include "graphics/picture_marks.h"

#include <string>

#include "graphics/graphics_context.h"
#include "base/log.h"

namespace vellum {

// The viewer's picture list replaces these when it is built.
void MarkPictureSeen(GraphicsContext&, std::string_view upperName) {
    logDebug("picture list not read yet: no seen mark for " + std::string(upperName));
}

void MarkAllPicturesSeen(GraphicsContext&) { logDebug("picture list not read yet: cgfull marks nothing"); }

}  // namespace vellum
