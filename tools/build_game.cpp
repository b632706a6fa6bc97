#include <cstdio>

#include "tool_commands.h"

namespace vellum::tool {

int runBuildGame(const std::vector<std::string>&) {
    std::fprintf(stderr, "vellum-tool: build-game is not available yet\n");
    return 2;
}

}  // namespace vellum::tool
