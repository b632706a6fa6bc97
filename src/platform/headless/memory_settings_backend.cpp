#include "platform/headless/memory_settings_backend.h"

#include <algorithm>

namespace vellum {

std::vector<SettingsValue> MemorySettingsBackend::readSection(std::string_view keyPath,
                                                              std::string_view section) {
    ++reads;
    auto key = store_.find(foldName(keyPath));
    if (key == store_.end()) return {};
    auto found = key->second.find(foldName(section));
    if (found == key->second.end()) return {};
    return found->second;
}

bool MemorySettingsBackend::writeValues(std::string_view keyPath, std::string_view section,
                                        std::span<const SettingsValue> values) {
    if (refuseWrites) return false;
    ++writeBatches;
    auto& stored = store_[foldName(keyPath)][foldName(section)];
    for (const SettingsValue& value : values) {
        auto same = std::find_if(stored.begin(), stored.end(),
                                 [&](const SettingsValue& v) { return sameName(v.name, value.name); });
        if (same != stored.end()) {
            same->value = value.value;
        } else {
            stored.push_back(value);
        }
    }
    return true;
}

}  // namespace vellum
