#pragma once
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

}  // namespace vellum::tool
