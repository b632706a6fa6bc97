#include "settings/clear_counter_entry.h"

#include "core/engine_state.h"
#include "core/log.h"

namespace vellum {

int IncrementClearCounter(EngineState&) {
    logDebug("gameclr: the settings store is not built yet; the count is not kept");
    return 1;
}

}  // namespace vellum
