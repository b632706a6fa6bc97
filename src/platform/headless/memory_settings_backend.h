#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/settings_backend.h"

namespace vellum {

// Settings kept in memory for one run: for tests and runs that must leave no
// trace. Can be told to refuse writes, as a full disk would.
class MemorySettingsBackend : public SettingsBackend {
  public:
    std::vector<SettingsValue> ReadSection(std::string_view keyPath, std::string_view section) override;
    bool WriteValues(std::string_view keyPath, std::string_view section,
                     std::span<const SettingsValue> values) override;

    bool refuseWrites = false;
    int writeBatches = 0;  // accepted writeValues calls
    int reads = 0;         // readSection calls

  private:
    // Folded key path -> folded section -> values.
    std::map<std::string, std::map<std::string, std::vector<SettingsValue>>> store_;
};

}  // namespace vellum
