/*
 * Keeps settings for one run in a map from folded key path to folded section to values, so names
 * that fold alike share one entry. Reads and accepted write batches are counted for tests, and
 * refuseWrites makes a write fail before it is counted or stored.
 */
#include "platform/headless/memory_settings_backend.h"

#include <algorithm>

namespace vellum {

std::vector<SettingsValue> MemorySettingsBackend::ReadSection(std::string_view keyPath,
                                                              std::string_view section) {
    ++reads;
    auto key = store_.find(FoldName(keyPath));
    // A missing key path or section reads as an empty list, and nothing is created by a read.
    if (key == store_.end()) return {};
    auto found = key->second.find(FoldName(section));
    if (found == key->second.end()) return {};
    return found->second;
}

bool MemorySettingsBackend::WriteValues(std::string_view keyPath, std::string_view section,
                                        std::span<const SettingsValue> values) {
    if (refuseWrites) return false;
    ++writeBatches;
    // operator[] creates the key path and section entries when absent, so even a write with no
    // values leaves an empty section behind.
    auto& stored = store_[FoldName(keyPath)][FoldName(section)];
    for (const SettingsValue& value : values) {
        // Matching by SameName keeps the stored spelling of an existing name and replaces only its
        // value.
        auto same = std::find_if(stored.begin(), stored.end(),
                                 [&](const SettingsValue& v) { return SameName(v.name, value.name); });
        if (same != stored.end()) {
            same->value = value.value;
        } else {
            stored.push_back(value);
        }
    }
    return true;
}

}  // namespace vellum
