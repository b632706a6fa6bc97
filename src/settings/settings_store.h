#pragma once

namespace vellum {

// The player's persistent settings.
struct SettingsStore {};

}  // namespace vellum
