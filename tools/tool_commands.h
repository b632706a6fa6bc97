#pragma once
#include <cstdio>
#include <string>
#include <vector>

// Each tool command takes the arguments after its name and returns the exit
// code: 0 on success, non-zero after a one-line reason on stderr.
namespace vellum::tool {

int RunArchiveCommand(const std::vector<std::string>& args);
int RunScriptCommand(const std::vector<std::string>& args);
int RunPictureCommand(const std::vector<std::string>& args);
int RunSoundCommand(const std::vector<std::string>& args);
int RunBuildGame(const std::vector<std::string>& args);
// Draws and synthesises the demo game's pictures and sounds as game sources.
int RunDemoAssets(const std::vector<std::string>& args);

// Says why a command failed, in one line on stderr; the exit code 1.
inline int Fail(const std::string& reason) {
    std::fprintf(stderr, "vellum-tool: %s\n", reason.c_str());
    return 1;
}

}  // namespace vellum::tool
