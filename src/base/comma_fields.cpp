/*
 * Splits text at every comma with a plain byte scan and returns views into the text. Each field
 * can lose its leading spaces, and with dropEmptyLastField an empty rest after the final comma, or
 * an empty text, adds no field.
 */
#include "base/comma_fields.h"

namespace vellum {

std::vector<std::string_view> SplitAtCommas(std::string_view text, CommaSplit how) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const bool last = comma == std::string_view::npos;
        // For the last field npos takes the rest: "a,b" yields "a", then "b" from start 2.
        std::string_view field = text.substr(start, last ? std::string_view::npos : comma - start);
        if (how.trimLeadingSpaces)
            while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
        if (last) {
            // start equal to the size means nothing follows the final comma: "a," keeps only "a",
            // and "" gives no field.
            if (!(how.dropEmptyLastField && start == text.size())) fields.push_back(field);
            return fields;
        }
        fields.push_back(field);
        start = comma + 1;
    }
}

}  // namespace vellum
