#include "graphics/picture_marks.h"

#include <string>

#include "core/engine_state.h"
#include "core/log.h"

namespace vellum {

// The viewer's picture list replaces these when it is built.
void MarkPictureSeen(EngineState&, std::string_view upperName) {
    logDebug("picture list not read yet: no seen mark for " + std::string(upperName));
}

void MarkAllPicturesSeen(EngineState&) { logDebug("picture list not read yet: cgfull marks nothing"); }

}  // namespace vellum
