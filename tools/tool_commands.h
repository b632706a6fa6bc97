#pragma once
#include <cstdio>
#include <string>
#include <vector>

// Each tool command takes the arguments after its name and returns the exit
// code: 0 on success, non-zero after a one-line reason on stderr.
namespace vellum::tool {

int runArchiveCommand(const std::vector<std::string>& args);
int runScriptCommand(const std::vector<std::string>& args);
int runPictureCommand(const std::vector<std::string>& args);
int runSoundCommand(const std::vector<std::string>& args);
int runBuildGame(const std::vector<std::string>& args);
// Draws and synthesises the demo game's pictures and sounds as game sources.
int runDemoAssets(const std::vector<std::string>& args);

// Says why a command failed, in one line on stderr; the exit code 1.
inline int fail(const std::string& reason) {
    std::fprintf(stderr, "vellum-tool: %s\n", reason.c_str());
    return 1;
}

}  // namespace vellum::tool
