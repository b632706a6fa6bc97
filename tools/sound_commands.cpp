/*
 * Reports on stderr that sound commands are not available and returns 2 whatever the arguments
 * are.
 */
#include <cstdio>

#include "tool_commands.h"

namespace vellum::tool {

int runSoundCommand(const std::vector<std::string>&) {
    std::fprintf(stderr, "vellum-tool: sound commands are not available yet\n");
    return 2;
}

}  // namespace vellum::tool
