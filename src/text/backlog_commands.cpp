#include "text/backlog_commands.h"

#include "core/engine_state.h"
#include "core/log.h"

namespace vellum {

void RecordPage(EngineState&, bool) {
    logDebug("page history not built yet");
}

}  // namespace vellum
