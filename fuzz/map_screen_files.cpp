// Feeds arbitrary bytes to the readers of the selection trees and the map's
// places, as loaded data-script lines.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "choices/map_places.h"
#include "choices/selection_tree_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    std::vector<vellum::DataScriptNote> notes;
    vellum::ReadSelectionTrees(bytes, notes);
    vellum::ReadMapPlaces(bytes, notes);
    return 0;
}
