#include "platform/posix/xdg_open_shell.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace vellum {

bool XdgOpenShell::open(const std::string& target) {
    // A target that starts with '-' would be read as an option.
    if (target.empty() || target[0] == '-') return false;
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(target.c_str()), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
    // xdg-open returns quickly after handing the target to the desktop.
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace vellum
