#include <cstdio>

#include "tool_commands.h"

namespace vellum::tool {

int runPictureCommand(const std::vector<std::string>&) {
    std::fprintf(stderr, "vellum-tool: picture commands are not available yet\n");
    return 2;
}

}  // namespace vellum::tool
