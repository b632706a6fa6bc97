#include "text/backlog_commands.h"

#include "text/text_context.h"
#include "base/log.h"

namespace vellum {

void RecordPage(TextContext&, bool) {
    logDebug("page history not built yet");
}

}  // namespace vellum
