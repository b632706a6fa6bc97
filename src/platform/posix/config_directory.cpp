/*
 * Finds per-user folders for settings, saves and state by the XDG base directory rules, each
 * ending in /vellum, and finds the executable's own folder through /proc. Each lookup reads the
 * environment through an injectable function. The overloads without one read the real process
 * environment.
 */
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

// $<variable>/vellum when it holds an absolute path, else <home>/<fallback>/vellum.
std::optional<std::string> UserBaseDirectory(const EnvironmentLookup& environment, const char* variable,
                                             const std::string& fallback) {
    const char* base = environment(variable);
    if (IsAbsolute(base)) return std::string(base) + "/vellum";
    const char* home = environment("HOME");
    if (IsAbsolute(home)) return std::string(home) + "/" + fallback + "/vellum";
    // Last resort when HOME is unset or relative: the home folder the password database records
    // for the current user ID.
    if (const passwd* entry = ::getpwuid(::getuid()); entry && IsAbsolute(entry->pw_dir))
        return std::string(entry->pw_dir) + "/" + fallback + "/vellum";
    return std::nullopt;
}

const char* ProcessEnvironment(const char* name) {
    return std::getenv(name);
}

}  // namespace

std::optional<std::string> DefaultConfigDirectory(const EnvironmentLookup& environment) {
    return UserBaseDirectory(environment, "XDG_CONFIG_HOME", ".config");
}

std::optional<std::string> DefaultConfigDirectory() {
    return DefaultConfigDirectory(ProcessEnvironment);
}

std::optional<std::string> DefaultDataDirectory(const EnvironmentLookup& environment) {
    return UserBaseDirectory(environment, "XDG_DATA_HOME", ".local/share");
}

std::optional<std::string> DefaultDataDirectory() {
    return DefaultDataDirectory(ProcessEnvironment);
}

std::optional<std::string> DefaultStateDirectory(const EnvironmentLookup& environment) {
    return UserBaseDirectory(environment, "XDG_STATE_HOME", ".local/state");
}

std::string ExecutableDirectory() {
    char buffer[PATH_MAX];
    // Reads one byte less than the buffer holds, so an overlong link is cut short rather than
    // overrun. readlink adds no terminator, so the string is built from the length n.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return ".";
    const std::string path(buffer, std::size_t(n));
    // With no slash, find_last_of gives npos and substr returns the whole path unchanged.
    return path.substr(0, path.find_last_of('/'));
}

}  // namespace vellum
