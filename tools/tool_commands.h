#pragma once
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// Each tool command takes the arguments after its name and returns the exit
// code: 0 on success, 1 after a one-line reason on stderr when the input is
// bad, 2 when the arguments themselves are wrong.
namespace vellum::tool {

int RunArchiveCommand(const std::vector<std::string>& args);
int RunScriptCommand(const std::vector<std::string>& args);
int RunPictureCommand(const std::vector<std::string>& args);
int RunSoundCommand(const std::vector<std::string>& args);
int RunBuildGame(const std::vector<std::string>& args);
int RunSaveCommand(const std::vector<std::string>& args);
int RunAnimCommand(const std::vector<std::string>& args);
int RunCheckCommand(const std::vector<std::string>& args);
int RunTextCommand(const std::vector<std::string>& args);
// Draws and synthesises the demo game's pictures and sounds as game sources.
int RunDemoAssets(const std::vector<std::string>& args);
// Draws the program's icon for the desktop entry.
int RunIconCommand(const std::vector<std::string>& args);

// One way of calling a command: the arguments after the command's name and
// what it does.
struct CommandForm {
    const char* arguments;
    const char* description;
};

// The one list of commands, so `--help`, each command's usage and the
// dispatch in main() cannot drift apart.
struct ToolCommand {
    const char* name;
    std::vector<CommandForm> forms;
    int (*run)(const std::vector<std::string>& args);
};

const std::vector<ToolCommand>& ToolCommands();
const ToolCommand* FindToolCommand(std::string_view name);

// Every command's help has the same shape: one "vellum-tool NAME ARGUMENTS"
// line per form, its description indented below.
void PrintForms(std::FILE* out, const ToolCommand& command);
void PrintCommandUsage(std::FILE* out, const ToolCommand& command);

// Wrong arguments: one line on stderr, the reason and then the command's
// forms, "(usage: vellum-tool NAME ARGUMENTS | ...)"; the exit code 2.
int UsageError(std::string_view command, const std::string& reason);

// Says why a command failed, in one line on stderr; the exit code 1.
inline int Fail(const std::string& reason) {
    std::fprintf(stderr, "vellum-tool: %s\n", reason.c_str());
    return 1;
}

}  // namespace vellum::tool
