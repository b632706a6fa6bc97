#include "text/backlog_commands.h"

#include "base/log.h"
#include "text/text_context.h"

namespace vellum {

void RecordPage(TextContext&, bool) {
    LogDebug("page history not built yet");
}

}  // namespace vellum
