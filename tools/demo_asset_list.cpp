/*
 * Parses the demo parameter file into AssetLine records and reads typed values back out of them.
 * ParseAssetFile walks the text line by line and skips blank lines and '#' lines. It checks each
 * asset name and splits every remaining word at its first '='. number and colour then fetch a key
 * through text and fail with the line number and asset name when the value does not parse.
 */
#include "demo_asset_list.h"

#include <sstream>

namespace vellum::tool::demo {

int AssetLine::number(const std::string& key, int fallback) const {
    const std::string value = text(key);
    // stoi must consume the whole value, so "12x" fails because only 2 of 3 characters are used. A
    // non-numeric or out-of-range value sets used to 0 and fails the same way.
    if (value.empty()) return fallback;
    std::size_t used = 0;
    int result = 0;
    try {
        result = std::stoi(value, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != value.size()) Fail(key + " must be a whole number");
    return result;
}

Colour AssetLine::colour(const std::string& key, Colour fallback) const {
    const std::string value = text(key);
    if (value.empty()) return fallback;
    // Exactly six hex digits are required. "FF8000" gives r 255, g 128, b 0 through the shifts
    // below, while "#FF8000" or "F80" fail.
    if (value.size() != 6 || value.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        Fail(key + " must be a colour RRGGBB");
    const unsigned long v = std::stoul(value, nullptr, 16);
    return {int(v >> 16) & 255, int(v >> 8) & 255, int(v) & 255};
}

std::vector<AssetLine> ParseAssetFile(const std::string& text) {
    std::vector<AssetLine> lines;
    std::istringstream in(text);
    std::string raw;
    std::size_t number = 0;
    while (std::getline(in, raw)) {
        ++number;
        std::istringstream words(raw);
        std::string kind, name, word;
        // A line holding only whitespace, or whose first word begins with '#', is skipped, but it
        // still counts towards the line numbers in messages.
        if (!(words >> kind) || kind[0] == '#') continue;
        if (!(words >> name)) throw AssetFailure("line " + std::to_string(number) + ": no asset name");
        // The name becomes a file name under the output folder: nothing else.
        if (name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-") !=
            std::string::npos)
            throw AssetFailure("line " + std::to_string(number) +
                               ": names hold only letters, digits, _ and -");
        std::map<std::string, std::string> values;
        while (words >> word) {
            const auto eq = word.find('=');
            // A word without '=' or starting with '=' fails. "a=" stores an empty value, which
            // text, number and colour treat as absent. A repeated key keeps its last value, and
            // "k=a=b" stores "a=b" under k.
            if (eq == std::string::npos || eq == 0)
                throw AssetFailure("line " + std::to_string(number) + ": '" + word + "' is not key=value");
            values[word.substr(0, eq)] = word.substr(eq + 1);
        }
        lines.emplace_back(kind, name, std::move(values), number);
    }
    return lines;
}

}  // namespace vellum::tool::demo
