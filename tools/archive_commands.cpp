/*
 * Reports on standard error that archive commands are unavailable, and returns status 2.
 */
#include <cstdio>

#include "tool_commands.h"

namespace vellum::tool {

int runArchiveCommand(const std::vector<std::string>&) {
    std::fprintf(stderr, "vellum-tool: archive commands are not available yet\n");
    return 2;
}

}  // namespace vellum::tool
