/*
 * Turns the map places data script into the eight reference points, one place per accepted line. A
 * line that fails is noted and skipped, a place never named stays at (0, 0), and a later line for
 * the same place overwrites an earlier one.
 */
#include "choices/map_places.h"

#include <optional>
#include <string>

#include "resources/field_splitter.h"

namespace vellum {

MapPlaces ReadMapPlaces(std::span<const std::uint8_t> bytes, std::vector<DataScriptNote>& notes) {
    MapPlaces places{};
    int lineNumber = 0;
    for (std::string_view line : DataScriptLines(bytes)) {
        ++lineNumber;
        // Returning here skips the closing note below, which is only added when the lines run out
        // first.
        if (!line.empty() && line.front() == ':') return places;
        if (IsBlankText(line)) continue;
        const std::optional<int> place = ParseDecimal(SplitField(line, 0));
        const std::optional<int> x = ParseDecimal(SplitField(line, 1));
        const std::optional<int> y = ParseDecimal(SplitField(line, 2));
        if (!place || !x || !y) {
            notes.push_back({lineNumber, "not place,x,y: refused"});
        } else if (*place < 1 || *place > kMapPlaceCount) {
            notes.push_back({lineNumber, "place " + std::to_string(*place) + " is not 1 ... 8: refused"});
        } else {
            // Example: the line "3,120,240" sets index 2 to (120, 240).
            places[std::size_t(*place - 1)] = {*x, *y};
        }
    }
    notes.push_back({lineNumber, "the list has no ':' line; it ends with the file"});
    return places;
}

}  // namespace vellum
