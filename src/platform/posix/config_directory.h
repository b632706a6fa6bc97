#pragma once
#include <functional>
#include <optional>
#include <string>

namespace vellum {

// Looks up an environment variable; null when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

// The folder of the settings files: $XDG_CONFIG_HOME/vellum when that is an
// absolute path, else ~/.config/vellum (home from $HOME, else the password
// database). Nothing when no home folder can be found.
std::optional<std::string> DefaultConfigDirectory(const EnvironmentLookup& environment);
std::optional<std::string> DefaultConfigDirectory();
// The folder of saves that cannot go into the game folder: $XDG_DATA_HOME/vellum,
// else ~/.local/share/vellum, by the same rules.
std::optional<std::string> DefaultDataDirectory(const EnvironmentLookup& environment);
std::optional<std::string> DefaultDataDirectory();

// The folder of state kept between runs that is neither settings nor saves
// (the single-instance lock when nothing better is at hand): $XDG_STATE_HOME/vellum,
// else ~/.local/state/vellum, by the same rules.
std::optional<std::string> DefaultStateDirectory(const EnvironmentLookup& environment);

// The folder that holds the running executable ("." when it cannot be told).
std::string ExecutableDirectory();

}  // namespace vellum
