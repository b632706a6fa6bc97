#include "platform/posix/config_directory.h"

#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace vellum {
namespace {

// The base directory rules ignore a relative path in these variables.
bool IsAbsolute(const char* path) {
    return path && path[0] == '/';
}

}  // namespace

std::optional<std::string> DefaultConfigDirectory(const EnvironmentLookup& environment) {
    const char* configHome = environment("XDG_CONFIG_HOME");
    if (IsAbsolute(configHome)) return std::string(configHome) + "/vellum";
    const char* home = environment("HOME");
    if (IsAbsolute(home)) return std::string(home) + "/.config/vellum";
    if (const passwd* entry = ::getpwuid(::getuid()); entry && IsAbsolute(entry->pw_dir))
        return std::string(entry->pw_dir) + "/.config/vellum";
    return std::nullopt;
}

std::optional<std::string> DefaultConfigDirectory() {
    return DefaultConfigDirectory([](const char* name) -> const char* { return std::getenv(name); });
}

std::string ExecutableDirectory() {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return ".";
    const std::string path(buffer, std::size_t(n));
    return path.substr(0, path.find_last_of('/'));
}

}  // namespace vellum
